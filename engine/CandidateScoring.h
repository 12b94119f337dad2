#pragma once
// Is a spectral peak the k-th harmonic of a lower fundamental? Scores the candidates
// k = 15 .. 1 by how well the first eight harmonics of each show up in the floor-relative
// spectrum D. Harmonics may be stretched (stiff strings): partial h of fundamental f lies at
// S(h) * f with S(h) = h (1 + beta h^2).

#include <array>

namespace cantalo::pitch {

struct PitchCandidate
{
    double center = 0.0; // the fundamental's bin position
    double lo = 0.0;     // interval it is known to lie in
    double hi = 0.0;
    double score = 0.0;
};

struct HarmonicModel
{
    double beta = 0.0;
    double loOffset = -1.0;  // candidate interval (peak + loOffset) / S(k) ..
    double hiOffset = 2.0;   // .. (peak + hiOffset) / S(k)
    double peakOffset = 0.5; // local peaks are searched at S(h) * center - peakOffset
    double narrowLow = 1.5;  // a match narrows the interval to (idx - narrowLow) / S(h) ..
    double narrowHigh = 1.5; // .. (idx + narrowHigh) / S(h)

    double S(int n) const { return n * (1.0 + beta * n * n); }
};

// Exact harmonics, as the single-frame and onset-vote estimators see them.
constexpr HarmonicModel kExactHarmonics{};
// Stretched partials with the given beta.
constexpr HarmonicModel StretchedHarmonics(double beta)
{
    return {beta, -0.5, 1.5, 1.0, 0.5, 1.5};
}

constexpr int kMaxDivisor = 15;

struct CandidateScores
{
    PitchCandidate best;                          // starts as {peak + 0.5, score 0}
    int bestK = 1;                                // on equal scores the larger k stays
    std::array<double, kMaxDivisor + 1> scores{}; // by k; 0 for skipped candidates
};

constexpr double kConvincingScore = 7.0;
// The best candidate is trusted as it stands when it scored at least minScore or lies within
// three semitones of the last result (bins; 0 for none).
bool IsConvincing(const PitchCandidate& best, double lastResult,
                  double minScore = kConvincingScore);

CandidateScores ScoreCandidates(const double* d, int peak, double dmax, double lowBin,
                                double highBin, const HarmonicModel& model);

} // namespace cantalo::pitch
