#include "ui/NoteRangeLever.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kArrow = 667;
constexpr int kTop = 291;
constexpr int kWidth = 15;
constexpr int kHeight = 9;
constexpr int kKeyWidth = 9;
constexpr int kDragPixels = 9; // a step when the pointer is more than a key away
constexpr int kTooltips[] = {32838, 32839};

// The lever's left edge over white key `index`: the lowest lever at the key's left side, the
// highest at its right, both kept inside the keyboard.
int LeftOf(NoteRangeLever::Kind kind, int index)
{
    if (kind == NoteRangeLever::kLowest)
        return index == 0 ? 83 : kKeyWidth * index + 82;
    return index == 51 ? 549 : kKeyWidth * index + 91;
}

} // namespace

NoteRangeLever::NoteRangeLever(QWidget* panel, Kind kind, const QPixmap& normalSkin, Calls calls)
    : SkinControl(panel, QRect(83, kTop, kWidth, kHeight), kTooltips[kind], true), kind_(kind),
      skin_(normalSkin), calls_(std::move(calls))
{}

void NoteRangeLever::SetIndex(int index)
{
    if (index == index_)
        return;
    index_ = index;
    move(LeftOf(kind_, index), kTop);
    Work() = Cut(skin_);
    {
        QPainter painter(&Work());
        painter.drawPixmap(0, 0, Picture(kArrow));
    }
    update();
}

void NoteRangeLever::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressX_ = event->position().toPoint().x();
}

void NoteRangeLever::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The press point stays: the lever moving a key under the pointer brings it back near it.
    const int d = event->position().toPoint().x() - pressX_;
    if (d > kDragPixels)
        calls_.move(+1);
    else if (d < -kDragPixels)
        calls_.move(-1);
}

void NoteRangeLever::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        calls_.commit();
}

} // namespace cantalo::ui
