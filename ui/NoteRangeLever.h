#pragma once
// One of the two note levers under the keyboard: an arrow pointing down at the lowest or the
// highest white key the converter takes. Dragged sideways it moves a white key for every 9
// pixels; the panel refuses a step that leaves fewer than 7 white keys in the range, and hands
// the range to the converter when the lever lets go.

#include <functional>

#include "ui/SkinControl.h"

namespace cantalo::ui {

class NoteRangeLever : public SkinControl
{
    Q_OBJECT

public:
    enum Kind
    {
        kLowest,
        kHighest
    };
    struct Calls
    {
        std::function<void(int step)> move; // +1 or -1 white key, while dragged
        std::function<void()> commit;       // when it lets go
    };

    NoteRangeLever(QWidget* panel, Kind kind, const QPixmap& normalSkin, Calls calls);

    // White key 0 (the lowest A) .. 51 (the top C).
    void SetIndex(int index);
    int Index() const { return index_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Kind kind_;
    QPixmap skin_;
    Calls calls_;
    int index_ = -1;
    int pressX_ = 0;
};

} // namespace cantalo::ui
