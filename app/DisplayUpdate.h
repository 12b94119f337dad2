#pragma once
// What the panel hands its displays: the columns of the input's envelope that one report adds
// (worked out on the converter's thread, so that no report's envelope is lost when the window
// falls behind), and the newest report's values with the lamps' states, once per application of
// the reports that arrived.

#include <array>
#include <cstdint>

#include "app/Preset.h"
#include "engine/NoteEvent.h"

namespace cantalo {

// The (largest, smallest) sample of each 256 samples of a block, in order.
struct ScopeColumns
{
    static constexpr int kSamplesPerColumn = 256;
    static constexpr int kMaxColumns = 8; // a whole 2048-sample block

    int count = 0;
    std::array<double, kMaxColumns> maxima{};
    std::array<double, kMaxColumns> minima{};

    // The columns of the first min(count, 2048) samples; a last part of under 256 samples makes
    // a column of its own. A sample that is not a number counts as silence.
    static ScopeColumns FromWaveform(const double* samples, int count);
};

struct DisplayUpdate
{
    // The report whose arrays the scope draws (waveform and spectrum), or null before the run's
    // first one.
    const NoteEvent* arrays = nullptr;
    DisplayMode displayMode = DisplayMode::kEnvelope;
    int zoomSetting = 0;  // 0 automatic, else the scale
    int note = 0;         // the note as played, after the octave's transposition; 0 none
    double frequency = 0; // what the converter heard
    double level = 0;
    std::uint8_t bendMsb = 64;
    std::uint8_t volume = 0;
    std::uint8_t brightness = 64;
    bool bendLamp = false;
    bool volumeLamp = false;
    bool brightnessLamp = false;
    bool onsetLamp = false;

    // The lamps from the effects that are on and the values above: the bend lamp needs a note
    // (`bendLsb` 128 is none) bent off its centre, the volume lamp a sound, the brightness lamp a
    // change of tone; the onset lamp an attack in this report.
    void SetLamps(bool pitchBendEffect, bool volumeEffect, bool brightnessEffect,
                  std::uint8_t bendLsb, std::uint8_t onset);
};

} // namespace cantalo
