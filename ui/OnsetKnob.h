#pragma once
// The onset sensitivity knob: 27 positions (0 .. 26). Dragging up turns it clockwise, one step
// for every 3 pixels of a mouse move; a wheel notch is a step, two at once two steps. It asks
// the panel for the step and shows what the panel sets.

#include <functional>

#include "ui/KnobDrag.h"
#include "ui/SkinControl.h"
#include "ui/WheelNotches.h"

namespace cantalo::ui {

class OnsetKnob : public SkinControl
{
    Q_OBJECT

public:
    using Turn = std::function<void(int step)>;

    OnsetKnob(QWidget* panel, Turn turn);

    void SetFrame(int sensitivity);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Turn turn_;
    KnobDrag drag_;
    WheelNotches wheel_;
};

} // namespace cantalo::ui
