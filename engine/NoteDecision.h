#pragma once
// The rules that turn a block's pitch and level into a note: the fractional note, the octave-jump
// check, the onset threshold and the brightness estimate.

namespace cantalo::notes {

// Fractional MIDI note of f Hz; minus infinity for a frequency of 0 (no pitch).
double FractionalNote(double frequency);

// rnd(x) = floor(x + 0.5) as an integer; 0 for a value that is not finite.
long long Rnd(double x);

// The MIDI note of fractional note n, rnd(n), when it is 1..127; 0 (no note) for a pitch outside
// the MIDI range, which a sounding phase can step to (a subharmonic of a few Hz while it sounds).
int NoteNumber(double n);

// The new frequency, or the previous one when the strongest peak of the raw spectrum (bins
// truncate(lowBin)..1023) lies below half the new estimate but not below half the previous one.
// A new frequency of 0 stays 0.
double ResolvePitchJump(double previousFrequency, double frequency, const double* rawSpectrum,
                        double lowBin);

// The 14-bit pitch-bend value, 8192 the centre, for fractional note n heard on `note`, limited
// to 0..16383.
int BendValue(double n, int note, int bendRange);

// Semitones a pitch must move inside a sounding phase to report a possible new attack (kind 2).
int OnsetStep(int onsetControl);

// 0..127: how far up the 44100 Hz unit's raw spectrum the harmonics of f reach, in units of
// 8 bins, before the third missing one; 64 below 26 Hz.
int EstimateBrightness(double frequency, const double* unit1RawSpectrum);

} // namespace cantalo::notes
