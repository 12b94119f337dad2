/*
 * Picks the octave picture for a note and shows it only when the picture changes, so notes within
 * one octave cause no redraw.
 */
#include "ui/OctaveDigit.h"

#include "ui/PanelLayout.h"
#include "ui/Pictures.h"

namespace cantalo::ui {

OctaveDigit::OctaveDigit(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, layout::kNoteOctave.rect, 0, false), background_(Cut(normalSkin))
{
    Clear();
}

int OctaveDigit::Glyph(int note)
{
    // Middle C, 60, gives 377 + 5 - 1 = 381, the digit 4; the limits 12 and 119 give the digits 0
    // and 8.
    return note >= 12 && note <= 119 ? layout::kOctaveDigitPictures + note / 12 - 1
                                     : layout::kOctaveBlankPicture;
}

void OctaveDigit::SetNote(int note)
{
    const int glyph = Glyph(note);
    if (glyph == lastGlyph_)
        return;
    lastGlyph_ = glyph;
    Show(Picture(glyph));
}

void OctaveDigit::Clear()
{
    lastGlyph_ = 0;
    Show(background_);
}

} // namespace cantalo::ui
