/*
 * Serves both places of the ottava line with one widget, which SetNote moves over the treble staff
 * or under the bass staff. Both rectangles are 69 by 13, so a move is enough without a resize, but
 * each place needs its own piece of skin as background.
 */
#include "ui/OttavaMark.h"

#include <QPainter>

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

// The mark over the treble staff and under the bass staff.
constexpr QRect kAbove = layout::kOttavaHigh.rect;
constexpr QRect kBelow = layout::kOttavaLow.rect;

} // namespace

OttavaMark::OttavaMark(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, kAbove, 0, false)
{
    above_ = normalSkin.copy(kAbove);
    below_ = normalSkin.copy(kBelow);
    Clear();
}

int OttavaMark::Line(int note)
{
    // These limits match the octave shifts in notes::StaffStep; changing one alone would make the
    // mark disagree with the staff note's place.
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
    move((below ? kBelow : kAbove).topLeft());
    Work() = below ? below_ : above_;
    if (line != 0) {
        const layout::OttavaLine& picture = line == 1   ? layout::kOttavaBassa
                                            : line == 2 ? layout::kOttava8va
                                                        : layout::kOttava15va;
        QPainter painter(&Work());
        painter.drawPixmap(QPoint(0, 0), Picture(picture.picture), picture.part);
    }
    update();
}

void OttavaMark::Clear()
{
    move(kAbove.topLeft());
    Show(above_);
    // Forgetting the note lets the same one be drawn again after a clear.
    lastNote_ = -1;
}

} // namespace cantalo::ui
