/*
 * Turns a note number into two pictures side by side on a clean copy of the skin. notes::NoteName
 * picks a letter and a sign, and the current style's table turns the letter into a picture.
 * SetNote reaches Draw only for a changed note, while Clear puts the bare skin back and forgets
 * the note.
 */
#include "ui/NoteNameDisplay.h"

#include <QPainter>

#include <algorithm>

#include "ui/NoteFacts.h"
#include "ui/Pictures.h"

namespace cantalo::ui {

NoteNameDisplay::NoteNameDisplay(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, layout::kNoteName.rect, 0, false), background_(Cut(normalSkin)),
      letters_(StyleLetters(0))
{
    Clear();
}

std::array<int, 8> NoteNameDisplay::StyleLetters(int style)
{
    const auto& degrees =
        layout::kLetterPictures[static_cast<std::size_t>(std::clamp(style, 0, kStyles - 1))];
    // Slot 0 holds the blank and the copy fills slots 1 to 7, so a Name's letter indexes the array
    // directly and letter 0 finds the blank.
    std::array<int, 8> letters{layout::kBlankLetterPicture};
    std::copy(degrees.begin(), degrees.end(), letters.begin() + 1);
    return letters;
}

std::array<int, 3> NoteNameDisplay::Accidentals()
{
    return {layout::kFlatPicture, layout::kNoAccidentalPicture, layout::kSharpPicture};
}

void NoteNameDisplay::SetStyle(int style)
{
    letters_ = StyleLetters(style);
    german_ = style == kGermanStyle;
    // Note 0 lies off the piano, so this paints a blank letter without a sign; the next piano note
    // differs from it and is drawn in the new style.
    Draw(0);
}

void NoteNameDisplay::SetNote(int note)
{
    if (note != lastNote_)
        Draw(note);
}

void NoteNameDisplay::Clear()
{
    Work() = background_;
    lastNote_ = -1;
    update();
}

void NoteNameDisplay::Draw(int note)
{
    notes::Name name = notes::NoteName(note, halfNoteMode_);
    int letterPicture = letters_[static_cast<std::size_t>(name.letter)];
    constexpr int kLetterB = 2;
    constexpr int kFlat = 0;
    constexpr int kNatural = 1;
    // Note 70 in automatic mode is letter 2 with a flat and becomes a plain B here; with sharps
    // forced it is letter 1 with a sharp and passes by.
    if (german_ && name.letter == kLetterB && name.accidental == kFlat) {
        // German's B is the B flat; its letter is the note keys' B.
        letterPicture = layout::kLetterPictures[0][kLetterB - 1];
        name.accidental = kNatural;
    }
    // A style whose pictures are missing shows blank letters.
    QPixmap letter = Picture(letterPicture);
    if (letter.isNull())
        letter = Picture(layout::kBlankLetterPicture);
    Work() = background_;
    {
        QPainter painter(&Work());
        painter.drawPixmap(0, 0, letter);
        painter.drawPixmap(layout::kLetterWidth, 0,
                           Picture(Accidentals()[static_cast<std::size_t>(name.accidental)]));
    }
    lastNote_ = note;
    update();
}

} // namespace cantalo::ui
