#pragma once
// The notes a score reader would write for one conversion, found in the converter's per-block
// records: a new note wherever the sounding pitch settles on another semitone, a repeated note
// split where the level dips and rises again, blips too short to be notes dropped, each note
// ending where its sound ends, at the time it was played (the converter's fixed delay taken
// out). Pure functions on the records; nothing fails.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/NoteEvent.h"

namespace cantalo::score {

// Hops of 256 samples in a block: the resolution at which attacks are placed.
constexpr int kHopsPerBlock = 8;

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
