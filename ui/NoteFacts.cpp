#include "ui/NoteFacts.h"

#include <cmath>

namespace cantalo::ui::notes {
namespace {

constexpr int kSemitones = 12;
constexpr int kStepsPerOctave = 7;

bool OnPiano(int note)
{
    return note >= kLowestKey && note <= kHighestKey;
}

// Pitch class counted from A: 0 A, 1 A sharp, 2 B, 3 C, ... 11 G sharp.
int PitchClass(int note)
{
    return (note - kLowestKey) % kSemitones;
}

bool IsBlack(int pitchClass)
{
    return pitchClass == 1 || pitchClass == 4 || pitchClass == 6 || pitchClass == 9 ||
           pitchClass == 11;
}

// The letter of a white pitch class, 1 A .. 7 G.
int Letter(int pitchClass)
{
    constexpr int kLetters[kSemitones] = {1, 0, 2, 3, 0, 4, 0, 5, 6, 0, 7, 0};
    return kLetters[pitchClass];
}

// Steps of a white key counted from C: C 0, D 1, ... B 6, by its place in the octave from C.
int DiatonicIndex(int whiteNote)
{
    constexpr int kFromC[kSemitones] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    return kStepsPerOctave * (whiteNote / kSemitones) + kFromC[whiteNote % kSemitones];
}

} // namespace

int KeyShape(int note)
{
    if (!OnPiano(note) || note == kHighestKey)
        return 4;
    switch (PitchClass(note)) {
    case 0:
        return note == kLowestKey ? 1 : 2;
    case 2:
    case 7:
        return 3;
    case 3:
    case 8:
        return 1;
    case 5:
    case 10:
        return 2;
    default:
        return 0;
    }
}

bool WrittenAsFlat(int note, int halfNoteMode)
{
    if (halfNoteMode == 1)
        return false;
    if (halfNoteMode == 2)
        return true;
    // B flat and E flat; C sharp, F sharp and G sharp.
    const int pc = PitchClass(note);
    return pc == 1 || pc == 6;
}

Name NoteName(int note, int halfNoteMode)
{
    if (!OnPiano(note))
        return {};
    const int pc = PitchClass(note);
    if (!IsBlack(pc))
        return {Letter(pc), 1};
    if (WrittenAsFlat(note, halfNoteMode))
        return {Letter((pc + 1) % kSemitones), 0};
    return {Letter(pc - 1), 2};
}

int StaffStep(int note, int halfNoteMode)
{
    if (!OnPiano(note))
        return 0;
    // The ottava is the sounding note's: a flat is written an octave away with its own note.
    int written = note;
    if (note <= 32)
        written += kSemitones;
    else if (note >= 101)
        written -= 2 * kSemitones;
    else if (note >= 89)
        written -= kSemitones;
    if (IsBlack(PitchClass(note)))
        written += WrittenAsFlat(note, halfNoteMode) ? 1 : -1;
    constexpr int kLowestPlace = 33; // the A at step 0
    return DiatonicIndex(written) - DiatonicIndex(kLowestPlace);
}

int WhiteKeysBelow(int note)
{
    int count = 0;
    for (int n = kLowestKey; n < note && n <= kHighestKey; ++n)
        count += IsBlack(PitchClass(n)) ? 0 : 1;
    return count;
}

double NominalFrequency(int note)
{
    return 27.5 * std::pow(2.0, (note - kLowestKey) / 12.0);
}

} // namespace cantalo::ui::notes
