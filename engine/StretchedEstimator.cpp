/*
 * Turns a spectral peak into a pitch by dividing its refined position by the stretched partial
 * number h (1 + beta h^2). Given a reference pitch, the partial number is counted from it;
 * otherwise the scored candidates choose it. On both paths a pitch below 35 bins is refined again
 * by autocorrelation.
 */
#include "engine/StretchedEstimator.h"

#include <algorithm>
#include <cmath>

namespace cantalo {

using namespace pitch;

StretchedEstimator::StretchedEstimator() : OnsetVoteEstimator(2) {}

bool StretchedEstimator::BelowLowBin(int peak, double lowBin) const
{
    // The peak is compared as a double, so with a lowBin of 10.4 peak 10 is below and peak 11 is
    // not.
    return peak < lowBin;
}

double StretchedEstimator::Track(double reference, int peak, const PitchInput& in)
{
    return TrackPitchStretched(reference, peak, D(), in.inputBlocks, in.methodParam);
}

double StretchedEstimator::TrackPitchStretched(double reference, int peak, const double* d,
                                               const double* inputBlocks, double beta)
{
    // Peak 40 over reference 10 gives floor(4.55) = 4. A peak far below the reference would give 0
    // and a division by zero, so 1 is the least.
    const long long n =
        std::max(1LL, static_cast<long long>(std::floor((peak + 0.5) / reference + 0.5)));
    const double nt = static_cast<double>(n);
    const double q = RefinePeak(d, peak);
    double g = q / (nt * (1.0 + beta * nt * nt));
    if (g < 35.0)
        g = RefineByAutocorrelation(g, inputBlocks, Correlation());
    return g;
}

double StretchedEstimator::FullEstimate(int peak, double dmax, const PitchInput& in)
{
    // No harmonic lock: the stretched model places the partials, the peak itself is refined.
    const double beta = in.methodParam;
    const CandidateScores candidates =
        ScoreCandidates(D(), peak, dmax, in.lowBin, in.highBin, StretchedHarmonics(beta));
    const int divisor = Divisor(candidates, dmax, in);
    const double dt = std::trunc(static_cast<double>(divisor));
    const double q = RefinePeak(D(), peak);
    double g = q / (divisor * (1.0 + beta * dt * dt));
    // Both limits are themselves allowed. A rejected pitch also clears the last result.
    if (g < in.lowBin || g > in.highBin) {
        SetLastResult(0.0);
        return 0.0;
    }
    if (g < 35.0)
        g = RefineByAutocorrelation(g, in.inputBlocks, Correlation());
    SetLastResult(g);
    return g;
}

} // namespace cantalo
