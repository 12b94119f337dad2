#pragma once
// The notes a score reader would write for one conversion, found in the converter's per-block
// records: a new note wherever the sounding pitch settles on another semitone (an octave lower
// where the spectrum shows the octave below as the note), a repeated note split where the level
// dips and rises again, blips and slides too short to be notes dropped, each note ending where
// its sound ends, starting where its attack or its partials began (the converter's delay and a
// room's reverberation taken out). Pure functions on the records; nothing fails.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/NoteEvent.h"

namespace cantalo::score {

// Hops of 256 samples in a block: the resolution at which attacks are placed.
constexpr int kHopsPerBlock = 8;
// Multiples of half the pitch whose partials a record keeps: the octave below's first two
// partials of its own (k = 1, 3) and the pitch's first two (k = 2, 4).
constexpr int kHalfPartials = 4;
// Semitone bands of the spectrum a record keeps: MIDI notes kLowestBand and up, to the top of
// the spectrum (5.5 kHz).
constexpr int kLowestBand = 24;
constexpr int kBands = 89;

// What the score needs of one block's NoteEvent (its pointers into the analyzer's history are
// not kept): the pitch and loudness decisions, and the energy of the block's samples in hops.
struct BlockRecord
{
    double frequency = 0.0; // Hz, 0 = no pitch
    double level = 0.0;     // level of the block, 20 ln(half peak-to-peak)
    std::uint8_t kind = 0;
    std::uint8_t note = 0; // 0 = silent
    std::uint8_t volume = 0;
    // ln of the mean square of each hop's samples (full scale 1); all equal when the record
    // came without its samples.
    std::array<float, kHopsPerBlock> energy{};
    // The spectrum at k/2 times the pitch, k = 1..kHalfPartials: the height of its highest bin
    // within half a semitone of there over its median from a quarter of the pitch to eight times
    // it (ln units of magnitude; 0 without a pitch or a spectrum). At odd k a note an octave
    // below has partials that the pitch itself has not.
    std::array<float, kHalfPartials> halfPartials{};
    // The spectrum in semitone bands: the height of its highest bin within half a semitone of
    // each MIDI note from kLowestBand over its median (ln units of magnitude; 0 without a
    // spectrum). Where a new note's partials begin to grow shows when it began, before the
    // pitch moves to it.
    std::array<float, kBands> bands{};
};

BlockRecord KeepRecord(const NoteEvent& event);

struct ScoreNote
{
    double start = 0.0; // seconds from the beginning of the sound
    double end = 0.0;
    int note = 0;     // MIDI note number
    int velocity = 0; // 1..127
};

// The notes of records that follow each other block by block, record 0 being the sound's first
// block. Notes do not overlap and come in time order.
std::vector<ScoreNote> FindScoreNotes(std::span<const BlockRecord> records);

// Seconds of sound in one block.
constexpr double kBlockSeconds = 2048.0 / 44100.0;

} // namespace cantalo::score
