#pragma once
// How the panel writes a note (a MIDI note number; the piano's keys are 21, the lowest A, to
// 108, the top C): the key's shape on the keyboard, its name with a sharp or a flat by the
// half-note mode (0 automatic, 1 sharp always, 2 flat always), its place on the staff and its
// equal-tempered frequency. Notes outside the piano have no key, no name and no place.

namespace cantalo::ui::notes {

constexpr int kLowestKey = 21;
constexpr int kHighestKey = 108;

// 0 a black key; white keys by their neighbours: 1 a black key on the right only (C, F, the
// lowest A), 2 black keys on both sides (D, G, A), 3 on the left only (E, B); 4 the top C, and
// every note outside the piano.
int KeyShape(int note);

// Whether a black key is written as the flat of the white key above it (else as the sharp of
// the one below).
bool WrittenAsFlat(int note, int halfNoteMode);

// The letter (1..7 for A..G, 0 none) and the sign (0 flat, 1 none, 2 sharp) of a note's name.
struct Name
{
    int letter = 0;
    int accidental = 1;
};
Name NoteName(int note, int halfNoteMode);

// The note's place on the staff in steps of a line or a space above the lowest A of the bass
// staff's ledger lines (the A an octave and a third below middle C); notes an octave or two
// beyond the staff are written that far nearer, and a flat sits at the place of its white key.
// 0 for notes outside the piano.
int StaffStep(int note, int halfNoteMode);

// The white keys below a note on the keyboard.
int WhiteKeysBelow(int note);

// The equal-tempered frequency, A above middle C (69) at 440 Hz.
double NominalFrequency(int note);

} // namespace cantalo::ui::notes
