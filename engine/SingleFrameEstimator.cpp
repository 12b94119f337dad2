#include "engine/SingleFrameEstimator.h"

#include <algorithm>
#include <cmath>

#include "engine/CandidateScoring.h"

namespace cantalo {

using namespace pitch;

SingleFrameEstimator::SingleFrameEstimator()
    : sorted_(kBins), d_(kBins), correlation_(kInputSamples)
{}

double SingleFrameEstimator::NoPitch(bool loud)
{
    // The carried pitch is no result of this block: the next one is judged as after silence.
    const double carried = loud ? loudResult_ : 0.0;
    carriedOver_ = carried != 0.0;
    loudResult_ = 0.0;
    previousResult_ = 0.0;
    return carried * kBinHz;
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

    // 2. Nothing stands out, or the peak is out of reach. The noise-robust mode lowers the gate
    // where the floor shows noise and the peak is not fading.
    double gate = kPeakGate;
    bool relaxed = false;
    bool carryOnly = false;
    bool loud = false;
    carriedOver_ = false;
    if (in.noiseRobust) {
        const double evidence = floor - in.level / 20.0;
        const double recent = *std::max_element(recentPeaks_.begin(), recentPeaks_.end());
        recentPeaks_[nextPeak_] = dmax;
        nextPeak_ = (nextPeak_ + 1) % kFadeBlocks;
        loud = evidence > kLoudNoiseEvidence;
        if (evidence > kNoiseEvidence && dmax >= recent - kFadeDrop) {
            relaxed = true;
            gate = kRobustPeakGate;
            if (loud && previousResult_ != 0.0) {
                gate = kLoudNoisePeakGate;
                carryOnly = dmax < kRobustPeakGate;
            }
        }
    }
    if (dmax < gate || peak < in.lowBin || peak > 1000)
        return NoPitch(loud);

    // 3. Lock onto the peak through its harmonics.
    const HarmonicLock lock = LockHarmonics(d, peak);

    // 4. Is the peak the k-th harmonic of a lower fundamental?
    const CandidateScores candidates =
        ScoreCandidates(d, peak, dmax, in.lowBin, in.highBin, kExactHarmonics);

    // 5. Trust the divisor when it scored well or stays near the last result.
    const double minScore = !relaxed ? kConvincingScore
                            : loud   ? kLoudNoiseConvincingScore
                                     : kRobustConvincingScore;
    const int divisor =
        IsConvincing(candidates.best, previousResult_, minScore) ? candidates.bestK : 1;

    // 6. - 8. Refine the locked harmonic and derive the fundamental.
    const double g =
        PitchFromLock(d, lock, divisor, in.lowBin, in.highBin, in.inputBlocks, correlation_);
    if (g == 0.0)
        return NoPitch(loud);
    if (carryOnly && std::abs(std::log2(g / previousResult_)) > 1.0 / 12.0)
        return NoPitch(loud);

    previousResult_ = g;
    loudResult_ = loud ? g : 0.0;
    return g * kBinHz;
}

} // namespace cantalo
