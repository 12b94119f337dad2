#include "ui/NoisePrintLed.h"

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {

NoisePrintLed::NoisePrintLed(QWidget* panel, const QPixmap& normalSkin, const QPixmap& litSkin)
    : SkinControl(panel, layout::kNoisePrintLamp.rect, 0, false), dark_(Cut(normalSkin)),
      litPicture_(Cut(litSkin))
{
    SetState(0);
}

void NoisePrintLed::SetState(int state)
{
    if (state < 0 || state > 2 || state == state_)
        return;
    state_ = state;
    if (state == 1)
        Show(Picture(layout::kNoisePrintCapturingPicture));
    else
        Show(state == 0 ? dark_ : litPicture_);
}

} // namespace cantalo::ui
