/*
 * Adds up vertical wheel turns into whole notches: 75 and then 75 give 0, then 1, with 30 kept.
 */
#include "ui/WheelNotches.h"

#include <QWheelEvent>

namespace cantalo::ui {

int WheelNotches::Take(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    if (delta == 0)
        return 0;
    if ((delta > 0) != (pending_ > 0))
        pending_ = 0;
    pending_ += delta;
    const int notches = pending_ / kNotch;
    pending_ -= notches * kNotch;
    return notches;
}

} // namespace cantalo::ui
