#pragma once
// Method 0: the pitch of one block from its own spectrum. The strongest peak is locked onto
// through its harmonics, tested as the k-th harmonic of a lower fundamental (k = 1..15), refined
// by a spline and, for low pitches, by autocorrelation. Returns 0 for no pitch. The noise-robust
// mode accepts weaker peaks (noise lifts the floor they are measured from) and trusts a lower
// score, but only where the spectrum's floor shows noise: the floor of a clean sound, its
// release included, lies far below the block's level. In loud broadband noise a still weaker
// peak carries on the pitch of the block before; a peak fading from the sound of the last blocks
// is held to the full gate, so that a release does not sound on. A note sounding in loud noise
// whose pitch drops into the noise keeps that pitch for one block: its end is buried there.

#include <array>
#include <vector>

#include "engine/PitchBlocks.h"
#include "engine/PitchEstimator.h"

namespace cantalo {

class SingleFrameEstimator : public PitchEstimator
{
public:
    // The least height of the strongest peak over the floor (natural-log units) that has a
    // pitch. Pure white noise peaks about 2.6 over its floor whatever its level; the strongest
    // harmonic of a tone 10 dB above the noise sits near 5.6.
    static constexpr double kPeakGate = 6.0;
    static constexpr double kRobustPeakGate = 4.5;
    static constexpr double kRobustConvincingScore = 5.0;

    // Noise evidence: the floor of the spectrum less the logarithm of the block's half
    // peak-to-peak amplitude. The weak peaks of clean sound, in its release tails, mostly lie
    // below -2.7, those of a voice 10 dB above white noise near -0.8, and near -2.2 once noise
    // reduction has taken the noise's power out. Only above kNoiseEvidence are the gate and the
    // score relaxed.
    static constexpr double kNoiseEvidence = -2.6;
    // Loud broadband noise: a peak from this gate up carries on the last block's pitch (within a
    // semitone). White noise alone peaks at most about 3.1 over its floor.
    static constexpr double kLoudNoiseEvidence = -1.5;
    static constexpr double kLoudNoisePeakGate = 3.6;
    // There the noise also covers the weak harmonics a candidate is scored on (a clarinet's
    // even ones), so a harmonic's divisor is trusted from this score.
    static constexpr double kLoudNoiseConvincingScore = 4.0;
    // A peak that lies more than kFadeDrop below the strongest of the last kFadeBlocks blocks
    // is fading: it gets no relaxed gate.
    static constexpr double kFadeDrop = 2.5;
    static constexpr int kFadeBlocks = 8;

    SingleFrameEstimator();
    double Estimate(const PitchInput& in) override;
    bool CarriedOver() const override { return carriedOver_; }

    // Bin position of the last result, 0 after no pitch.
    double PreviousResult() const { return previousResult_; }

private:
    // No pitch of the block's own: 0, or the pitch of the block before carried over (Hz).
    double NoPitch(bool loud);

    // Kept for as long as the estimator lives; starting or stopping conversion keeps them.
    pitch::NoiseFloor floor_;
    double previousResult_ = 0.0;
    std::array<double, kFadeBlocks> recentPeaks_{}; // the strong peaks of the last blocks
    int nextPeak_ = 0;
    double loudResult_ = 0.0; // the last result when that block had loud noise, else 0
    bool carriedOver_ = false;

    // Working arrays of one call, kept so that no call allocates.
    std::vector<double> sorted_;
    std::vector<double> d_;
    std::vector<double> correlation_;
};

} // namespace cantalo
