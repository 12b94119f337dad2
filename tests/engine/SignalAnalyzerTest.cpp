#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/Dsp.h"
#include "engine/SignalAnalyzer.h"

using namespace cantalo;

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kBlock = 2048;
constexpr unsigned kHistory = 16;
constexpr unsigned kMirror = 6144;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The engine's set-up: unit 0 at 11025 Hz, unit 1 at 44100 Hz, frames of 2048.
std::unique_ptr<SignalAnalyzer> EngineAnalyzer()
{
    auto a = CreateSignalAnalyzer(kRate, kBlock, kHistory, kMirror);
    EXPECT_EQ(a->AddUnit(11025, 2048), 0);
    EXPECT_EQ(a->AddUnit(44100, 2048), 1);
    return a;
}

std::vector<short> Block(short value)
{
    return std::vector<short>(kBlock, value);
}

// Sample n of a stream whose every sample is distinct modulo 30000, for tracing positions.
short Ramp(unsigned n)
{
    return static_cast<short>(static_cast<int>(n % 30000) - 15000);
}

} // namespace

TEST(SampleRing, MirrorMakesRunsPastTheEndContiguous)
{
    SampleRing ring(1000, 8, 3);
    for (int n = 0; n < 11; ++n)
        ring.Write(n);
    // Positions 0..7 hold 8, 9, 10, 3, 4, 5, 6, 7; the mirror repeats 0..2.
    const double* p = ring.At(6);
    ASSERT_NE(p, nullptr);
    const double expected[] = {6, 7, 8, 9, 10};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(p[k], expected[k]) << k;
    EXPECT_EQ(ring.WritePos(), 3u);
    EXPECT_EQ(ring.At(8), nullptr);
    EXPECT_NE(ring.At(7), nullptr);
}

TEST(SampleRing, ScaledRunsWriteWhatSingleWritesWould)
{
    // Runs that wrap, fill the mirror, reach past it and skip samples, against one sample at a
    // time; the whole storage, mirror included, must agree.
    struct Case
    {
        unsigned length, mirror, step;
        std::vector<unsigned> counts;
    };
    const Case cases[] = {
        {8, 3, 1, {5, 5, 9, 17}}, {8, 3, 4, {2, 3, 7}},
        {16, 16, 1, {20, 12}},    {2048, 512, 4, {512, 512, 512, 512, 512}},
        {8, 0, 2, {3, 6}},
    };
    for (const Case& c : cases) {
        SampleRing bulk(1000, c.length, c.mirror);
        SampleRing single(1000, c.length, c.mirror);
        unsigned n = 0;
        for (unsigned count : c.counts) {
            std::vector<short> samples(count * c.step);
            for (short& s : samples)
                s = Ramp(n++);
            samples.front() = -32768;
            bulk.WriteScaled(samples.data(), count, c.step);
            for (unsigned k = 0; k < count; ++k)
                single.Write(samples[k * c.step] / 32768.0);
            ASSERT_EQ(bulk.WritePos(), single.WritePos());
            for (unsigned pos = 0; pos < c.length + c.mirror; ++pos)
                ASSERT_EQ(bulk.At(0)[pos], single.At(0)[pos])
                    << "length " << c.length << " step " << c.step << " at " << pos;
        }
    }
}

TEST(SignalAnalyzer, WindowsStartSoThatTheyEndWithTheirBlock)
{
    auto a = EngineAnalyzer();
    struct Case
    {
        unsigned unit, slot, start;
    };
    const Case cases[] = {
        {0, 0, 8192 - 1536}, {0, 2, 8192 - 512}, {0, 3, 0},          {0, 15, 15 * 512 - 1536},
        {1, 0, 0},           {1, 1, 2048},       {1, 15, 15 * 2048},
    };
    for (const Case& c : cases)
        EXPECT_EQ(a->Unit(c.unit).WindowStart(c.slot), c.start) << c.unit << "/" << c.slot;
}

TEST(SignalAnalyzer, WindowsAndBlocksReadTheNewestSamplesAcrossTheWrap)
{
    auto a = EngineAnalyzer();
    std::vector<short> block(kBlock);
    unsigned n = 0;
    // 37 blocks: both rings wrap twice, and the windows read through the mirror.
    for (int b = 0; b < 37; ++b) {
        for (short& s : block)
            s = Ramp(n++);
        a->ProcessBlock(block.data(), kBlock);

        // Unit 1's window is exactly the current block.
        const double* w1 = a->GetFrameSamples(1, 0);
        for (unsigned k = 0; k < kBlock; ++k)
            ASSERT_EQ(w1[k], block[k] / 32768.0) << "block " << b;

        // Unit 0's window is every fourth sample of the four newest blocks.
        if (b >= 3) {
            const double* w0 = a->GetFrameSamples(0, 0);
            const unsigned first = n - 4 * kBlock;
            for (unsigned k = 0; k < 2048; ++k)
                ASSERT_EQ(w0[k], Ramp(first + 4 * k) / 32768.0) << "block " << b << " k " << k;

            // The block at offset -3 gives the same four blocks at the full rate.
            const double* in = a->GetInputBlock(-3);
            for (unsigned k = 0; k < 4 * kBlock; ++k)
                ASSERT_EQ(in[k], Ramp(first + k) / 32768.0) << "block " << b << " k " << k;
        }
        // Older windows are still there.
        if (b >= 5) {
            const double* old = a->GetFrameSamples(1, -5);
            ASSERT_EQ(old[0], Ramp(n - 6 * kBlock) / 32768.0);
        }
    }
    EXPECT_EQ(a->GetFrameCount(), 37);
}

TEST(SignalAnalyzer, LevelIsTwentyLnOfHalfThePeakToPeak)
{
    struct Case
    {
        short high, low;
    };
    const Case cases[] = {{32767, -32768}, {16384, -16384}, {1000, 0}, {-200, -900}, {1, -1}};
    for (const Case& c : cases) {
        auto a = EngineAnalyzer();
        auto block = Block(0);
        for (unsigned k = 0; k < kBlock; ++k)
            block[k] = (k % 7 == 3) ? c.high : c.low;
        for (int b = 0; b < 4; ++b)
            a->ProcessBlock(block.data(), kBlock);
        const double expected = 20.0 * std::log((c.high - c.low) / 32768.0 * 0.5);
        EXPECT_NEAR(a->GetLevel(1, 0), expected, 1e-12) << c.high << " " << c.low;
        EXPECT_NEAR(a->GetLevel(0, 0), expected, 1e-12) << c.high << " " << c.low;
    }
}

TEST(SignalAnalyzer, AllZeroWindowGivesMinusInfinity)
{
    auto a = EngineAnalyzer();
    auto loud = Block(0);
    for (unsigned k = 0; k < kBlock; ++k)
        loud[k] = static_cast<short>(k * 37 % 20000 - 10000);
    const auto silent = Block(0);
    a->ProcessBlock(loud.data(), kBlock);

    // One silent block silences unit 1; unit 0 still hears the loud block in its window.
    for (int b = 1; b <= 4; ++b) {
        a->ProcessBlock(silent.data(), kBlock);
        EXPECT_EQ(a->GetLevel(1, 0), -kInf);
        EXPECT_EQ(a->GetLevel(0, 0) == -kInf, b == 4) << "block " << b;
    }
    for (int u = 0; u < 2; ++u) {
        const double* s = a->GetSpectrum(u, 0);
        const double* raw = a->GetRawSpectrum(u, 0);
        for (int k = 0; k < 2048; ++k) {
            ASSERT_EQ(s[k], -kInf);
            ASSERT_EQ(raw[k], -kInf);
        }
    }
}

TEST(SignalAnalyzer, SineAtABinFrequencyPeaksThereWithItsAnalyticMagnitude)
{
    // |X[k0]| of a Hamming-windowed sine of amplitude A at bin k0 is about A/2 times the sum of
    // the window, 0.54 N - 0.46.
    struct Case
    {
        int unit;
        double rate;
        int bin;
    };
    const Case cases[] = {{0, 11025.0, 82}, {0, 11025.0, 700}, {1, 44100.0, 20}, {1, 44100.0, 301}};
    for (const Case& c : cases) {
        auto a = EngineAnalyzer();
        const double amplitude = 0.5;
        const double f = c.bin * c.rate / 2048.0;
        std::vector<short> block(kBlock);
        for (unsigned b = 0, n = 0; b < 6; ++b) {
            for (short& s : block)
                s = static_cast<short>(std::lround(
                    32768.0 * amplitude * std::sin(2.0 * std::numbers::pi * f * n++ / kRate)));
            a->ProcessBlock(block.data(), kBlock);
        }
        const double* spectrum = a->GetSpectrum(c.unit, 0);
        int peak = -1;
        const double top = dsp::MaxExt(spectrum, 1024, &peak);
        EXPECT_EQ(peak, c.bin);
        EXPECT_NEAR(top, std::log(amplitude / 2.0 * (0.54 * 2048 - 0.46)), 2e-3);
        // The upper half mirrors the lower.
        EXPECT_EQ(spectrum[2048 - c.bin], spectrum[c.bin]);
    }
}

TEST(SignalAnalyzer, NoisePrintIsTheMeanRemovedAverageOfTenFrames)
{
    auto a = EngineAnalyzer();
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 300.0);
    std::vector<short> block(kBlock);
    unsigned n = 0;
    auto next = [&] {
        // Steady noise: white plus a hum that stands out at unit 0's bin 40.
        for (short& s : block) {
            const double hum =
                3000.0 * std::sin(2.0 * std::numbers::pi * 40 * 11025.0 / 2048.0 * n++ / kRate);
            s = static_cast<short>(std::lround(hum + noise(rng)));
        }
        a->ProcessBlock(block.data(), kBlock);
    };
    for (int b = 0; b < 4; ++b)
        next();

    a->BeginNoiseCapture(0);
    for (int b = 1; b <= 10; ++b) {
        EXPECT_EQ(a->GetNoisePrint(0), nullptr) << "before block " << b;
        EXPECT_EQ(a->IsCapturingNoise(0), 1);
        next();
    }
    EXPECT_EQ(a->IsCapturingNoise(0), 0);
    const double* print = a->GetNoisePrint(0);
    ASSERT_NE(print, nullptr);

    std::vector<double> average(2048, 0.0);
    for (int offset = -9; offset <= 0; ++offset) {
        const double* raw = a->GetRawSpectrum(0, offset);
        for (int k = 0; k < 2048; ++k)
            average[k] += 0.1 * raw[k];
        // No reduction while collecting.
        EXPECT_EQ(std::vector<double>(raw, raw + 2048),
                  std::vector<double>(a->GetSpectrum(0, offset), a->GetSpectrum(0, offset) + 2048));
    }
    const double mean = dsp::Mean(average.data(), 2048);
    for (int k = 0; k < 2048; ++k) {
        ASSERT_GE(print[k], 0.0);
        ASSERT_NEAR(print[k], std::max(average[k] - mean, 0.0), 1e-9) << k;
    }
    EXPECT_GT(print[40], 3.0);

    // With the filter on, the same noise comes out lowered exactly where it stood out.
    a->SetFilter(0, 1, {});
    next();
    const double* raw = a->GetRawSpectrum(0, 0);
    const double* reduced = a->GetSpectrum(0, 0);
    for (int k = 0; k < 2048; ++k)
        ASSERT_DOUBLE_EQ(reduced[k], raw[k] - print[k]);
    EXPECT_LT(reduced[40], 0.0);
    EXPECT_LT(reduced[40], raw[40] - 3.0);
    // Unit 1 was not asked for a print and stays unfiltered.
    EXPECT_EQ(a->GetSpectrum(1, 0)[10], a->GetRawSpectrum(1, 0)[10]);
}

TEST(SignalAnalyzer, NoisePrintOfDigitalSilenceLeavesSpectraUnchanged)
{
    auto a = EngineAnalyzer();
    const auto silent = Block(0);
    a->BeginNoiseCapture(1);
    for (int b = 0; b < 10; ++b)
        a->ProcessBlock(silent.data(), kBlock);
    const double* print = a->GetNoisePrint(1);
    ASSERT_NE(print, nullptr);
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(print[k], 0.0) << k;

    a->SetFilter(1, 1, {});
    auto tone = Block(0);
    for (unsigned k = 0; k < kBlock; ++k)
        tone[k] = static_cast<short>(k % 64 * 100);
    a->ProcessBlock(tone.data(), kBlock);
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(a->GetSpectrum(1, 0)[k], a->GetRawSpectrum(1, 0)[k]);
}

TEST(SignalAnalyzer, SetFilterCopiesAtMost1024GivenValuesFromTheNextBlockOn)
{
    auto a = EngineAnalyzer();
    const auto block = Block(1000);
    std::vector<double> given(2048);
    for (int k = 0; k < 2048; ++k)
        given[k] = k + 1.0;

    // A print handed over is taken by the next block, which subtracts it.
    a->SetFilter(0, 1, given);
    EXPECT_EQ(a->GetNoisePrint(0)[0], 0.0);
    a->ProcessBlock(block.data(), kBlock);
    const double* print = a->GetNoisePrint(0);
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(print[k], k < 1024 ? k + 1.0 : 0.0) << k;
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(a->GetSpectrum(0, 0)[k], a->GetRawSpectrum(0, 0)[k] - print[k]) << k;

    // Fewer values: only those are read and replaced.
    const std::vector<double> few(10, -5.0);
    a->SetFilter(0, 0, few);
    a->ProcessBlock(block.data(), kBlock);
    print = a->GetNoisePrint(0);
    for (int k = 0; k < 1024; ++k)
        ASSERT_EQ(print[k], k < 10 ? -5.0 : k + 1.0) << k;

    a->ClearNoisePrint(0);
    a->ProcessBlock(block.data(), kBlock);
    print = a->GetNoisePrint(0);
    for (int k = 0; k < 2048; ++k)
        ASSERT_EQ(print[k], 0.0);
}

TEST(SignalAnalyzer, OnlyTheReducedBinsAreNoiseReduced)
{
    // A unit that reduces its first 256 bins gives those the bits of one that reduces them all,
    // by the print and by the noise's power, and the raw values above them.
    std::vector<double> print(1024);
    std::vector<double> level(1024);
    for (int k = 0; k < 1024; ++k) {
        print[k] = 0.5 + 0.001 * k;
        level[k] = -4.0 + 0.002 * k;
    }
    std::vector<short> block(kBlock);
    for (unsigned k = 0; k < kBlock; ++k)
        block[k] = static_cast<short>(3000.0 * std::sin(0.05 * k) + (k * 7919 % 601) - 300);
    for (bool robust : {false, true}) {
        auto all = CreateSignalAnalyzer(kRate, kBlock, kHistory, kMirror);
        auto some = CreateSignalAnalyzer(kRate, kBlock, kHistory, kMirror);
        ASSERT_EQ(all->AddUnit(44100, 2048), 0);
        ASSERT_EQ(some->AddUnit(44100, 2048, 256), 0);
        for (auto* a : {all.get(), some.get()}) {
            a->SetFilter(0, 1, print, level);
            a->SetNoiseRobust(robust);
            a->ProcessBlock(block.data(), kBlock);
        }
        const double* full = all->GetSpectrum(0, 0);
        const double* part = some->GetSpectrum(0, 0);
        const double* raw = some->GetRawSpectrum(0, 0);
        EXPECT_NE(full[100], raw[100]);
        for (int k = 0; k < 2048; ++k)
            ASSERT_EQ(part[k], k < 256 ? full[k] : raw[k]) << "robust " << robust << " bin " << k;
    }
}

TEST(SignalAnalyzer, ABlocksSpectraAreAllTheRawOnesOrAllOfTheirOwn)
{
    // Without noise reduction a spectrum is its raw spectrum's array; once one unit reduces
    // noise, the other's spectrum gets an array of its own with the raw values, so that writing
    // into one array of a unit never changes the other.
    auto a = EngineAnalyzer();
    auto block = Block(0);
    for (unsigned k = 0; k < kBlock; ++k)
        block[k] = static_cast<short>(k * 37 % 20000 - 10000);
    a->ProcessBlock(block.data(), kBlock);
    for (int u = 0; u < 2; ++u)
        EXPECT_EQ(a->GetSpectrum(u, 0), a->GetRawSpectrum(u, 0)) << u;

    a->SetFilter(0, 1, std::vector<double>(1024, 0.5));
    a->ProcessBlock(block.data(), kBlock);
    for (int u = 0; u < 2; ++u) {
        ASSERT_NE(a->GetSpectrum(u, 0), a->GetRawSpectrum(u, 0)) << u;
        for (int k = 0; k < 2048; ++k)
            ASSERT_EQ(a->GetSpectrum(u, 0)[k],
                      a->GetRawSpectrum(u, 0)[k] - (u == 0 && k < 1024 ? 0.5 : 0.0))
                << u << " " << k;
    }
    // The block before keeps its own arrays.
    EXPECT_EQ(a->GetSpectrum(1, -1), a->GetRawSpectrum(1, -1));
}

TEST(SignalAnalyzer, ARequestDuringACollectionStartsItAgain)
{
    auto a = EngineAnalyzer();
    const auto block = Block(1000);
    a->BeginNoiseCapture(0);
    for (int b = 0; b < 6; ++b)
        a->ProcessBlock(block.data(), kBlock);
    a->BeginNoiseCapture(0);
    for (int b = 0; b < 9; ++b) {
        a->ProcessBlock(block.data(), kBlock);
        EXPECT_EQ(a->IsCapturingNoise(0), 1) << b;
        EXPECT_EQ(a->GetNoisePrint(0), nullptr) << b;
    }
    a->ProcessBlock(block.data(), kBlock);
    EXPECT_EQ(a->IsCapturingNoise(0), 0);
    EXPECT_NE(a->GetNoisePrint(0), nullptr);

    // Clearing drops a collection that runs, at once.
    a->BeginNoiseCapture(0);
    a->ProcessBlock(block.data(), kBlock);
    a->ClearNoisePrint(0);
    EXPECT_EQ(a->IsCapturingNoise(0), 0);
    for (int b = 0; b < 12; ++b)
        a->ProcessBlock(block.data(), kBlock);
    const double* print = a->GetNoisePrint(0);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print[40], 0.0);
}

TEST(SignalAnalyzer, AddUnitMakesOrSharesRings)
{
    auto a = CreateSignalAnalyzer(kRate, kBlock, kHistory, kMirror);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->AddUnit(22050, 2048), 0);
    ASSERT_EQ(a->RingCount(), 2u);
    EXPECT_EQ(a->Ring(1).Rate(), 22050u);
    EXPECT_EQ(a->Ring(1).Length(), 16384u);
    EXPECT_EQ(a->Ring(1).MirrorLength(), 3072u);
    EXPECT_EQ(a->Unit(0).Hop(), 1024u);
    EXPECT_EQ(a->Unit(0).RingIndex(), 1u);

    EXPECT_EQ(a->AddUnit(48000, 2048), -1);
    EXPECT_EQ(a->AddUnit(30000, 2048), -1);
    EXPECT_EQ(a->AddUnit(0, 2048), -1);

    EXPECT_EQ(a->AddUnit(44100, 2048), 1);
    EXPECT_EQ(a->AddUnit(44100, 1024), 2);
    EXPECT_EQ(a->RingCount(), 2u);
    EXPECT_EQ(a->Unit(1).RingIndex(), 0u);
    EXPECT_EQ(a->Unit(2).RingIndex(), 0u);

    // A window that would run past the mirror is refused instead of reading beyond the ring.
    EXPECT_EQ(a->AddUnit(2205, 2048), -1);
}

TEST(SignalAnalyzer, UnknownUnitsOffsetsAndMalformedBlocksChangeNothing)
{
    auto a = EngineAnalyzer();
    auto block = Block(1000);
    a->ProcessBlock(block.data(), kBlock);
    EXPECT_EQ(a->GetFrameCount(), 1);
    // The first block went to slot 0.
    EXPECT_EQ(a->GetInputBlock(0), a->Ring(0).At(0));

    EXPECT_EQ(a->GetSpectrum(0, 1), nullptr);
    EXPECT_EQ(a->GetSpectrum(0, -16), nullptr);
    EXPECT_NE(a->GetSpectrum(0, -15), nullptr);
    EXPECT_EQ(a->GetRawSpectrum(0, 1), nullptr);
    EXPECT_EQ(a->GetFrameSamples(1, -16), nullptr);
    EXPECT_EQ(a->GetInputBlock(1), nullptr);
    EXPECT_EQ(a->GetSpectrum(2, 0), nullptr);
    EXPECT_EQ(a->GetNoisePrint(5), nullptr);
    EXPECT_EQ(a->IsCapturingNoise(5), 0);
    EXPECT_EQ(a->GetLevel(5, 0), 1.0);
    EXPECT_EQ(a->GetLevel(0, -16), 1.0);
    EXPECT_EQ(a->GetLevel(-1, 0), 1.0);
    a->SetFilter(7, 1, {});
    a->BeginNoiseCapture(7);

    const double level = a->GetLevel(1, 0);
    const std::vector<double> spectrum(a->GetSpectrum(1, 0), a->GetSpectrum(1, 0) + 2048);
    std::vector<short> odd(4096, -20000);
    a->ProcessBlock(odd.data(), 2047);
    a->ProcessBlock(odd.data(), 4096);
    a->ProcessBlock(nullptr, kBlock);
    EXPECT_EQ(a->GetFrameCount(), 1);
    EXPECT_EQ(a->GetLevel(1, 0), level);
    EXPECT_EQ(std::vector<double>(a->GetSpectrum(1, 0), a->GetSpectrum(1, 0) + 2048), spectrum);
    EXPECT_EQ(a->Ring(0).WritePos(), kBlock);
}
