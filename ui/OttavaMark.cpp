#include "ui/OttavaMark.h"

#include <QPainter>

#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kWidth = 69;
constexpr int kHeight = 13;

// Each line's picture and the part of it drawn.
struct LinePicture
{
    int resource;
    QRect part;
};
constexpr LinePicture kBassa{723, {6, 4, 61, 7}};
constexpr LinePicture kOctave{722, {28, 2, 40, 10}};
constexpr LinePicture kTwoOctaves{720, {23, 2, 45, 9}};

} // namespace

OttavaMark::OttavaMark(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, QRect(kLeft, kTopAbove, kWidth, kHeight), 0, false)
{
    above_ = normalSkin.copy(kLeft, kTopAbove, kWidth, kHeight);
    below_ = normalSkin.copy(kLeft, kTopBelow, kWidth, kHeight);
    Clear();
}

int OttavaMark::Line(int note)
{
    if (note >= 21 && note <= 32)
        return 1;
    if (note >= 89 && note <= 100)
        return 2;
    if (note >= 101 && note <= 108)
        return 3;
    return 0;
}

void OttavaMark::SetNote(int note)
{
    if (note == lastNote_)
        return;
    lastNote_ = note;
    const int line = Line(note);
    const bool below = line == 1;
    move(kLeft, below ? kTopBelow : kTopAbove);
    Work() = below ? below_ : above_;
    if (line != 0) {
        const LinePicture& picture = line == 1 ? kBassa : line == 2 ? kOctave : kTwoOctaves;
        QPainter painter(&Work());
        painter.drawPixmap(QPoint(0, 0), Picture(picture.resource), picture.part);
    }
    update();
}

void OttavaMark::Clear()
{
    move(kLeft, kTopAbove);
    Show(above_);
    lastNote_ = -1;
}

} // namespace cantalo::ui
