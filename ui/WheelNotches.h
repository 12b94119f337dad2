#pragma once
// Turns a control's wheel events into whole notches: a mouse wheel sends 120 a notch, a
// high-resolution wheel or a touchpad sends parts of one, which add up here. Horizontal scrolls
// and events without a vertical turn (such as the end of a touchpad scroll) give nothing; a turn
// the other way starts again from zero.

class QWheelEvent;

namespace cantalo::ui {

class WheelNotches
{
public:
    static constexpr int kNotch = 120;

    // The whole notches the event completes: positive away from the user, negative toward.
    int Take(const QWheelEvent& event);

private:
    int pending_ = 0;
};

} // namespace cantalo::ui
