#pragma once
// A short sung-like melody for the plugin's tests: harmonic tones with soft attacks and
// releases and short rests between them, at any sample rate, as samples of -1..1. Header only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace cantalo::test {

struct MelodyNote
{
    int note;       // MIDI note number; 0 is a rest
    double seconds; // how long it lasts, its release included
    // Below 1: a swell from this gain at the start up to 1 in the middle and back down to it at
    // the end, even in decibels.
    double low = 1.0;
    double noise = 0.0; // white noise added, as a part of the peak
};

inline std::vector<MelodyNote> TestMelody()
{
    return {{0, 0.5},  {60, 0.6}, {0, 0.25}, {64, 0.6}, {0, 0.25}, {67, 0.6}, {0, 0.25},
            {72, 0.8}, {0, 0.3},  {69, 0.5}, {0, 0.25}, {65, 0.6}, {0, 0.6}};
}

// The melody, then notes that show the level and onset settings at work: a swell from far
// below the onset level, the same note twice with a short dip between, steps of three
// semitones without a rest, a note in noise.
inline std::vector<MelodyNote> ExpressiveMelody()
{
    std::vector<MelodyNote> melody = TestMelody();
    const std::vector<MelodyNote> more = {
        {62, 2.0, 0.003}, {0, 0.3},  {64, 0.5}, {64, 0.5},           {0, 0.3}, {60, 0.5},
        {63, 0.5},        {60, 0.5}, {0, 0.3},  {67, 1.0, 1.0, 0.4}, {0, 0.5}};
    melody.insert(melody.end(), more.begin(), more.end());
    return melody;
}

inline std::vector<float> RenderMelody(const std::vector<MelodyNote>& melody, unsigned rate,
                                       double peak = 0.5)
{
    constexpr double kHarmonics[] = {1.0, 0.5, 0.3, 0.15};
    constexpr double kRamp = 0.01; // seconds of attack and release
    std::vector<float> out;
    std::uint64_t noise = 1;
    for (const MelodyNote& m : melody) {
        const auto frames = static_cast<std::size_t>(std::lround(m.seconds * rate));
        const double f = 440.0 * std::pow(2.0, (m.note - 69) / 12.0);
        for (std::size_t n = 0; n < frames; ++n) {
            if (m.note == 0) {
                out.push_back(0.0f);
                continue;
            }
            const double t = static_cast<double>(n) / rate;
            const double fromMiddle = std::abs(2.0 * t / m.seconds - 1.0);
            const double envelope =
                std::min({1.0, t / kRamp, (m.seconds - t) / kRamp}) * std::pow(m.low, fromMiddle);
            double x = 0.0;
            for (std::size_t h = 0; h < std::size(kHarmonics); ++h)
                x += kHarmonics[h] * std::sin(2.0 * std::numbers::pi * f * (h + 1) * t);
            noise = noise * 6364136223846793005ULL + 1442695040888963407ULL;
            const double white = static_cast<double>(noise >> 11) / (1ULL << 53) * 2.0 - 1.0;
            out.push_back(static_cast<float>(peak * (envelope * x / 1.95 + m.noise * white)));
        }
    }
    return out;
}

// The melody as 16-bit samples, rounded as the live input rounds them.
inline std::vector<short> ToShorts(const std::vector<float>& samples)
{
    std::vector<short> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<short>(std::clamp(std::lrint(samples[i] * 32768.0f), -32768L, 32767L));
    return out;
}

} // namespace cantalo::test
