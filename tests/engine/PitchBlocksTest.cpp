#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/NoteDecision.h"
#include "engine/PitchBlocks.h"

using namespace cantalo;
using namespace cantalo::pitch;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

std::vector<double> Flat(double value = 0.0)
{
    return std::vector<double>(kBins, value);
}

} // namespace

TEST(PitchBlocks, NoiseFloorAveragesOverTheCallsSoFar)
{
    NoiseFloor floor;
    std::vector<double> scratch(kBins);
    // Spectra whose 21st..70th smallest values are all `level`.
    auto spectrum = [](double level) {
        std::vector<double> s(kBins, 100.0);
        for (int i = 0; i < 20; ++i)
            s[i * 7] = -100.0;
        for (int i = 0; i < 50; ++i)
            s[300 + i] = level;
        return s;
    };
    EXPECT_DOUBLE_EQ(UpdateNoiseFloor(spectrum(2.0).data(), floor, scratch), 2.0);
    // The smaller of this call's value and the running mean of (2, 6).
    EXPECT_DOUBLE_EQ(UpdateNoiseFloor(spectrum(6.0).data(), floor, scratch), 4.0);
    EXPECT_DOUBLE_EQ(UpdateNoiseFloor(spectrum(1.0).data(), floor, scratch), 1.0);
    EXPECT_EQ(floor.count, 3);
    for (int i = 0; i < 20; ++i)
        UpdateNoiseFloor(spectrum(5.0).data(), floor, scratch);
    EXPECT_EQ(floor.count, 16);
    EXPECT_EQ(floor.next, 23 % 16);
    EXPECT_DOUBLE_EQ(UpdateNoiseFloor(spectrum(3.0).data(), floor, scratch), 3.0);
}

TEST(PitchBlocks, NoiseFloorIsTheMeanOfTheSorted21stTo70thValues)
{
    // The floor picks its values out without sorting the whole spectrum; it must give the bits
    // of the mean over a full sort, on spectra that crowd or empty the ranges it looks in.
    std::mt19937 random(5);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<std::vector<double>> spectra;
    for (int i = 0; i < 8; ++i) { // noise around a falling slope, with harmonic peaks
        std::vector<double> s(kBins);
        for (int k = 0; k < kBins; ++k)
            s[k] = -0.004 * k + 0.6 * normal(random) + (k % 40 == 0 ? 6.0 : 0.0);
        spectra.push_back(s);
    }
    auto outlier = spectra[0]; // one deep notch: nearly everything in the lowest range
    outlier[500] = -1e6;
    spectra.push_back(outlier);
    auto high = spectra[1]; // one far peak: nearly everything in the lowest range
    high[10] = 1e6;
    spectra.push_back(high);
    auto ties = Flat(1.0); // equal values across the 20th and 70th places
    for (int k = 0; k < 75; ++k)
        ties[k * 13] = k < 30 ? -2.0 : -1.0;
    spectra.push_back(ties);
    auto holes = spectra[2]; // some bins of digital silence among sound
    for (int k = 0; k < 40; ++k)
        holes[k * 25] = -kInf;
    spectra.push_back(holes);
    spectra.push_back(Flat(0.25));

    std::vector<double> scratch(kBins);
    for (std::size_t i = 0; i < spectra.size(); ++i) {
        std::vector<double> sorted = spectra[i];
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (int k = 20; k < 70; ++k)
            sum += sorted[k];
        const double expected = sum / 50;
        NoiseFloor floor;
        const double got = UpdateNoiseFloor(spectra[i].data(), floor, scratch);
        if (!std::isfinite(expected))
            EXPECT_EQ(got, kInf) << "spectrum " << i;
        else
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "spectrum " << i;
    }
}

TEST(PitchBlocks, DigitalSilenceLeavesTheNoiseFloorAlone)
{
    NoiseFloor floor;
    std::vector<double> scratch(kBins);
    const auto silent = Flat(-kInf);
    // Nothing remembered yet: the floor is +infinity, so D is 0 everywhere.
    EXPECT_EQ(UpdateNoiseFloor(silent.data(), floor, scratch), kInf);
    EXPECT_EQ(floor.count, 0);
    std::vector<double> d(kBins, 1.0);
    FloorRelative(silent.data(), kInf, d.data());
    for (double v : d)
        ASSERT_EQ(v, 0.0);

    const auto quiet = Flat(-3.0);
    EXPECT_DOUBLE_EQ(UpdateNoiseFloor(quiet.data(), floor, scratch), -3.0);
    EXPECT_DOUBLE_EQ(UpdateNoiseFloor(silent.data(), floor, scratch), -3.0);
    EXPECT_EQ(floor.count, 1);
    EXPECT_EQ(floor.next, 1);
}

TEST(PitchBlocks, StrongPeakPrefersANearlyAsStrongLowerPeak)
{
    struct Case
    {
        double low; // floor-relative value at bin 60
        int peak;
    };
    for (const Case c : {Case{9.5, 60}, Case{8.9, 120}, Case{9.0, 60}}) {
        auto d = Flat();
        d[120] = 10.0;
        d[60] = c.low;
        const StrongPeak p = FindStrongPeak(d.data(), 11.47, 823.8);
        EXPECT_EQ(p.peak, c.peak) << c.low;
        EXPECT_EQ(p.dmax, 10.0);
    }
}

TEST(PitchBlocks, LocalPeakNeedsAMaximumInsideItsWindow)
{
    auto d = Flat();
    d[100] = 5.0;
    d[101] = 4.0;
    struct Case
    {
        double position, halfWidth, index;
    };
    const Case cases[] = {
        {100.0, 3.0, 100.0}, // window 97..103
        {102.0, 2.0, -2.0},  // window 100..104: maximum on the first bin
        {98.0, 2.0, -2.0},   // window 96..100: maximum on the last bin
        {1030.0, 2.0, -2.0}, // beyond the spectrum
        {1022.5, 3.0, -2.0}, // window cut at bin 1023, all zero
    };
    for (const Case& c : cases) {
        const LocalPeakResult r = LocalPeak(d.data(), kBins, c.position, c.halfWidth);
        EXPECT_EQ(r.index, c.index) << c.position;
        EXPECT_EQ(r.value, c.index < 0 ? 0.0 : 5.0);
    }
}

TEST(PitchBlocks, ProminenceIsTwoAboveTheWindowMean)
{
    auto d = Flat(1.0);
    d[50] = 3.6; // window 48..52: mean (4 + 3.6) / 5 = 1.52, difference 2.08
    EXPECT_TRUE(IsProminent(d.data(), kBins, 50.0, 2.0));
    d[50] = 3.4;
    EXPECT_FALSE(IsProminent(d.data(), kBins, 50.0, 2.0));
    EXPECT_FALSE(IsProminent(d.data(), kBins, -2.0, 2.0));
}

TEST(PitchBlocks, RefinePeakFindsTheSplineMaximum)
{
    // A symmetric three-point peak stays on its bin.
    auto d = Flat();
    d[300] = 8.0;
    d[299] = 5.0;
    d[301] = 5.0;
    EXPECT_DOUBLE_EQ(RefinePeak(d.data(), 300), 300.0);

    // A peak sampled from a parabola centred between bins moves towards the centre.
    auto p = Flat();
    for (int k = 195; k <= 205; ++k)
        p[k] = std::max(0.0, 10.0 - 0.3 * (k - 200.25) * (k - 200.25));
    EXPECT_NEAR(RefinePeak(p.data(), 200), 200.25, 2.0 / 64);

    // Peaks at either end of the spectrum read nothing beyond it (run under a sanitizer).
    for (int index : {0, 1, 2, 4, 1021, 1023}) {
        std::vector<double> edge(kBins, 6.0);
        edge[index] = 8.0;
        const double x = RefinePeak(edge.data(), index);
        EXPECT_GE(x, 0.0);
        EXPECT_LE(x, 1023.0);
        EXPECT_NEAR(x, index, 0.5) << index;
    }
}

TEST(PitchBlocks, AutocorrelationRefinesLowPitchesOnly)
{
    // A 100 Hz pulse train at 44100 Hz: period 441 samples.
    std::vector<double> x(kInputSamples);
    for (int n = 0; n < kInputSamples; ++n)
        x[n] = std::sin(2.0 * std::numbers::pi * 100.0 * n / 44100.0) +
               0.5 * std::sin(2.0 * std::numbers::pi * 200.0 * n / 44100.0);
    std::vector<double> scratch(kInputSamples);
    const double g = 100.0 * kHzToBin;
    const double refined = RefineByAutocorrelation(g + 0.6, x.data(), scratch);
    EXPECT_NEAR(refined * kBinHz, 100.0, 0.15);

    // A narrow interval (high pitch) or one whose periods do not fit the input comes back as is.
    EXPECT_EQ(RefineByAutocorrelation(1040.0, x.data(), scratch), 1040.0);
    EXPECT_EQ(RefineByAutocorrelation(1.5, x.data(), scratch), 1.5);
    EXPECT_EQ(RefineByAutocorrelation(2.0, x.data(), scratch), 2.0);
}

TEST(NoteDecision, OnsetStepFollowsTheSensitivityTable)
{
    const int expected[27] = {12, 11, 11, 10, 10, 9, 9, 9, 8, 8, 7, 7, 6, 6,
                              6,  5,  5,  4,  4,  3, 3, 3, 2, 2, 1, 1, 1};
    for (int c = 0; c <= 26; ++c)
        EXPECT_EQ(notes::OnsetStep(c), expected[c]) << c;
}

TEST(NoteDecision, FractionalNoteAndRounding)
{
    EXPECT_DOUBLE_EQ(notes::FractionalNote(440.0), 69.0);
    EXPECT_NEAR(notes::FractionalNote(27.5), 21.0, 1e-12);
    EXPECT_EQ(notes::FractionalNote(0.0), -kInf);
    EXPECT_EQ(notes::Rnd(2.5), 3);
    EXPECT_EQ(notes::Rnd(-2.5), -2);
    EXPECT_EQ(notes::Rnd(-kInf), 0);
}

TEST(NoteDecision, APitchOutsideTheMidiRangeIsNoNote)
{
    // A sounding phase may step to any pitch the estimator gives; its note byte must never wrap.
    struct Case
    {
        double n;
        int note;
    };
    const Case cases[] = {
        {notes::FractionalNote(6.569), 0}, // about -3.8: was reported as note 252
        {-0.6, 0},
        {0.49, 0},
        {0.5, 1},
        {notes::FractionalNote(440.0), 69},
        {127.49, 127},
        {127.5, 0},
        {300.0, 0},
        {-kInf, 0},
        {kInf, 0},
        {std::nan(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes::NoteNumber(c.n), c.note) << c.n;
}

TEST(NoteDecision, BendIsLimitedToFourteenBits)
{
    struct Case
    {
        double n;
        int note, range, value;
    };
    const Case cases[] = {
        {61.0, 60, 12, 8192 + 683}, // one semitone at range 12
        {59.0, 60, 12, 8192 - 683}, {60.0, 60, 2, 8192},
        {61.0, 60, 1, 16383}, // +8192 is reported as 16383
        {59.0, 60, 1, 0},     // -8192 as 0
        {63.0, 60, 2, 16383},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notes::BendValue(c.n, c.note, c.range), c.value) << c.n << " " << c.range;
}

TEST(NoteDecision, PitchJumpKeepsThePreviousPitchOnlyWhenTheSpectrumSaysSo)
{
    // Strongest raw peak at bin 40 (about 217 Hz).
    auto raw = Flat(-5.0);
    raw[40] = 3.0;
    const double lowBin = 11.47;
    // New estimate an octave and more up (500 Hz, bin 93): the peak lies below half of it but
    // not below half of 220 Hz, so 220 Hz stays.
    EXPECT_EQ(notes::ResolvePitchJump(220.0, 500.0, raw.data(), lowBin), 220.0);
    // Previous estimate far above the peak: the new one is taken.
    EXPECT_EQ(notes::ResolvePitchJump(1000.0, 110.0, raw.data(), lowBin), 110.0);
    EXPECT_EQ(notes::ResolvePitchJump(220.0, 0.0, raw.data(), lowBin), 0.0);
}

TEST(NoteDecision, BrightnessCountsHarmonicsUpToTheThirdMiss)
{
    auto s = Flat(-4.0);
    EXPECT_EQ(notes::EstimateBrightness(25.9, s.data()), 64);
    // Harmonics 2, 3 and 4 all missing.
    const double f = 441.0;
    const double fb = f * 0.046439909297052155;
    EXPECT_EQ(notes::EstimateBrightness(f, s.data()), static_cast<int>(std::floor(2 * fb) / 8));
    // Harmonics up to 10 present, then nothing: the reach ends after three misses at 13.
    for (int h = 1; h <= 10; ++h)
        s[static_cast<int>(std::floor(h * fb))] = 5.0;
    EXPECT_EQ(notes::EstimateBrightness(f, s.data()),
              static_cast<int>(std::floor((13 - 3 + 1) * fb) * 0.125));
    // Harmonics present all the way up (4 bins apart): capped at 127.
    auto full = Flat(-10.0);
    for (int k = 0; k < kBins; k += 4)
        full[k] = 10.0;
    EXPECT_EQ(notes::EstimateBrightness(4.0 / 0.046439909297052155, full.data()), 127);
}
