#pragma once
// Turning a knob by dragging: every `pixelsPerStep` pixels of vertical movement with the left
// button held are one step, up clockwise; a slow drag counts each step's pixels from where the
// last step was taken.

class QMouseEvent;

namespace cantalo::ui {

class KnobDrag
{
public:
    explicit KnobDrag(int pixelsPerStep) : pixels_(pixelsPerStep) {}

    void Press(const QMouseEvent& event);
    // +1 (up), -1 (down) or 0.
    int Move(const QMouseEvent& event);

private:
    int pixels_;
    int lastY_ = 0;
};

} // namespace cantalo::ui
