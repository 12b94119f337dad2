#pragma once
// Method 2: the onset-vote estimator for sounds whose partials lie above the exact multiples of
// the fundamental, as with stiff strings: partial h of fundamental f at S(h) * f with
// S(h) = h (1 + beta h^2), beta the engine's method parameter. Its state is its own; only the
// attack state is shared with method 1.

#include "engine/OnsetVoteEstimator.h"

namespace cantalo {

class StretchedEstimator : public OnsetVoteEstimator
{
public:
    StretchedEstimator();

    // TrackPitchStretched: the pitch (bins) near a known reference; the partial number is
    // counted without the stretch, the division by it uses it.
    double TrackPitchStretched(double reference, int peak, const double* d,
                               const double* inputBlocks, double beta);

protected:
    bool BelowLowBin(int peak, double lowBin) const override;
    double Track(double reference, int peak, const PitchInput& in) override;
    double FullEstimate(int peak, double dmax, const PitchInput& in) override;
};

} // namespace cantalo
