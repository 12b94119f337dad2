/*
 * Estimates one pitch per block by following attacks: no pitch while the level or the peak rises,
 * full estimates while the sound settles, then a single vote whose winner is tracked. Calls must
 * come in block order, because lastResult_ carries the previous pitch into the history, the
 * divisor choice and the tracking. The attack flag and frame counter live in the caller's
 * AttackState; the attack's peak, the history and the decision stay in the object. Pitches are
 * kept in bins and become Hz only on return.
 */
#include "engine/OnsetVoteEstimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Dsp.h"
#include "engine/HarmonicChecks.h"
#include "engine/SignalAnalyzer.h"

namespace cantalo {

using namespace pitch;

namespace {

constexpr double kRiseLevel = 15.0; // level units within four blocks
constexpr double kRisePeak = 2.0;   // log magnitude within two blocks

} // namespace

OnsetVoteEstimator::OnsetVoteEstimator() : OnsetVoteEstimator(1) {}

// The correlation buffer covers the widest lag range RefineByAutocorrelation can ask for, since it
// gives up on lags that do not fit the input.
OnsetVoteEstimator::OnsetVoteEstimator(int method)
    : method_(method), sorted_(kBins), d_(kBins), correlation_(kInputSamples)
{}

double OnsetVoteEstimator::NoPitch()
{
    lastResult_ = 0.0;
    return 0.0;
}

bool OnsetVoteEstimator::BelowLowBin(int peak, double lowBin) const
{
    return peak < static_cast<int>(lowBin);
}

int OnsetVoteEstimator::Vote(const std::array<double, kSettlingFrames + 1>& history, int frames)
{
    std::array<double, kSettlingFrames + 1> note{};
    for (int i = 1; i <= frames; ++i)
        // A 0 is -infinity: it gets no votes.
        note[i] = FrequencyToNote(history[i], kSpectrumRate, kSpectrumPoints);
    int winner = 1;
    int most = -1;
    for (int i = 1; i <= frames; ++i) {
        int votes = 0;
        for (int j = 1; j <= frames; ++j) {
            // The limits are strict, so -infinity does not even vote for itself. History 20, 20.2,
            // 40, 20.1 gets 3, 3, 1 and 3 votes, and index 4 wins as the latest. If all are 0, the
            // last frame wins and the vote yields no pitch.
            if (note[j] - 6.0 < note[i] && note[i] < note[j] + 6.0)
                ++votes;
        }
        if (votes >= most) {
            most = votes;
            winner = i;
        }
    }
    return winner;
}

double OnsetVoteEstimator::Estimate(const PitchInput& in)
{
    // 1. Floor-relative spectrum and its strong peak.
    const double floor = UpdateNoiseFloor(in.spectrum, floor_, sorted_);
    double* d = d_.data();
    FloorRelative(in.spectrum, floor, d);
    const StrongPeak strong = FindStrongPeak(d, in.lowBin, in.highBin);
    int peak = strong.peak;
    // This stays the largest value from lowBin up, even when FindStrongPeak has moved the peak to
    // a lower bin holding at least 0.9 of it.
    const double dmax = strong.dmax;

    // 2. Nothing stands out, or the peak is out of reach.
    if (dmax < 6.0 || BelowLowBin(peak, in.lowBin) || peak > 1000)
        return NoPitch();

    // 3. Rising: the level or the peak bin still growing fast.
    bool rising = false;
    if (in.analyzer) {
        rising = in.analyzer->GetLevel(0, -4) + kRiseLevel < in.level ||
                 in.analyzer->GetRawSpectrum(0, -2)[peak] + kRisePeak < in.rawSpectrum[peak];
    }

    // 4. Attack state, shared with the other method that follows onsets.
    AttackState& attack = *in.attack;
    const bool active = attack.attackActive.load(std::memory_order_relaxed) != 0;
    if (rising) {
        if (!active) {
            attack.attackActive.store(1, std::memory_order_relaxed);
            attackPeak_ = dmax;
        } else {
            attackPeak_ = std::max(attackPeak_, dmax);
        }
        // Holding the counter at 0 makes settling start over once the rise ends. NoPitch also
        // clears the last result, so the pitch from before the attack cannot influence the new
        // one.
        attack.framesSinceAttack.store(0, std::memory_order_relaxed);
        return NoPitch();
    }
    if (active) {
        // The attack has ended: estimate this frame in full.
        attack.attackActive.store(0, std::memory_order_relaxed);
        attack.framesSinceAttack.store(0, std::memory_order_relaxed);
        attackPeak_ = std::max(attackPeak_, dmax);
        return FullEstimate(peak, dmax, in) * kBinHz;
    }

    // 5. Steady: settle, then vote once.
    int frames = attack.framesSinceAttack.load(std::memory_order_relaxed);
    if (frames == 0)
        pitchDecided_ = false;
    // The counter stops at 11, the last index of the history.
    if (frames <= 10)
        attack.framesSinceAttack.store(++frames, std::memory_order_relaxed);
    if (!pitchDecided_) {
        // This is the result of the frame before: entry 1 holds the estimate made as the attack
        // ended.
        resultHistory_[frames] = lastResult_;
        // Frames 1 to 5 are estimated in full regardless of strength, frames 6 to 10 only while
        // the peak stays near the attack's. With an attack peak of 10, a dmax of 9.2 in frame 6
        // continues, while 8.9 starts the vote over entries 1 to 6. Frame 11 votes at the latest,
        // and the voting frame goes on to be tracked below.
        if (frames <= 5 || (dmax >= 7.0 && frames <= 10 && dmax >= 0.9 * attackPeak_))
            return FullEstimate(peak, dmax, in) * kBinHz;
        lastResult_ = resultHistory_[Vote(resultHistory_, frames)];
        pitchDecided_ = true;
    }

    // 6. Decided: follow the voted pitch, looking for the peak from five bins below it up. The
    // two no-pitch returns keep the voted pitch for the frames to come.
    if (lastResult_ <= 4.9)
        return 0.0;
    const int s = static_cast<int>(std::trunc(lastResult_)) - 5;
    // The strong peak may be something lower than the note. With a voted pitch of 20.4 bins, s is
    // 15, and a peak at bin 10 is replaced by the largest raw bin from 15 up, provided it stands 5
    // above the floor.
    if (peak < s) {
        int at = 0;
        dsp::MaxExt(in.rawSpectrum + s, kBins - s, &at);
        peak = s + at;
        if (in.rawSpectrum[peak] - floor < 5.0)
            return 0.0;
    }
    lastResult_ = Track(lastResult_, peak, in);
    return lastResult_ * kBinHz;
}

double OnsetVoteEstimator::Track(double reference, int peak, const PitchInput& in)
{
    return TrackPitch(reference, peak, D(), in.inputBlocks);
}

double OnsetVoteEstimator::TrackPitch(double reference, int peak, const double* d,
                                      const double* inputBlocks)
{
    const HarmonicLock lock = LockHarmonics(d, peak);
    // The rounded ratio tells which harmonic of the reference was locked: a centre of 61.2 over
    // 20.4 gives 3, so the refined pitch is divided by 3. A centre below half the reference would
    // round to 0, hence the minimum of 1. The reference must be above 0.
    const long long r =
        std::max(1LL, static_cast<long long>(std::floor(lock.center / reference + 0.5)));
    // No range check on this path.
    const double unbounded = std::numeric_limits<double>::infinity();
    return PitchFromLock(d, lock, static_cast<double>(r), -unbounded, unbounded, inputBlocks,
                         correlation_);
}

int OnsetVoteEstimator::Divisor(const CandidateScores& candidates, double dmax,
                                const PitchInput& in) const
{
    const PitchCandidate& best = candidates.best;
    if (IsConvincing(best, lastResult_))
        return candidates.bestK;
    const double dmean = dsp::Mean(d_.data(), kBins);
    const CheckContext context{d_.data(), dmax, dmean, in.lowBin, in.highBin, method_};
    // The checks may settle on a smaller divisor than bestK. For bestK 4 and centre 20 the peak is
    // at 80: divisors 4 and 2 are tested, and if both fail, 1 is chosen when 80 itself is in
    // range.
    return ChooseDivisor(candidates.bestK, best.center, candidates.scores, context);
}

double OnsetVoteEstimator::FullEstimate(int peak, double dmax, const PitchInput& in)
{
    const double* d = D();
    const HarmonicLock lock = LockHarmonics(d, peak);
    const CandidateScores candidates =
        ScoreCandidates(d, peak, dmax, in.lowBin, in.highBin, kExactHarmonics);
    const int divisor = Divisor(candidates, dmax, in);

    const double g =
        PitchFromLock(d, lock, divisor, in.lowBin, in.highBin, in.inputBlocks, correlation_);
    if (g == 0.0)
        return NoPitch();
    // The next settling frame copies this into the history, so an override must store its own
    // result through SetLastResult for the vote to see it.
    lastResult_ = g;
    return g;
}

} // namespace cantalo
