/*
 * Finds which fundamental best explains a spectral peak by dividing the peak's position by one
 * harmonic number after another. ScoreCandidates builds a candidate per divisor and passes it,
 * with the best so far, to ScoreCandidate, which adds up weighted evidence and tightens the
 * candidate's interval in place. IsConvincing judges a winner separately. Nothing is kept between
 * calls.
 */
#include "engine/CandidateScoring.h"

#include <cmath>

#include "engine/PitchBlocks.h"

namespace cantalo::pitch {

namespace {

constexpr double kLowHarmonicBin = 12.25; // at or below: too low to judge, counts as a match
constexpr int kScoredHarmonics = 8;

int TruncInt(double x)
{
    return static_cast<int>(std::trunc(x));
}

void ScoreCandidate(PitchCandidate& c, const double* d, double dmax, const PitchCandidate& best,
                    const HarmonicModel& model)
{
    // Taken once from the starting center, so the search width holds while matches move the
    // center.
    const double hw = c.center / 2.0;
    double oddSum = 0.0;
    double evenSum = 0.0;
    int oddCount = 0;
    int evenCount = 0;
    int stoppedAt = 0;
    for (int h = 1; h <= kScoredHarmonics; ++h) {
        const double w = 30.0 - h;
        const double sh = model.S(h);
        const double hc = sh * c.center;
        if (hc > 1020.0) {
            stoppedAt = h;
            break;
        }
        const LocalPeakResult lp = LocalPeak(d, kBins, hc - model.peakOffset, hw);
        if (lp.index < 0.0) {
            c.score += (w / 30.0) * (hc <= kLowHarmonicBin ? 1.5 : -1.5);
            continue;
        }
        const double val = lp.value;
        const double idx = lp.index;
        const int cb = static_cast<int>(std::ceil(hc)) - 1;
        const double dv = d[cb];

        // A prominent peak where the best lower candidate would put a harmonic, between
        // harmonics h - 1 and h of this one, counts against this one.
        if (c.center > 7.3500000000000005 && best.center > 0.0 && best.score > 4.0) {
            // With center 60 and best.center 20, r is 3, so for h = 1 and a peakOffset of 0.5 the
            // places searched are 19.5 and 39.5. When r is 1 the loop does not run.
            const int r = static_cast<int>(std::floor(c.center / best.center + 0.5));
            for (int j = 1; j <= r - 1; ++j) {
                const double at =
                    (static_cast<double>(j) / r + h - 1) * c.center - model.peakOffset;
                const LocalPeakResult between = LocalPeak(d, kBins, at, hw / r);
                if (between.index + 1.0 > kLowHarmonicBin &&
                    IsProminent(d, kBins, between.index, std::ceil(sh * c.center) - between.index))
                    c.score += (w / 30.0) * (-between.value / val);
            }
        }

        // With exact harmonics, h = 1 and an interval of 39 to 42, a peak in bins 38 to 42
        // matches, 37 is a near miss, and 36 or 43 a farther one.
        const int t = TruncInt(idx);
        const int l1 = TruncInt(std::floor(sh * c.lo - 0.5));
        const int u1 = TruncInt(std::ceil(sh * c.hi - 0.5));
        const int l0 = TruncInt(std::floor(sh * c.lo));
        const int c0 = TruncInt(std::ceil(sh * c.lo));
        const int u0 = TruncInt(std::ceil(sh * c.hi));
        const bool low = hc <= kLowHarmonicBin;
        double value = 0.0;
        if (l1 <= t && t <= u1) {
            value = low ? 1.5 : val / dmax + (IsProminent(d, kBins, idx, hw) ? 0.5 : 0.0);
            // A match narrows the interval the fundamental lies in.
            const double nlo = (idx - model.narrowLow) / sh;
            // Dividing by sh lets higher harmonics pin the fundamental down more tightly: with
            // both offsets 1.5, idx 81 at h = 2 gives 39.75 to 41.25.
            const double nhi = (idx + model.narrowHigh) / sh;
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
            // A miss loses its distance in units of hw: 10 bins off with hw 20 costs 0.5.
            value = low ? 1.5 : 0.2 * dv / dmax - std::abs(TruncInt(idx - cb)) / hw;
        }
        c.score += (w / 30.0) * value;
    }

    // Harmonics beyond the spectrum count at the average of those scored.
    if (stoppedAt > 0 && stoppedAt < kScoredHarmonics) {
        double a = c.score / stoppedAt;
        // A negative average is dropped, so harmonics that cannot be seen never lower the score.
        if (a < 0.0)
            a = 0.0;
        for (int t = stoppedAt + 1; t <= kScoredHarmonics; ++t)
            c.score += ((30.0 - t) / 30.0) * a;
    }
    // Odd harmonics far weaker than even ones: the fundamental is likely twice as high.
    if (oddCount > 0 && evenCount > 0 && oddSum / oddCount < evenSum / evenCount - 2.0)
        c.score -= 1.0;
}

} // namespace

bool IsConvincing(const PitchCandidate& best, double lastResult, double minScore)
{
    constexpr double kThreeSemitonesDown = 0.8408964152537145; // 2^-0.25
    constexpr double kThreeSemitonesUp = 1.189207115002721;    // 2^0.25
    // A lastResult of 100 accepts centers between about 84.1 and 118.9; with 0 only the score can
    // convince.
    return best.score >= minScore || (lastResult * kThreeSemitonesDown < best.center &&
                                      best.center < lastResult * kThreeSemitonesUp);
}

CandidateScores ScoreCandidates(const double* d, int peak, double dmax, double lowBin,
                                double highBin, const HarmonicModel& model)
{
    CandidateScores result;
    // A candidate must score above zero to replace this; otherwise the peak itself stands, with an
    // empty interval.
    result.best = {peak + 0.5, 0.0, 0.0, 0.0};
    // Descending k makes the fundamentals rise, so the best passed on is a lower candidate, as the
    // check between harmonics needs.
    for (int k = kMaxDivisor; k >= 1; --k) {
        const double sk = model.S(k);
        PitchCandidate c{(peak + 0.5) / sk, (peak + model.loOffset) / sk,
                         (peak + model.hiOffset) / sk, 0.0};
        if (c.center < 4.9 || c.center < lowBin || c.center > highBin)
            continue;
        ScoreCandidate(c, d, dmax, result.best, model);
        result.scores[k] = c.score;
        if (c.score > result.best.score) {
            result.best = c;
            result.bestK = k;
        }
    }
    return result;
}

} // namespace cantalo::pitch
