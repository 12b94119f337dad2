#pragma once
// The bar over the keyboard that shows which notes the converter takes: a frame the keyboard's
// width, filled over the white keys from the lowest to the highest note of the range.

#include "ui/SkinControl.h"

namespace cantalo::ui {

class NoteRangeBar : public SkinControl
{
    Q_OBJECT

public:
    NoteRangeBar(QWidget* panel, const QPixmap& normalSkin);

    // White keys: 0 the lowest A .. 51 the top C.
    void SetRange(int lowKey, int highKey);

private:
    QPixmap background_;
};

} // namespace cantalo::ui
