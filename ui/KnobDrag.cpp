/*
 * Turns vertical mouse movement into knob steps, measured from the y that Press or the last step
 * stored.
 */
#include "ui/KnobDrag.h"

#include <QMouseEvent>

namespace cantalo::ui {

void KnobDrag::Press(const QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton)
        lastY_ = event.position().toPoint().y();
}

int KnobDrag::Move(const QMouseEvent& event)
{
    if (!(event.buttons() & Qt::LeftButton))
        return 0;
    const int y = event.position().toPoint().y();
    const int d = y - lastY_;
    if (d > -pixels_ && d < pixels_)
        return 0;
    // One call gives one step at most: with 10 pixels per step, a jump of 30 is still a single
    // step.
    lastY_ = y;
    return d > 0 ? -1 : +1;
}

} // namespace cantalo::ui
