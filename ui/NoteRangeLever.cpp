/*
 * Turns sideways drags into requests for single white-key steps. The mouse handlers only call out
 * through calls_; the lever changes place and picture in SetIndex alone, so a refused step leaves
 * it where it is.
 */
#include "ui/NoteRangeLever.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kTop = layout::kNoteLeverTravel.rect.top();
constexpr int kDragPixels = layout::kWhiteKeyWidth; // a step when more than a key away
constexpr int kTooltips[] = {32838, 32839};

} // namespace

NoteRangeLever::NoteRangeLever(QWidget* panel, Kind kind, const QPixmap& normalSkin, Calls calls)
    : SkinControl(panel, QRect(layout::kNoteLeverTravel.rect.topLeft(), layout::kNoteLeverSize),
                  kTooltips[kind], true),
      kind_(kind), skin_(normalSkin), calls_(std::move(calls))
{}

void NoteRangeLever::SetIndex(int index)
{
    if (index == index_)
        return;
    index_ = index;
    // The move comes before the cut, because a control cuts its background at its own rectangle
    // and needs the piece for the new place.
    move(layout::NoteLeverLeft(kind_ == kHighest, index), kTop);
    Work() = Cut(skin_);
    {
        QPainter painter(&Work());
        painter.drawPixmap(0, 0, Picture(layout::kNoteLeverPicture));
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
    // Pressed at x 7 with the pointer now at 17, d is 10 and asks for a step; once the lever has
    // moved 9 pixels right, the same pointer reads 8 and d is 1. One event asks for one step at
    // most.
    if (d > kDragPixels)
        calls_.move(+1);
    else if (d < -kDragPixels)
        calls_.move(-1);
}

void NoteRangeLever::mouseReleaseEvent(QMouseEvent* event)
{
    // A click without a drag commits too.
    if (event->button() == Qt::LeftButton)
        calls_.commit();
}

} // namespace cantalo::ui
