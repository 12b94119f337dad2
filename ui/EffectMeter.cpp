/*
 * Draws the marker over a stored piece of the skin: each new value starts again from that
 * background, so the old marker vanishes, and a repeated value costs no redraw.
 */
#include "ui/EffectMeter.h"

#include <QPainter>

#include <algorithm>

namespace cantalo::ui {
namespace {

constexpr int kMaxValue = 127;
constexpr int kMarkerRows = 3;

} // namespace

EffectMeter::EffectMeter(QWidget* panel, const QRect& rect, const QColor& marker,
                         const QPixmap& normalSkin)
    : SkinControl(panel, rect, 0, false), background_(Cut(normalSkin)), marker_(marker)
{
    Clear();
}

int EffectMeter::MarkerRow(int value) const
{
    const double v = std::clamp(value, 0, kMaxValue);
    // Row 0 is the top: in a meter 100 pixels high, 64 gives 49.6, cut to row 49.
    return static_cast<int>((1.0 - v / kMaxValue) * height());
}

void EffectMeter::SetValue(int value)
{
    if (value == shown_)
        return;
    shown_ = value;
    Work() = background_;
    {
        QPainter painter(&Work());
        painter.fillRect(0, MarkerRow(value), width(), kMarkerRows, marker_);
    }
    update();
}

void EffectMeter::Clear()
{
    // Outside 0 .. 127, so the next value in that range is drawn whatever was shown before.
    shown_ = -1;
    Show(background_);
}

} // namespace cantalo::ui
