#pragma once
// The noise print lamp: dark without a noise print, yellow while one is being captured, lit
// while one is held.

#include <optional>

#include "app/PanelView.h"
#include "ui/SkinControl.h"

namespace cantalo::ui {

class NoisePrintLed : public SkinControl
{
    Q_OBJECT

public:
    NoisePrintLed(QWidget* panel, const QPixmap& normalSkin, const QPixmap& litSkin);

    void SetState(NoisePrintLamp state);
    void Clear() { SetState(NoisePrintLamp::kOff); }
    NoisePrintLamp State() const { return state_.value_or(NoisePrintLamp::kOff); }

private:
    QPixmap dark_;
    QPixmap litPicture_;
    std::optional<NoisePrintLamp> state_; // none before the first
};

} // namespace cantalo::ui
