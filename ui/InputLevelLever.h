#pragma once
// The recording level slider (0 .. 63): its thumb is dragged, a click above or below the thumb
// pages by 7, a wheel notch steps by 1 and two at once by 7. It asks the panel for a level and
// shows what the panel sets.

#include <functional>

#include "ui/SkinControl.h"
#include "ui/WheelNotches.h"

namespace cantalo::ui {

class InputLevelLever : public SkinControl
{
    Q_OBJECT

public:
    using Request = std::function<void(int level)>;

    InputLevelLever(QWidget* panel, Request request);

    void SetLevel(int level);
    int Level() const { return level_; }
    // The thumb in the lever's own coordinates.
    QRect Thumb() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    int ThumbCentre() const;

    Request request_;
    int level_ = 0;
    bool dragging_ = false;
    int grab_ = 0; // the thumb's centre less the pointer's y when the drag began
    WheelNotches wheel_;
};

} // namespace cantalo::ui
