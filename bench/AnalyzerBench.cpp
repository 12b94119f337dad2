// Cost of the analysis front end per 2048-sample block, with the engine's two-unit set-up (unit 1
// noise-reduced only where it bounds unit 0).
// The "rt_factor" counter is seconds of audio analysed per second of work: the real-time factor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/SignalAnalyzer.h"

using namespace cantalo;

namespace {

constexpr unsigned kRate = 44100;
constexpr unsigned kBlock = 2048;

std::vector<short> HarmonicToneWithNoise(unsigned blocks)
{
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::vector<short> samples(blocks * kBlock);
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        double x = noise(rng);
        for (int h = 1; h <= 6; ++h)
            x += 0.3 / h * std::sin(2.0 * std::numbers::pi * 220.0 * h * t);
        samples[n] = static_cast<short>(std::lround(32767.0 * std::clamp(x, -1.0, 1.0)));
    }
    return samples;
}

void BM_ProcessBlock(benchmark::State& state)
{
    auto analyzer = CreateSignalAnalyzer(kRate, kBlock, 16, 6144);
    analyzer->AddUnit(11025, 2048);
    analyzer->AddUnit(44100, 2048, 256);
    const unsigned blocks = 32;
    const auto samples = HarmonicToneWithNoise(blocks);
    unsigned b = 0;
    for (auto _ : state) {
        analyzer->ProcessBlock(samples.data() + (b % blocks) * kBlock, kBlock);
        benchmark::DoNotOptimize(analyzer->GetSpectrum(0, 0));
        ++b;
    }
    state.counters["rt_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessBlock);

// With noise reduction on: the print subtracted from the log spectra (robust 0), or the noise's
// power from the spectra, as the noise-robust mode does (robust 1).
void BM_ProcessBlockNoiseReduction(benchmark::State& state)
{
    auto analyzer = CreateSignalAnalyzer(kRate, kBlock, 16, 6144);
    analyzer->AddUnit(11025, 2048);
    analyzer->AddUnit(44100, 2048, 256);
    const std::vector<double> print(1024, 0.5);
    const std::vector<double> level(1024, -2.0);
    for (int unit = 0; unit < 2; ++unit)
        analyzer->SetFilter(unit, 1, print, level);
    analyzer->SetNoiseRobust(state.range(0) != 0);
    const unsigned blocks = 32;
    const auto samples = HarmonicToneWithNoise(blocks);
    unsigned b = 0;
    for (auto _ : state) {
        analyzer->ProcessBlock(samples.data() + (b % blocks) * kBlock, kBlock);
        benchmark::DoNotOptimize(analyzer->GetSpectrum(0, 0));
        ++b;
    }
    state.counters["rt_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessBlockNoiseReduction)->Arg(0)->Arg(1)->ArgName("robust");

} // namespace
