/*
 * Stateless rules that turn a pitch and a spectrum into note numbers, bend values and thresholds.
 * A frequency goes through FractionalNote first, and NoteNumber and BendValue work on that result.
 * Rnd maps values that are not finite to 0, so a frequency of 0 ends as note 0 with a centred
 * bend.
 */
#include "engine/NoteDecision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Dsp.h"

namespace cantalo {

namespace notes {

namespace {
constexpr double kHzToBin = 0.18575963718820862; // 2048 / 11025
constexpr int kBins = 1024;
} // namespace

double FractionalNote(double frequency)
{
    if (frequency == 0.0)
        return -std::numeric_limits<double>::infinity();
    return 12.0 * std::log(frequency * 0.03636363636363636) / std::log(2.0) + 21.0;
}

long long Rnd(double x)
{
    if (!std::isfinite(x))
        return 0;
    return static_cast<long long>(std::floor(x + 0.5));
}

int NoteNumber(double n)
{
    const long long note = Rnd(n);
    return note >= 1 && note <= 127 ? static_cast<int>(note) : 0;
}

double ResolvePitchJump(double previousFrequency, double frequency, const double* rawSpectrum,
                        double lowBin)
{
    if (frequency == 0.0)
        return 0.0;
    const int low = static_cast<int>(lowBin);
    int at = 0;
    dsp::MaxExt(rawSpectrum + low, kBins - low, &at);
    const double p = low + at + 0.5;
    // A previous frequency of 0 gives an infinite quotient, which Rnd makes 0, so the new one
    // stands. Going from 110 Hz (bin 20.4) to 440 Hz (bin 81.7) with the peak at 20.5, this rounds
    // to 1 and the next test to 0: 110 Hz is kept.
    if (Rnd(p / (previousFrequency * kHzToBin)) == 0)
        return frequency;
    if (Rnd(p / (frequency * kHzToBin)) == 0)
        return previousFrequency;
    return frequency;
}

int BendValue(double n, int note, int bendRange)
{
    const long long b = Rnd((n - note) * 8192.0 / bendRange);
    return static_cast<int>(std::clamp(8192 + b, 0LL, 16383LL));
}

int OnsetStep(int onsetControl)
{
    return static_cast<int>((26 - onsetControl) * 0.42307692307692313 + 1.0);
}

int EstimateBrightness(double frequency, const double* s)
{
    if (frequency < 26.0)
        return 64;
    const double t = dsp::Mean(s, kBins) + 1.5;
    const double fb = frequency * 0.046439909297052155; // the bin of f at 44100 Hz
    int misses = 0;
    double h = 2.0;
    while (std::floor(h * fb) < kBins) {
        const int start = static_cast<int>(std::floor(h * fb) - fb / 2.0);
        const int length = std::min(static_cast<int>(fb), kBins - 1 - start);
        int at = 0;
        // Misses add up even when found harmonics lie between them. At 440 Hz with harmonics 10 to
        // 12 missing, the loop stops at h = 12 with 3 misses, and floor(10 * 20.43) / 8 gives 25.
        if (dsp::MaxExt(s + start, length, &at) < t && ++misses > 2)
            break;
        h += 1.0;
    }
    const double reach = std::floor((h - misses + 1.0) * fb) * 0.125;
    return std::min(static_cast<int>(reach), 127);
}

} // namespace notes

} // namespace cantalo
