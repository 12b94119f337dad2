/*
 * Cuts the lamp's dark and lit pictures once and swaps them when the state changes.
 */
#include "ui/LedIndicator.h"

namespace cantalo::ui {

LedIndicator::LedIndicator(QWidget* panel, const QRect& rect, const QPixmap& normalSkin,
                           const QPixmap& litSkin)
    : SkinControl(panel, rect, 0, false), dark_(Cut(normalSkin)), litPicture_(Cut(litSkin))
{
    // lit_ starts true, so this first call passes the unchanged check and draws the dark picture.
    SetState(false);
}

void LedIndicator::SetState(bool lit)
{
    if (lit == lit_)
        return;
    lit_ = lit;
    Show(lit ? litPicture_ : dark_);
}

} // namespace cantalo::ui
