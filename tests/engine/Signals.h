#pragma once
// Generated test sound: phase-continuous tones with chosen harmonics, glides and silence, as
// 16-bit blocks of 2048 samples at 44100 Hz.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace cantalo::test {

constexpr int kRate = 44100;
constexpr int kBlock = 2048;

inline double NoteFrequency(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

class ToneGenerator
{
public:
    // Relative amplitudes of harmonics 1, 2, ...; {1} is a pure sine.
    explicit ToneGenerator(std::vector<double> harmonics = {1.0}) : harmonics_(std::move(harmonics))
    {}

    void SetHarmonics(std::vector<double> harmonics) { harmonics_ = std::move(harmonics); }

    // One block whose frequency moves linearly from `from` to `to` Hz; peak amplitude about
    // `amplitude` of full scale.
    std::vector<short> Block(double from, double to, double amplitude)
    {
        double norm = 0.0;
        for (double a : harmonics_)
            norm += std::abs(a);
        std::vector<short> out(kBlock);
        for (int n = 0; n < kBlock; ++n) {
            const double f = from + (to - from) * n / kBlock;
            phase_ += 2.0 * std::numbers::pi * f / kRate;
            double x = 0.0;
            for (std::size_t h = 0; h < harmonics_.size(); ++h)
                x += harmonics_[h] * std::sin((h + 1) * phase_);
            const double s = std::clamp(amplitude * x / norm, -1.0, 1.0);
            out[n] = static_cast<short>(std::lround(s * 32767.0));
        }
        phase_ = std::fmod(phase_, 2.0 * std::numbers::pi);
        return out;
    }

    std::vector<short> Block(double frequency, double amplitude)
    {
        return Block(frequency, frequency, amplitude);
    }

private:
    std::vector<double> harmonics_;
    double phase_ = 0.0;
};

inline std::vector<short> Silence()
{
    return std::vector<short>(kBlock, 0);
}

// Amplitude of full scale that gives level L: 20 ln(amplitude) = L for a symmetric wave.
inline double AmplitudeForLevel(double level)
{
    return std::exp(level / 20.0);
}

} // namespace cantalo::test
