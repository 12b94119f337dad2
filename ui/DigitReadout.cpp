#include "ui/DigitReadout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kFirstDigit = layout::kReadoutDigitPictures;
constexpr int kPoint = layout::kReadoutPointPicture;
constexpr int kMinus = layout::kReadoutMinusPicture;
constexpr int kTimes = layout::kReadoutTimesPicture;
constexpr int kBlank = layout::kReadoutBlankPicture;
constexpr int kHertz = layout::kReadoutHertzPicture;
constexpr int kDecibels = layout::kReadoutDecibelsPicture;
constexpr int kZoomWord = layout::kReadoutZoomPicture;

// Largest values the readouts have digits for; a frequency past them shows its last digits.
constexpr double kTopFrequency = 9999.99;
constexpr double kTopLevel = 999.99;

// The glyph of the digit of `value` (finite, not negative) at 10^power: thousands at 3, tenths
// at -1, hundredths at -2. A value past ten thousand shows its last digits.
int Digit(double value, int power)
{
    const double scaled =
        power >= 0 ? value / std::pow(10.0, power) : value * std::pow(10.0, -power);
    return kFirstDigit + static_cast<int>(std::fmod(std::floor(scaled), 10.0));
}

// The digits from the tens down to the hundredths of `v`, shown from x 16 as both readouts do.
void AddTensToHundredths(DigitReadout::Layout& layout, double v)
{
    layout.push_back({16, v < 10 ? kBlank : Digit(v, 1)});
    layout.push_back({24, Digit(v, 0)});
    layout.push_back({32, kPoint});
    layout.push_back({36, Digit(v, -1)});
    layout.push_back({44, Digit(v, -2)});
}

DigitReadout::Layout Dashes(int unit)
{
    return {{0, kBlank},  {8, kBlank},  {16, kMinus}, {24, kMinus},
            {32, kBlank}, {36, kMinus}, {44, kMinus}, {52, unit}};
}

} // namespace

DigitReadout::DigitReadout(QWidget* panel, const QRect& rect, const QPixmap& normalSkin)
    : SkinControl(panel, rect, 0, false), background_(Cut(normalSkin))
{
    Clear();
}

DigitReadout::Layout DigitReadout::ZoomLayout(int zoom)
{
    zoom = std::clamp(zoom, 0, 99);
    Layout layout = {{0, kZoomWord}, {30, kTimes}};
    if (zoom >= 10) {
        layout.push_back({38, kFirstDigit + zoom / 10});
        layout.push_back({46, kFirstDigit + zoom % 10});
    } else {
        layout.push_back({38, kFirstDigit + zoom});
        layout.push_back({46, kBlank});
    }
    return layout;
}

DigitReadout::Layout DigitReadout::FrequencyLayout(double hertz)
{
    // No number and no pitch read alike; an endless one shows the largest.
    if (!(hertz > 0))
        return Dashes(kHertz);
    const double v = (std::isinf(hertz) ? kTopFrequency : hertz) + 0.005;
    Layout layout = {{0, v < 1000 ? kBlank : Digit(v, 3)}, {8, v < 100 ? kBlank : Digit(v, 2)}};
    AddTensToHundredths(layout, v);
    layout.push_back({52, kHertz});
    return layout;
}

DigitReadout::Layout DigitReadout::LevelLayout(double decibels)
{
    if (decibels >= 0)
        return {};
    // Silence (no level at all, or no number) shows dashes; the rest of the scale is cut at
    // what three digits hold.
    if (!std::isfinite(decibels))
        return Dashes(kDecibels);
    const double v = std::min(-decibels, kTopLevel) + 0.005;
    Layout layout = {{0, kMinus}, {8, v < 100 ? kBlank : Digit(v, 2)}};
    AddTensToHundredths(layout, v);
    layout.push_back({52, kDecibels});
    return layout;
}

void DigitReadout::ShowZoom(int zoom)
{
    Draw(ZoomLayout(zoom));
}

void DigitReadout::ShowFrequency(double hertz)
{
    Draw(FrequencyLayout(hertz));
}

void DigitReadout::ShowLevel(double decibels)
{
    Draw(LevelLayout(decibels));
}

void DigitReadout::Clear()
{
    Draw({});
}

void DigitReadout::Draw(Layout layout)
{
    if (drawn_ && layout == shown_)
        return;
    Work() = background_;
    {
        QPainter painter(&Work());
        for (const Glyph& glyph : layout)
            painter.drawPixmap(glyph.x, 0, Picture(glyph.resource));
    }
    shown_ = std::move(layout);
    drawn_ = true;
    update();
}

} // namespace cantalo::ui
