#pragma once
// The per-block result of the converter: what was heard in one 2048-sample block.
// The arrays behind the pointers belong to the signal analyzer's history and stay unchanged
// until it has processed 16 more blocks.

#include <cstdint>

namespace cantalo {

struct NoteEvent
{
    // 0 no new attack, 1 attack of a new note, 2 a pitch step that may count as an attack.
    std::uint8_t kind = 0;
    std::uint8_t note = 0;   // MIDI note number, 0 = no note
    std::uint8_t volume = 0; // loudness 0..127, 0 = silent
    std::uint8_t bendLsb = 0;
    std::uint8_t bendMsb = 0;
    std::uint8_t brightness = 64;     // 0..127, 64 neutral
    double frequency = 0.0;           // estimated fundamental in Hz, 0 = no pitch
    double level = 0.0;               // level of the block at 11025 Hz
    const double* spectrum = nullptr; // noise-reduced log spectrum, 11025 Hz unit (rawSpectrum
                                      // itself when no noise reduction ran)
    const double* waveform = nullptr; // the block's 2048 input samples, scaled to +-1
    int spectrumCount = 0;
    int waveformCount = 0;
    int frameCount = 0;                  // blocks the analyzer has processed
    const double* rawSpectrum = nullptr; // log spectrum before noise reduction
};

} // namespace cantalo
