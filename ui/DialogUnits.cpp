/*
 * Turns rectangles and sizes in dialog units into pixels. The constructor measures the font once,
 * and Rect, Size and Place all scale with the two base sizes it stores.
 */
#include "ui/DialogUnits.h"

#include <QFontMetrics>

#include <algorithm>

namespace cantalo::ui {

QFont DialogUnits::DialogFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

DialogUnits::DialogUnits(const QFont& font)
{
    // The average width of the 52 letters, rounded, as dialog managers measure it.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing by 26 gives twice the average, so adding 1 and halving rounds it: 290 pixels give
    // 11, then 6.
    baseWidth_ = (letters / 26 + 1) / 2;
    baseHeight_ = metrics.height();
}

int DialogUnits::X(int units) const
{
    // Adding half the divisor rounds to the nearest pixel: 7 units at a base width of 6 are 44 / 4
    // = 11.
    return (units * baseWidth_ + 2) / 4;
}

int DialogUnits::Y(int units) const
{
    return (units * baseHeight_ + 4) / 8;
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const
{
    return {X(x), Y(y), X(width), Y(height)};
}

void DialogUnits::Place(QWidget& control, int x, int y, int width, int height) const
{
    QRect at = Rect(x, y, width, height);
    at.setWidth(std::max(at.width(), control.sizeHint().width()));
    control.setGeometry(at);
}

QSize DialogUnits::Size(int width, int height) const
{
    return {X(width), Y(height)};
}

} // namespace cantalo::ui
