#include "engine/SingleFrameEstimator.h"

#include <algorithm>
#include <cmath>

namespace cantalo {

namespace {

using namespace pitch;

struct PitchCandidate
{
    double center = 0.0;
    double lo = 0.0;
    double hi = 0.0;
    double score = 0.0;
};

constexpr double kLowHarmonicBin = 12.25; // at or below: too low to judge, counts as a match
constexpr int kScoredHarmonics = 8;
constexpr int kMaxDivisor = 15;

double Trunc(double x)
{
    return std::trunc(x);
}

// Scores candidate (peak + 0.5) / k by how well the first eight harmonics of its fundamental
// show up in D. `best` is the best candidate so far (of larger k).
void ScoreCandidate(PitchCandidate& c, const double* d, double dmax, const PitchCandidate& best)
{
    const double hw = c.center / 2.0;
    double oddSum = 0.0;
    double evenSum = 0.0;
    int oddCount = 0;
    int evenCount = 0;
    int stoppedAt = 0;
    for (int h = 1; h <= kScoredHarmonics; ++h) {
        const double w = 30.0 - h;
        const double hc = h * c.center;
        if (hc > 1020.0) {
            stoppedAt = h;
            break;
        }
        const LocalPeakResult lp = LocalPeak(d, kBins, hc - 0.5, hw);
        double value = 0.0;
        if (lp.index < 0.0) {
            value = hc <= kLowHarmonicBin ? 1.5 : -1.5;
            c.score += (w / 30.0) * value;
            continue;
        }
        const double val = lp.value;
        const double idx = lp.index;
        const int cb = static_cast<int>(std::ceil(hc)) - 1;
        const double dv = d[cb];

        // A prominent peak where the best lower candidate would put a harmonic, between
        // harmonics h - 1 and h of this one, counts against this one.
        if (c.center > 7.3500000000000005 && best.center > 0.0 && best.score > 4.0) {
            const int r = static_cast<int>(std::floor(c.center / best.center + 0.5));
            for (int j = 1; j <= r - 1; ++j) {
                const LocalPeakResult between = LocalPeak(
                    d, kBins, (static_cast<double>(j) / r + h - 1) * c.center - 0.5, hw / r);
                if (between.index + 1.0 > kLowHarmonicBin &&
                    IsProminent(d, kBins, between.index, std::ceil(h * c.center) - between.index)) {
                    c.score += (w / 30.0) * (-between.value / val);
                }
            }
        }

        const int t = static_cast<int>(Trunc(idx));
        const int l1 = static_cast<int>(Trunc(std::floor(h * c.lo - 0.5)));
        const int u1 = static_cast<int>(Trunc(std::ceil(h * c.hi - 0.5)));
        const int l0 = static_cast<int>(Trunc(std::floor(h * c.lo)));
        const int c0 = static_cast<int>(Trunc(std::ceil(h * c.lo)));
        const int u0 = static_cast<int>(Trunc(std::ceil(h * c.hi)));
        const bool low = hc <= kLowHarmonicBin;
        if (l1 <= t && t <= u1) {
            value = low ? 1.5 : val / dmax + (IsProminent(d, kBins, idx, hw) ? 0.5 : 0.0);
            // A match narrows the interval the fundamental lies in.
            const double nlo = (idx - 1.5) / h;
            const double nhi = (idx + 1.5) / h;
            if (nlo > c.lo)
                c.lo = nlo;
            if (nhi < c.hi)
                c.hi = nhi;
            c.center = (c.lo + c.hi) / 2.0;
            if (h % 2 == 1) {
                oddSum += val;
                ++oddCount;
            } else {
                evenSum += val;
                ++evenCount;
            }
        } else if (t == l0 - 2 || t == u0) {
            value = low ? 1.5 : 0.8 * val / dmax;
        } else if (c.center > 7.5 && (t == c0 - 3 || t == u0 + 1)) {
            value = low ? 1.5 : 0.5 * val / dmax;
        } else {
            value = low ? 1.5 : 0.2 * dv / dmax - std::abs(Trunc(idx - cb)) / hw;
        }
        c.score += (w / 30.0) * value;
    }

    // Harmonics beyond the spectrum count at the average of those scored.
    if (stoppedAt > 0 && stoppedAt < kScoredHarmonics) {
        double a = c.score / stoppedAt;
        if (a < 0.0)
            a = 0.0;
        for (int t = stoppedAt + 1; t <= kScoredHarmonics; ++t)
            c.score += ((30.0 - t) / 30.0) * a;
    }
    // Odd harmonics far weaker than even ones: the true fundamental is likely twice as high.
    if (oddCount > 0 && evenCount > 0 && oddSum / oddCount < evenSum / evenCount - 2.0)
        c.score -= 1.0;
}

} // namespace

SingleFrameEstimator::SingleFrameEstimator()
    : sorted_(kBins), d_(kBins), correlation_(kInputSamples)
{}

double SingleFrameEstimator::NoPitch()
{
    previousResult_ = 0.0;
    return 0.0;
}

double SingleFrameEstimator::Estimate(const PitchInput& in)
{
    // 1. Floor-relative spectrum and its strong peak.
    const double floor = UpdateNoiseFloor(in.spectrum, floor_, sorted_);
    double* d = d_.data();
    FloorRelative(in.spectrum, floor, d);
    const StrongPeak strong = FindStrongPeak(d, in.lowBin, in.highBin);
    const int peak = strong.peak;
    const double dmax = strong.dmax;

    // 2. Nothing stands out, or the peak is out of reach.
    if (dmax < 6.0 || peak < in.lowBin || peak > 1000)
        return NoPitch();

    // 3. Lock onto the peak through its harmonics.
    const HarmonicLock lock = LockHarmonics(d, peak);

    // 4. Is the peak the k-th harmonic of a lower fundamental?
    PitchCandidate best{peak + 0.5, 0.0, 0.0, 0.0};
    int bestK = 1;
    for (int k = kMaxDivisor; k >= 1; --k) {
        PitchCandidate c{(peak + 0.5) / k, (peak - 1.0) / k, (peak + 2.0) / k, 0.0};
        if (c.center < 4.9 || c.center < in.lowBin || c.center > in.highBin)
            continue;
        ScoreCandidate(c, d, dmax, best);
        if (c.score > best.score) {
            best = c;
            bestK = k;
        }
    }

    // 5. Trust the divisor when it scored well or stays near the last result.
    const double near = 0.8408964152537145; // 2^-0.25
    const double far = 1.189207115002721;   // 2^0.25
    int divisor = 1;
    if (best.score >= 7.0 ||
        (previousResult_ * near < best.center && best.center < previousResult_ * far))
        divisor = bestK;

    // 6., 7. Refine the locked harmonic and derive the fundamental.
    const double q = std::clamp(RefinePeak(d, lock.lockIndex), lock.lockLow, lock.lockHigh);
    const double f1 = q / lock.lockHarmonic;
    double g = f1 / divisor;
    if (g < in.lowBin || g > in.highBin)
        return NoPitch();

    // 8. Low pitches gain from the finer resolution of the 44100 Hz periods.
    if (q < 200.0 || g < 20.0 || f1 < 35.0)
        g = RefineByAutocorrelation(g, in.inputBlocks, correlation_);

    previousResult_ = g;
    return g * kBinHz;
}

} // namespace cantalo
