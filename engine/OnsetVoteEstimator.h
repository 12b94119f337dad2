#pragma once
// Method 1: no pitch while the sound rises sharply (an attack); each of the first frames after an
// attack estimated in full and remembered; then a vote fixes the pitch, which is tracked from
// there until the next attack. Unconvincing candidates are decided by the harmonic consistency
// checks. Returns 0 for no pitch.

#include <array>
#include <vector>

#include "engine/CandidateScoring.h"
#include "engine/PitchBlocks.h"
#include "engine/PitchEstimator.h"

namespace cantalo {

class OnsetVoteEstimator : public PitchEstimator
{
public:
    static constexpr int kSettlingFrames = 11;

    OnsetVoteEstimator();
    // EstimatePitchOnsetVote.
    double Estimate(const PitchInput& in) override;

    // The pitch (bins) near a known reference, from the peak at `peak` of D.
    double TrackPitch(double reference, int peak, const double* d, const double* inputBlocks);

    double LastResult() const { return lastResult_; }
    bool PitchDecided() const { return pitchDecided_; }
    double AttackPeak() const { return attackPeak_; }
    // Results remembered at the start of frames 1 .. 11 after an attack.
    const std::array<double, kSettlingFrames + 1>& ResultHistory() const { return resultHistory_; }
    // The vote over resultHistory[1 .. frames]: the index whose note has most others within six
    // semitones; of equal counts the later wins.
    static int Vote(const std::array<double, kSettlingFrames + 1>& history, int frames);

protected:
    explicit OnsetVoteEstimator(int method);

    // Step 2's lower bound.
    virtual bool BelowLowBin(int peak, double lowBin) const;
    // Step 6's tracking.
    virtual double Track(double reference, int peak, const PitchInput& in);
    // Step 7: the full estimate of this frame in bins, or 0.
    virtual double FullEstimate(int peak, double dmax, const PitchInput& in);

    // Step 7's divisor: bestK when it scored well or lies near the last result, else the one the
    // harmonic consistency checks choose (only they need the mean of D).
    int Divisor(const pitch::CandidateScores& candidates, double dmax, const PitchInput& in) const;

    const double* D() const { return d_.data(); }
    void SetLastResult(double bins) { lastResult_ = bins; }
    std::vector<double>& Correlation() { return correlation_; }

private:
    double NoPitch();

    int method_;
    // Kept for as long as the estimator lives.
    pitch::NoiseFloor floor_;
    double lastResult_ = 0.0; // bins
    double attackPeak_ = 0.0;
    bool pitchDecided_ = false;
    std::array<double, kSettlingFrames + 1> resultHistory_{}; // [1 .. 11]

    // Working arrays of one call.
    std::vector<double> sorted_;
    std::vector<double> d_;
    std::vector<double> correlation_;
};

} // namespace cantalo
