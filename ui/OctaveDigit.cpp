#include "ui/OctaveDigit.h"

#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kFirstDigit = 377; // 0 to 8
constexpr int kBlank = 386;

} // namespace

OctaveDigit::OctaveDigit(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, QRect(285, 70, 14, 20), 0, false), background_(Cut(normalSkin))
{
    Clear();
}

int OctaveDigit::Glyph(int note)
{
    return note >= 12 && note <= 119 ? kFirstDigit + note / 12 - 1 : kBlank;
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
