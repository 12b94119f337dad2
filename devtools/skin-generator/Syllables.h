#pragma once
// The eight naming styles of the note display: for each, the syllables of the degrees A to G
// with the numbers of their pictures (from the panel's table), and the script they are written
// in.

#include "ui/PanelLayout.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <array>

namespace cantalo::skin {

enum class Script
{
    Latin,    // the label font, bold
    Japanese, // katakana in the CJK font's Japanese face, bold
    Korean,   // hangul in the CJK font's Korean face, bold
};

struct Syllable
{
    int resource;
    const char* text; // UTF-8
};

struct NamingStyle
{
    const char* name; // for the review renders
    Script script;
    std::array<Syllable, 7> degrees; // A to G
};

// A style's syllables A to G beside the pictures the panel draws them in.
constexpr NamingStyle Style(const char* name, Script script, int number,
                            const std::array<const char*, 7>& texts)
{
    NamingStyle style{name, script, {}};
    for (std::size_t i = 0; i < texts.size(); ++i)
        style.degrees[i] = {ui::layout::kLetterPictures[static_cast<std::size_t>(number)][i],
                            texts[i]};
    return style;
}

// In the order of the style numbers the panel keeps.
inline constexpr std::array<NamingStyle, ui::layout::kNamingStyleCount> kNamingStyles = {{
    Style("Note Key", Script::Latin, 0, {"A", "B", "C", "D", "E", "F", "G"}),
    Style("Solfeggio", Script::Latin, 1, {"La", "Si", "Do", "Re", "Mi", "Fa", "Sol"}),
    Style("Solfege", Script::Latin, 2, {"La", "Ti", "Do", "Re", "Mi", "Fa", "So"}),
    Style("Japanese Do Re Mi", Script::Japanese, 3, {"ラ", "シ", "ド", "レ", "ミ", "ファ", "ソ"}),
    Style("Japanese Ha Ni Ho", Script::Japanese, 4, {"イ", "ロ", "ハ", "ニ", "ホ", "ヘ", "ト"}),
    Style("Korean Do Re Mi", Script::Korean, 5, {"라", "시", "도", "레", "미", "파", "솔"}),
    Style("Korean Da La Ma", Script::Korean, 6, {"가", "나", "다", "라", "마", "바", "사"}),
    Style("Deutsch", Script::Latin, 7, {"A", "H", "C", "D", "E", "F", "G"}),
}};

// The syllables stand on this row of their 32 by 46 picture (panel row 85), and their ink stays
// within this width, so that one column of paper is left on either side and nothing touches
// the sharp or flat beside them.
inline constexpr int kLetterBaseline = 38;
inline constexpr double kLetterInkWidth = 29.0;

// False, with the reason on stderr, when the CJK font lacks a character of a syllable.
bool CheckSyllableFonts();

// The bold CJK face of a script at a pixel size.
QFont CjkFont(Script script, int pixelSize);

// One size and one baseline for a whole Japanese or Korean style: its syllables fill the rows
// the Latin capitals fill, and keep their places relative to each other (a small kana stays low).
struct CjkSetting
{
    int pixelSize;
    int baseline;
};
CjkSetting SetCjkStyle(const NamingStyle& style);

// The picture of a Japanese or Korean syllable. Syllables of two characters are set closer and,
// when still too wide, narrowed to the ink width, as the Latin styles condense theirs.
QImage DrawCjkSyllable(const Syllable& syllable, const NamingStyle& style);

// The characters of a syllable, one string each.
QStringList Characters(const Syllable& syllable);

} // namespace cantalo::skin
