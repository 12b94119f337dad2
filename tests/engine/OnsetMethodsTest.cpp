// Methods 1 and 2: the harmonic consistency checks, the onset vote and stretched partials.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "engine/CandidateScoring.h"
#include "engine/HarmonicChecks.h"
#include "engine/NoteDecision.h"
#include "engine/OnsetVoteEstimator.h"
#include "engine/PitchBlocks.h"
#include "engine/StretchedEstimator.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/Signals.h"

using namespace cantalo;
using namespace cantalo::pitch;
using namespace cantalo::test;

namespace {

// A floor-relative spectrum with a three-bin peak of height h at each position.
std::vector<double> Peaks(const std::vector<std::pair<double, double>>& peaks)
{
    std::vector<double> d(kBins, 0.0);
    for (const auto& [position, height] : peaks) {
        const int at = static_cast<int>(std::lround(position));
        if (at < 1 || at > kBins - 2)
            continue;
        d[at] = std::max(d[at], height);
        d[at - 1] = std::max(d[at - 1], 0.5 * height);
        d[at + 1] = std::max(d[at + 1], 0.5 * height);
    }
    return d;
}

CheckContext Context(const std::vector<double>& d, int method, double lowBin = 4.82,
                     double highBin = 823.8)
{
    CheckContext c;
    c.d = d.data();
    c.dmax = *std::max_element(d.begin(), d.end());
    c.dmean = std::accumulate(d.begin(), d.end(), 0.0) / kBins;
    c.lowBin = lowBin;
    c.highBin = highBin;
    c.method = method;
    return c;
}

// Harmonics `which` of fundamental f (bins), all of height 10 except harmonic `strong` at 12.
std::vector<double> Series(double f, const std::vector<int>& which, int strong)
{
    std::vector<std::pair<double, double>> peaks;
    for (int h : which)
        peaks.push_back({h * f, h == strong ? 12.0 : 10.0});
    return Peaks(peaks);
}

} // namespace

TEST(HarmonicChecks, SecondHarmonicWithOddMultiplesIsDividedByTwo)
{
    const double f = 30.0;
    const auto full = Series(f, {1, 2, 3, 4, 5, 6, 7, 8}, 2);
    const std::array<double, 16> scores{};
    EXPECT_TRUE(CheckDivisor(2, 2 * f, Context(full, 1)));
    EXPECT_EQ(ChooseDivisor(2, f, scores, Context(full, 1)), 2);

    // Without odd multiples the peak itself is the fundamental while it is playable.
    const auto even = Series(f, {2, 4, 6, 8}, 2);
    EXPECT_FALSE(CheckDivisor(2, 2 * f, Context(even, 1)));
    EXPECT_EQ(ChooseDivisor(2, f, scores, Context(even, 1)), 1);
    // Above the highest note it must be divided after all.
    EXPECT_EQ(ChooseDivisor(2, f, scores, Context(even, 1, 4.82, 50.0)), 2);
}

TEST(HarmonicChecks, MethodTwoNeverConfirmsSevenEightFourteenOrFifteenItself)
{
    const double f = 6.0; // every multiple of 6 bins up to the top
    std::vector<int> all;
    for (int h = 1; h * f < 1000; ++h)
        all.push_back(h);
    const auto d = Series(f, all, 1);
    for (int k : {7, 8, 14, 15}) {
        EXPECT_FALSE(CheckDivisor(k, k * f, Context(d, 2))) << k;
        EXPECT_TRUE(CheckDivisor(k, k * f, Context(d, 1))) << k;
    }
    // The proper divisors still apply: for 15 under method 2, 5 is tried before 3 on equal
    // scores, 3 first only when it scored strictly higher.
    std::array<double, 16> scores{};
    EXPECT_EQ(ChooseDivisor(15, f, scores, Context(d, 2)), 5);
    scores[3] = 1.0;
    EXPECT_EQ(ChooseDivisor(15, f, scores, Context(d, 2)), 3);
    scores[5] = 1.0;
    EXPECT_EQ(ChooseDivisor(15, f, scores, Context(d, 2)), 5);
}

TEST(HarmonicChecks, RangeFallbackWhenNothingConfirms)
{
    // A lone peak: nothing confirms any divisor.
    const auto d = Peaks({{600.0, 10.0}});
    const std::array<double, 16> scores{};
    // The peak is playable: 1.
    EXPECT_EQ(ChooseDivisor(12, 50.0, scores, Context(d, 1)), 1);
    // Not playable: the largest proper divisor whose fundamental is, 12 / 6 * 50 = 100.
    EXPECT_EQ(ChooseDivisor(12, 50.0, scores, Context(d, 1, 4.82, 300.0)), 6);
    // None is: k itself.
    EXPECT_EQ(ChooseDivisor(12, 50.0, scores, Context(d, 1, 4.82, 60.0)), 12);
    EXPECT_EQ(ChooseDivisor(13, 50.0, scores, Context(d, 1, 4.82, 60.0)), 13);
    EXPECT_EQ(ChooseDivisor(1, 50.0, scores, Context(d, 1)), 1);
}

TEST(HarmonicChecks, HarmonicPeakSearchStaysInsideTheSpectrum)
{
    // Above n - 4: false before any value is read.
    EXPECT_FALSE(HasHarmonicPeak(3, 2, 700.0, 10.0, 1.0, nullptr, kBins));
    // k = 2, numerator 12, x just below 170: the window reaches the last bin and stops there.
    const auto d = Peaks({{1019.0, 9.0}});
    std::vector<double> exact(d.begin(), d.end()); // exactly 1024 values
    EXPECT_TRUE(HasHarmonicPeak(12, 2, 169.9, 9.0, 0.1, exact.data(), kBins));
    // A local mean over no bins (x below 5) leaves the general threshold.
    const auto low = Peaks({{2.0, 9.0}});
    EXPECT_TRUE(HasHarmonicPeak(1, 2, 4.0, 9.0, 0.1, low.data(), kBins));
}

TEST(OnsetVote, VoteFavoursTheMostConsistentLaterResult)
{
    std::array<double, OnsetVoteEstimator::kSettlingFrames + 1> history{};
    const double bins[] = {60, 60, 30, 60, 61, 30};
    for (int i = 0; i < 6; ++i)
        history[i + 1] = bins[i];
    EXPECT_EQ(OnsetVoteEstimator::Vote(history, 6), 5);
    // Remembered zeros get no votes, not even their own.
    history = {};
    history[1] = 0.0;
    history[2] = 40.0;
    history[3] = 0.0;
    EXPECT_EQ(OnsetVoteEstimator::Vote(history, 3), 2);
}

TEST(OnsetVote, TrackPitchDividesByTheHarmonicOfTheReference)
{
    OnsetVoteEstimator estimator;
    const auto d = Series(80.0, {1, 2, 3, 4, 5, 6}, 2);
    std::vector<double> input(kInputSamples, 0.0);
    // The peak at 160 is about twice the reference 80.
    EXPECT_NEAR(estimator.TrackPitch(80.0, 160, d.data(), input.data()), 80.0, 0.6);
}

TEST(OnsetVote, NoPitchWhileTheLevelRises)
{
    EngineHarness h;
    ConverterSettings s = EngineHarness::PanelSettings();
    s.method = 1;
    h.ApplySettings(s);
    ToneGenerator tone({1.0, 0.6, 0.4, 0.3});
    const double f = NoteFrequency(64);
    for (int b = 0; b < 8; ++b)
        h.Feed(tone.Block(f, AmplitudeForLevel(-90.0)));
    EXPECT_GT(h.sink.records.back().frequency, 0.0);

    // 40 level units louder at once: the rise lasts while four blocks ago was still quiet.
    std::vector<double> heard;
    for (int b = 0; b < 8; ++b)
        heard.push_back(h.Feed(tone.Block(f, AmplitudeForLevel(-50.0))).frequency);
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(heard[b], 0.0) << b;
    for (int b = 4; b < 8; ++b)
        EXPECT_NEAR(notes::FractionalNote(heard[b]), 64.0, 0.3) << b;
}

TEST(OnsetVote, AfterTheVoteAStrongPeakFarBelowIsIgnored)
{
    // The same sound for method 0 and method 1: a steady A4, then a low A2 fading in slowly
    // (no attack) until it is the strongest peak.
    auto run = [](int method) {
        EngineHarness h;
        ConverterSettings s = EngineHarness::PanelSettings();
        s.method = method;
        h.ApplySettings(s);
        ToneGenerator high({1.0, 0.5, 0.3});
        ToneGenerator low({1.0});
        std::vector<double> heard;
        double lowAmplitude = 0.005;
        for (int b = 0; b < 40; ++b) {
            auto a = high.Block(440.0, 0.25);
            if (b >= 15) {
                const auto l = low.Block(110.0, lowAmplitude);
                for (int n = 0; n < kBlock; ++n)
                    a[n] = static_cast<short>(std::clamp(a[n] + l[n], -32768, 32767));
                lowAmplitude = std::min(lowAmplitude * 1.3, 0.6);
            }
            heard.push_back(h.Feed(a).frequency);
        }
        return heard;
    };
    const auto voted = run(1);
    const auto single = run(0);
    EXPECT_NEAR(voted[14], 440.0, 3.0);
    EXPECT_NEAR(voted.back(), 440.0, 3.0);
    EXPECT_GT(std::abs(single.back() - 440.0), 50.0) << "method 0 follows the low peak";
}

TEST(Stretched, StretchedSeriesScoresAsAFullSeries)
{
    const double beta = 0.0025;
    const HarmonicModel model = StretchedHarmonics(beta);
    EXPECT_NEAR(model.S(8), 9.28, 1e-12);
    const double f = 40.5 / model.S(1);
    std::vector<std::pair<double, double>> peaks;
    for (int h = 1; h <= 8; ++h)
        peaks.push_back({model.S(h) * f, h == 1 ? 12.0 : 10.0});
    const auto d = Peaks(peaks);
    const CandidateScores stretched = ScoreCandidates(d.data(), 40, 12.0, 4.82, 823.8, model);
    const CandidateScores exact = ScoreCandidates(d.data(), 40, 12.0, 4.82, 823.8, kExactHarmonics);
    EXPECT_EQ(stretched.bestK, 1);
    EXPECT_GE(stretched.scores[1], 7.0);
    EXPECT_GT(stretched.scores[1], exact.scores[1] + 2.0);
}

TEST(Stretched, ResultsOf35BinsOrMoreAreNotRefinedByAutocorrelation)
{
    StretchedEstimator estimator;
    const auto d = Peaks({{80.0, 10.0}, {160.0, 9.0}});
    // No input to correlate: a refinement would read it.
    const double g = estimator.TrackPitchStretched(80.0, 80, d.data(), nullptr, 0.00025);
    EXPECT_NEAR(g, 80.0 / (1.0 + 0.00025), 0.02);
    // The partial is counted without the stretch: the peak at 160 is partial 2 of 80.
    const double g2 = estimator.TrackPitchStretched(80.0, 160, d.data(), nullptr, 0.0025);
    EXPECT_NEAR(g2, 160.0 / (2.0 * (1.0 + 0.0025 * 4)), 0.02);
}

TEST(AllMethods, AgreeOnUnambiguousTones)
{
    const int melody[] = {48, 55, 60, 64, 67, 72, 57, 62};
    std::vector<std::vector<int>> notes(3);
    for (int method = 0; method <= 2; ++method) {
        EngineHarness h;
        ConverterSettings s = EngineHarness::PanelSettings();
        s.method = method;
        h.ApplySettings(s);
        ToneGenerator tone({1.0, 0.7, 0.5, 0.4, 0.3, 0.2});
        for (int note : melody) {
            for (int b = 0; b < 4; ++b)
                h.Feed(Silence());
            for (int b = 0; b < 14; ++b)
                h.Feed(tone.Block(NoteFrequency(note), 0.4));
            notes[method].push_back(h.sink.records.back().note);
        }
    }
    const std::vector<int> expected(std::begin(melody), std::end(melody));
    EXPECT_EQ(notes[0], expected);
    EXPECT_EQ(notes[1], expected);
    EXPECT_EQ(notes[2], expected);
}
