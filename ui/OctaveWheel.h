#pragma once
// The octave transposition readout (-5 .. +5): a wheel notch away from the user raises it an
// octave, toward the user lowers it; a double-click sets it back to 0. It takes no other mouse
// input.

#include <functional>

#include "ui/SkinControl.h"
#include "ui/WheelNotches.h"

namespace cantalo::ui {

class OctaveWheel : public SkinControl
{
    Q_OBJECT

public:
    struct Calls
    {
        std::function<void(int step)> step; // +1 or -1
        std::function<void()> reset;
    };

    OctaveWheel(QWidget* panel, const QPixmap& normalSkin, Calls calls);

    void ShowOctave(int octave);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPixmap background_;
    Calls calls_;
    WheelNotches wheel_;
};

} // namespace cantalo::ui
