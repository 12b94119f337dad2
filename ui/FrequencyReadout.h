#pragma once
// The equal-tempered frequency of the note heard, under its name ("466.16 Hz"); white for no
// note. Redrawn only when the note changes.

#include "ui/DigitReadout.h"
#include "ui/SkinControl.h"

namespace cantalo::ui {

class FrequencyReadout : public SkinControl
{
    Q_OBJECT

public:
    using Glyph = DigitReadout::Glyph;

    FrequencyReadout(QWidget* panel, const QPixmap& normalSkin);

    void SetNote(int note);
    void Clear();

    // The glyphs a note shows, left to right; none for no note.
    static DigitReadout::Layout Layout(int note);

private:
    QPixmap background_;
    int lastNote_ = -1; // -1: nothing drawn since the last clear
};

} // namespace cantalo::ui
