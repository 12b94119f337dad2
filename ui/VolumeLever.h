#pragma once
// One of the three volume levers beside the level meter (maximum, onset, minimum): an arrow
// that points at the meter, its centre row at the lever's position (the panel's y, 212 .. 323).
// Only the arrow belongs to the lever: the panel shows around it and takes clicks there. It is
// dragged up and down, stepped a pixel by the arrow keys and the wheel; the panel clamps the
// position while it moves and hands the levels to the converter when the lever lets go. The
// lever last moved lies over the others: pressed close to a neighbour, it stays whole and
// grabbable.

#include <functional>

#include "ui/SkinControl.h"
#include "ui/WheelNotches.h"

namespace cantalo::ui {

class VolumeLever : public SkinControl
{
    Q_OBJECT

public:
    enum Kind
    {
        kMaximum,
        kOnset,
        kMinimum
    };
    struct Calls
    {
        std::function<void(int position)> request; // while it moves
        std::function<void()> commit;              // when it lets go
    };

    VolumeLever(QWidget* panel, Kind kind, const QPixmap& normalSkin, Calls calls);

    void SetPosition(int position);
    int Position() const { return position_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Step(int pixels);

    QPixmap skin_;
    QPixmap arrow_;
    Calls calls_;
    int position_ = -1;
    int pressY_ = 0;
    WheelNotches wheel_;
};

} // namespace cantalo::ui
