#include "ui/FrequencyReadout.h"

#include <QPainter>

#include <cmath>

#include "ui/NoteFacts.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kFirstDigit = 356;
constexpr int kPoint = 366;
constexpr int kHertz = 367;
constexpr int kBlank = 446;

int Digit(long long value)
{
    return kFirstDigit + static_cast<int>(value % 10);
}

} // namespace

FrequencyReadout::FrequencyReadout(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, QRect(240, 96, 66, 15), 0, false), background_(Cut(normalSkin))
{
    Clear();
}

DigitReadout::Layout FrequencyReadout::Layout(int note)
{
    if (note <= 0)
        return {};
    // Notes up to 127 stay below 13 kHz: the thousands digit wraps past 9999 Hz.
    const double f = notes::NominalFrequency(note) + 0.005;
    const auto whole = static_cast<long long>(f);
    const auto hundredths = static_cast<long long>(f * 100);
    return {{0, f < 1000 ? kBlank : Digit(whole / 1000)},
            {8, f < 100 ? kBlank : Digit(whole / 100)},
            {16, f < 10 ? kBlank : Digit(whole / 10)},
            {24, Digit(whole)},
            {32, kPoint},
            {36, Digit(static_cast<long long>(f * 10))},
            {44, Digit(hundredths)},
            {54, kHertz}};
}

void FrequencyReadout::SetNote(int note)
{
    if (note == lastNote_)
        return;
    lastNote_ = note;
    Work() = background_;
    {
        QPainter painter(&Work());
        for (const Glyph& glyph : Layout(note))
            painter.drawPixmap(glyph.x, 0, Picture(glyph.resource));
    }
    update();
}

void FrequencyReadout::Clear()
{
    lastNote_ = -1;
    Show(background_);
}

} // namespace cantalo::ui
