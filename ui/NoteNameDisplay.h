#pragma once
// The name of the note heard, in large glyphs on the staff card: the syllable of one of eight
// naming styles and a sharp or flat sign chosen by the half-note mode. Redrawn only when the
// note changes; a new style or mode shows from the next note. Notes outside the piano show
// blank. In the German style the B flat is called B (and the B natural H), as German readers
// name them.

#include <array>

#include "ui/PanelLayout.h"
#include "ui/SkinControl.h"

namespace cantalo::ui {

class NoteNameDisplay : public SkinControl
{
    Q_OBJECT

public:
    static constexpr int kStyles = layout::kNamingStyleCount;
    static constexpr int kGermanStyle = 7;

    NoteNameDisplay(QWidget* panel, const QPixmap& normalSkin);

    // Takes the style's glyphs (0 note keys, 1 solfeggio, 2 solfege, 3 and 4 Japanese, 5 and 6
    // Korean, 7 German) and shows no note.
    void SetStyle(int style);
    // 0 automatic, 1 sharp always, 2 flat always.
    void SetHalfNoteMode(int mode) { halfNoteMode_ = mode; }
    void SetNote(int note);
    void Clear();

    // The pictures of a style's letters: the blank, then A to G.
    static std::array<int, 8> StyleLetters(int style);
    // The pictures of the signs: flat, none, sharp.
    static std::array<int, 3> Accidentals();

private:
    void Draw(int note);

    QPixmap background_;
    std::array<int, 8> letters_{};
    bool german_ = false;
    int halfNoteMode_ = 0;
    int lastNote_ = -1; // -1: nothing drawn since the last clear
};

} // namespace cantalo::ui
