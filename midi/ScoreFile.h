#pragma once
// The score as a Standard MIDI File for notation programs and sequencers: format 1, a tempo
// track (track name, tempo, 4/4) and one track of plain notes (program change, note on and
// note off; no pitch bend, no controllers), at a tempo of the user's choice and optionally
// snapped to a grid. Building cannot fail; settings out of range are refused by ParseTempo and
// ParseGrid before they get here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "midi/ScoreNotes.h"

namespace cantalo::score {

constexpr int kTicksPerQuarter = 480;
constexpr double kDefaultTempo = 120.0; // quarter notes a minute
constexpr double kLowestTempo = 20.0;
constexpr double kHighestTempo = 400.0;

struct ScoreFileSettings
{
    double tempo = kDefaultTempo;
    int gridTicks = 0; // 0: times as played; else starts and ends snapped to this grid
    int channel = 0;   // 0..15
    int program = 30;  // General MIDI program 0..127
    int octave = 0;    // transposition in octaves; notes moved outside 0..127 are left out
    std::string trackName;
};

// The whole file.
std::vector<std::uint8_t> BuildScoreFile(std::span<const ScoreNote> notes,
                                         const ScoreFileSettings& settings);

// The notes in ticks as BuildScoreFile writes them (after transposition and snapping).
struct TickNote
{
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    int note = 0;
    int velocity = 0;
};
std::vector<TickNote> ToTicks(std::span<const ScoreNote> notes, const ScoreFileSettings& settings);

// "120" or "92.5": a tempo in quarter notes a minute, kLowestTempo..kHighestTempo.
std::optional<double> ParseTempo(const std::string& text);
// "1/16": the grid as a note value 1/N, N = 1, 2, 3, 4, 6, 8, 12, 16, 24, 32 or 64 (the
// triplet values included); the grid's length in ticks.
std::optional<int> ParseGrid(const std::string& text);

} // namespace cantalo::score
