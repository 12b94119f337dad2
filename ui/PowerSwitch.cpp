/*
 * Dragging only changes the state and picture shown here; the converter itself is asked through
 * the callback, on release or on a wheel notch. Wheel requests leave the shown state alone until
 * SetState is called.
 */
#include "ui/PowerSwitch.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include "ui/PanelLayout.h"

namespace cantalo::ui {
namespace {

constexpr int kDragPixels = 5;

} // namespace

PowerSwitch::PowerSwitch(QWidget* panel, const QPixmap& normalSkin, const QPixmap& litSkin,
                         Turn turn)
    : SkinControl(panel, layout::kPowerSwitch.rect, layout::kPowerSwitch.command, true),
      onPicture_(Cut(normalSkin)), offPicture_(Cut(litSkin)), turn_(std::move(turn))
{
    SetState(false);
}

QRect PowerSwitch::Thumb() const
{
    return on_ ? layout::kSwitchThumbOn : layout::kSwitchThumbOff;
}

void PowerSwitch::SetState(bool on)
{
    on_ = on;
    Show(on ? onPicture_ : offPicture_);
}

void PowerSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // A press off the thumb leaves this false, so the moves and release that follow do nothing.
    dragging_ = Thumb().contains(at);
    pressY_ = at.y();
}

void PowerSwitch::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    // The press point stays: the switch follows the pointer back and forth.
    const int d = event->position().toPoint().y() - pressY_;
    // Pressed at y 20, the switch goes OFF at 25 and back ON only at 15; between those it keeps
    // its state.
    if (d >= kDragPixels && on_)
        SetState(false);
    else if (d <= -kDragPixels && !on_)
        SetState(true);
}

void PowerSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    dragging_ = false;
    turn_(on_);
}

void PowerSwitch::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (const int notches = wheel_.Take(*event); notches != 0)
        turn_(notches > 0);
}

} // namespace cantalo::ui
