#pragma once
// A meter of what an effect sends (pitch bend, volume or brightness, 0 .. 127): a 3-pixel
// marker that rises with the value, 127 at the top; 0 puts it just below the meter.

#include <QColor>

#include "ui/SkinControl.h"

namespace cantalo::ui {

class EffectMeter : public SkinControl
{
    Q_OBJECT

public:
    EffectMeter(QWidget* panel, const QRect& rect, const QColor& marker, const QPixmap& normalSkin);

    void SetValue(int value);
    void Clear();

private:
    // The marker's top row for a value.
    int MarkerRow(int value) const;

    QPixmap background_;
    QColor marker_;
    int shown_ = -1; // the value shown, -1 none
};

} // namespace cantalo::ui
