#include "ui/NoisePrintLed.h"

#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kCapturing = 579;

} // namespace

NoisePrintLed::NoisePrintLed(QWidget* panel, const QPixmap& normalSkin, const QPixmap& litSkin)
    : SkinControl(panel, QRect(594, 134, 13, 11), 0, false), dark_(Cut(normalSkin)),
      litPicture_(Cut(litSkin))
{
    SetState(0);
}

void NoisePrintLed::SetState(int state)
{
    if (state < 0 || state > 2 || state == state_)
        return;
    state_ = state;
    Show(state == 0 ? dark_ : state == 1 ? Picture(kCapturing) : litPicture_);
}

} // namespace cantalo::ui
