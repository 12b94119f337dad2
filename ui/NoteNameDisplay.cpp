#include "ui/NoteNameDisplay.h"

#include <QPainter>

#include <algorithm>

#include "ui/NoteFacts.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kBlankLetter = 444;
constexpr int kLetterWidth = 32;

// A..G of each style.
constexpr std::array<std::array<int, 7>, NoteNameDisplay::kStyles> kStyleLetters = {{
    {368, 369, 370, 371, 372, 373, 374},        // note keys
    {547, 548, 549, 550, 551, 552, 553},        // solfeggio
    {587, 581, 585, 589, 591, 593, 580},        // solfege
    {604, 632, 636, 640, 644, 648, 652},        // Japanese do re mi
    {606, 634, 638, 642, 646, 650, 654},        // Japanese i ro ha
    {4035, 4037, 4039, 4041, 4043, 4045, 4047}, // Korean do re mi
    {4060, 4058, 4056, 4054, 4052, 4050, 596},  // Korean ga na da
    {656, 658, 660, 662, 664, 666, 728},        // German
}};

} // namespace

NoteNameDisplay::NoteNameDisplay(QWidget* panel, const QPixmap& normalSkin)
    : SkinControl(panel, QRect(229, 47, 48, 46), 0, false), background_(Cut(normalSkin)),
      letters_(StyleLetters(0))
{
    Clear();
}

std::array<int, 8> NoteNameDisplay::StyleLetters(int style)
{
    const auto& degrees =
        kStyleLetters[static_cast<std::size_t>(std::clamp(style, 0, kStyles - 1))];
    std::array<int, 8> letters{kBlankLetter};
    std::copy(degrees.begin(), degrees.end(), letters.begin() + 1);
    return letters;
}

std::array<int, 3> NoteNameDisplay::Accidentals()
{
    return {375, 445, 376};
}

void NoteNameDisplay::SetStyle(int style)
{
    letters_ = StyleLetters(style);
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
    const notes::Name name = notes::NoteName(note, halfNoteMode_);
    // A style whose pictures are missing shows blank letters.
    QPixmap letter = Picture(letters_[static_cast<std::size_t>(name.letter)]);
    if (letter.isNull())
        letter = Picture(kBlankLetter);
    Work() = background_;
    {
        QPainter painter(&Work());
        painter.drawPixmap(0, 0, letter);
        painter.drawPixmap(kLetterWidth, 0,
                           Picture(Accidentals()[static_cast<std::size_t>(name.accidental)]));
    }
    lastNote_ = note;
    update();
}

} // namespace cantalo::ui
