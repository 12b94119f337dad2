#pragma once
// Method 0: the pitch of one block from its own spectrum. The strongest peak is locked onto
// through its harmonics, tested as the k-th harmonic of a lower fundamental (k = 1..15), refined
// by a spline and, for low pitches, by autocorrelation. Returns 0 for no pitch. The noise-robust
// mode accepts weaker peaks (noise lifts the floor they are measured from) and trusts a lower
// score.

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

    SingleFrameEstimator();
    double Estimate(const PitchInput& in) override;

    // Bin position of the last result, 0 after no pitch.
    double PreviousResult() const { return previousResult_; }

private:
    double NoPitch();

    // Kept for as long as the estimator lives; starting or stopping conversion keeps them.
    pitch::NoiseFloor floor_;
    double previousResult_ = 0.0;

    // Working arrays of one call, kept so that no call allocates.
    std::vector<double> sorted_;
    std::vector<double> d_;
    std::vector<double> correlation_;
};

} // namespace cantalo
