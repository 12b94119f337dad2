#pragma once
// The converter's on/off switch: its thumb dragged down shows OFF and up shows ON, and letting
// go turns the converter off or on as shown (a click on the thumb repeats the state shown); a
// wheel notch away from the user turns it on, toward the user off. The panel sets the position
// again when the converter has started or stopped.

#include <functional>

#include "ui/SkinControl.h"
#include "ui/WheelNotches.h"

namespace cantalo::ui {

class PowerSwitch : public SkinControl
{
    Q_OBJECT

public:
    using Turn = std::function<void(bool on)>;

    PowerSwitch(QWidget* panel, const QPixmap& normalSkin, const QPixmap& litSkin, Turn turn);

    void SetState(bool on);
    bool On() const { return on_; }
    // The thumb in the switch's own coordinates.
    QRect Thumb() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPixmap onPicture_;
    QPixmap offPicture_;
    Turn turn_;
    bool on_ = false;
    bool dragging_ = false;
    int pressY_ = 0;
    WheelNotches wheel_;
};

} // namespace cantalo::ui
