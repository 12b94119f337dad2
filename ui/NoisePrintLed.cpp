/*
 * Shows one of three pictures for the lamp's state: two are cut from the skins once, at
 * construction, and the capturing one is fetched when needed.
 */
#include "ui/NoisePrintLed.h"

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {

NoisePrintLed::NoisePrintLed(QWidget* panel, const QPixmap& normalSkin, const QPixmap& litSkin)
    : SkinControl(panel, layout::kNoisePrintLamp.rect, 0, false), dark_(Cut(normalSkin)),
      litPicture_(Cut(litSkin))
{
    SetState(NoisePrintLamp::kOff);
}

void NoisePrintLed::SetState(NoisePrintLamp state)
{
    // A repeated state ends here, so its picture is not fetched or shown again.
    if (state == state_)
        return;
    state_ = state;
    switch (state) {
    case NoisePrintLamp::kOff:
        Show(dark_);
        break;
    case NoisePrintLamp::kCapturing:
        Show(Picture(layout::kNoisePrintCapturingPicture));
        break;
    case NoisePrintLamp::kCaptured:
        Show(litPicture_);
        break;
    }
}

} // namespace cantalo::ui
