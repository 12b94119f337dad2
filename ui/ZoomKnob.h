#pragma once
// The zoom knob of the input display: AUTO, then x1 to x64 clockwise. Dragging up turns it one
// position for every 5 pixels of a mouse move, a wheel notch one position; each position is the
// zoom command of that scale, run as the buttons run it.

#include <functional>

#include "ui/KnobDrag.h"
#include "ui/SkinControl.h"
#include "ui/WheelNotches.h"

namespace cantalo::ui {

class ZoomKnob : public SkinControl
{
    Q_OBJECT

public:
    using Run = std::function<void(int command)>;

    ZoomKnob(QWidget* panel, Run run);

    // 0 automatic, or a scale 1 .. 64; other values leave the picture.
    void SetZoom(int zoom);
    int Zoom() const { return zoom_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Step(int direction);

    Run run_;
    int zoom_ = 0;
    KnobDrag drag_;
    WheelNotches wheel_;
};

} // namespace cantalo::ui
