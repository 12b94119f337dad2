#pragma once
// The eight naming styles of the note display: for each, the syllables of the degrees A to G
// with the resource numbers of their pictures, and the script they are written in.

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

// In the order of the style numbers the panel keeps.
inline constexpr std::array<NamingStyle, 8> kNamingStyles = {{
    {"Note Key",
     Script::Latin,
     {{{368, "A"}, {369, "B"}, {370, "C"}, {371, "D"}, {372, "E"}, {373, "F"}, {374, "G"}}}},
    {"Solfeggio",
     Script::Latin,
     {{{547, "La"},
       {548, "Si"},
       {549, "Do"},
       {550, "Re"},
       {551, "Mi"},
       {552, "Fa"},
       {553, "Sol"}}}},
    {"Solfege",
     Script::Latin,
     {{{587, "La"}, {581, "Ti"}, {585, "Do"}, {589, "Re"}, {591, "Mi"}, {593, "Fa"}, {580, "So"}}}},
    {"Japanese Do Re Mi",
     Script::Japanese,
     {{{604, "ラ"},
       {632, "シ"},
       {636, "ド"},
       {640, "レ"},
       {644, "ミ"},
       {648, "ファ"},
       {652, "ソ"}}}},
    {"Japanese Ha Ni Ho",
     Script::Japanese,
     {{{606, "イ"}, {634, "ロ"}, {638, "ハ"}, {642, "ニ"}, {646, "ホ"}, {650, "ヘ"}, {654, "ト"}}}},
    {"Korean Do Re Mi",
     Script::Korean,
     {{{4035, "라"},
       {4037, "시"},
       {4039, "도"},
       {4041, "레"},
       {4043, "미"},
       {4045, "파"},
       {4047, "솔"}}}},
    {"Korean Da La Ma",
     Script::Korean,
     {{{4060, "가"},
       {4058, "나"},
       {4056, "다"},
       {4054, "라"},
       {4052, "마"},
       {4050, "바"},
       {596, "사"}}}},
    {"Deutsch",
     Script::Latin,
     {{{656, "A"}, {658, "H"}, {660, "C"}, {662, "D"}, {664, "E"}, {666, "F"}, {728, "G"}}}},
}};

// The blank letter and the accidentals beside the letter.
inline constexpr int kBlankLetter = 444;
inline constexpr int kFlat = 375;
inline constexpr int kBlankAccidental = 445;
inline constexpr int kSharp = 376;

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
