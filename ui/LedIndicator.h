#pragma once
// A lamp of the panel: lit or dark, its two pictures cut from the two skins.

#include "ui/SkinControl.h"

namespace cantalo::ui {

class LedIndicator : public SkinControl
{
    Q_OBJECT

public:
    LedIndicator(QWidget* panel, const QRect& rect, const QPixmap& normalSkin,
                 const QPixmap& litSkin);

    void SetState(bool lit);
    void Clear() { SetState(false); }
    bool Lit() const { return lit_; }

private:
    QPixmap dark_;
    QPixmap litPicture_;
    bool lit_ = true;
};

} // namespace cantalo::ui
