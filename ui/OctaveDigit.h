#pragma once
// The octave number of the note heard, beside its name: 0 for the lowest A to B, 4 from middle
// C, 8 for the top C; blank for no note and for notes whose octave has no digit.

#include "ui/SkinControl.h"

namespace cantalo::ui {

class OctaveDigit : public SkinControl
{
    Q_OBJECT

public:
    OctaveDigit(QWidget* panel, const QPixmap& normalSkin);

    void SetNote(int note);
    void Clear();

    // The picture a note shows.
    static int Glyph(int note);

private:
    QPixmap background_;
    int lastGlyph_ = 0; // 0: nothing drawn since the last clear
};

} // namespace cantalo::ui
