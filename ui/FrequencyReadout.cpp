/*
 * Shows a note number as its frequency in glyph pictures. SetNote skips a repeated note, otherwise
 * restores the skin background and paints the glyphs that Layout returns; Layout is static and
 * draws nothing itself.
 */
#include "ui/FrequencyReadout.h"

#include <QPainter>

#include <cmath>

#include "ui/NoteFacts.h"
#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

// Gives the picture for the last decimal digit, so callers first scale the wanted place down or up
// to the units.
int Digit(long long value)
{
    return layout::kFrequencyDigitPictures + static_cast<int>(value % 10);
}

} // namespace

FrequencyReadout::FrequencyReadout(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, layout::kNoteFrequency.rect, 0, false), background_(Cut(normalSkin))
{
    Clear();
}

DigitReadout::Layout FrequencyReadout::Layout(int note)
{
    if (note <= 0)
        return {};
    // Notes up to 127 stay below 13 kHz: the thousands digit wraps past 9999 Hz.
    const double f = notes::NominalFrequency(note) + 0.005;
    // The 0.005 added above makes these cuts round to hundredths: 466.1638 becomes 466.1688, whole
    // is 466 and hundredths is 46616, whose last digit is 6.
    const auto whole = static_cast<long long>(f);
    const auto hundredths = static_cast<long long>(f * 100);
    constexpr int kBlank = layout::kFrequencyBlankPicture;
    return {{0, f < 1000 ? kBlank : Digit(whole / 1000)},
            {8, f < 100 ? kBlank : Digit(whole / 100)},
            {16, f < 10 ? kBlank : Digit(whole / 10)},
            {24, Digit(whole)},
            {32, layout::kFrequencyPointPicture},
            {36, Digit(static_cast<long long>(f * 10))},
            {44, Digit(hundredths)},
            {54, layout::kFrequencyHertzPicture}};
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
    // Forgets the note, so that setting the same one again draws it.
    lastNote_ = -1;
    Show(background_);
}

} // namespace cantalo::ui
