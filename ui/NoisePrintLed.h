#pragma once
// The noise print lamp: dark without a noise print, yellow while one is being captured, lit
// while one is held.

#include "ui/SkinControl.h"

namespace cantalo::ui {

class NoisePrintLed : public SkinControl
{
    Q_OBJECT

public:
    NoisePrintLed(QWidget* panel, const QPixmap& normalSkin, const QPixmap& litSkin);

    // 0 none, 1 capturing, 2 held; another value leaves the lamp as it is.
    void SetState(int state);
    void Clear() { SetState(0); }
    int State() const { return state_; }

private:
    QPixmap dark_;
    QPixmap litPicture_;
    int state_ = -1;
};

} // namespace cantalo::ui
