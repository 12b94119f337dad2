// The whole per-block path (analysis, pitch estimation, note decision) and whole-file
// conversion. "rt_factor" is seconds of audio handled per second of work.
#include <benchmark/benchmark.h>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "base/StderrPresenter.h"
#include "engine/ConverterEngine.h"
#include "tests/support/FakeCaptureSource.h"
#include "tools/FileConversion.h"

using namespace cantalo;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 2048;

// A melody of harmonic tones, a new note every half second, with a little noise.
std::vector<short> Melody(double seconds, int method)
{
    std::mt19937 rng(11 + method);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::uniform_int_distribution<int> step(0, 24);
    std::vector<short> out(static_cast<std::size_t>(seconds * kRate));
    double phase = 0.0;
    double f = 220.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        if (n % (kRate / 2) == 0)
            f = 110.0 * std::pow(2.0, step(rng) / 12.0);
        phase += 2.0 * M_PI * f / kRate;
        double x = noise(rng);
        for (int h = 1; h <= 6; ++h)
            x += 0.3 / h * std::sin(h * phase);
        out[n] = static_cast<short>(std::lround(32767.0 * std::clamp(x, -1.0, 1.0)));
    }
    return out;
}

struct NullSink : ConverterSink
{
    NoteCallback GetNoteCallback() override
    {
        return [](const NoteEvent* e) { benchmark::DoNotOptimize(e->note); };
    }
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int) override {}
};

void BM_BlockPath(benchmark::State& state)
{
    const int method = static_cast<int>(state.range(0));
    NullSink sink;
    auto engine = CreateConverterEngine(&sink, std::make_unique<test::FakeCaptureSource>());
    engine->SetLevels(-150.6, -91.2, -11.9);
    engine->SetInstrument(method, 0.00025);
    const auto samples = Melody(20.0, method);
    const std::size_t blocks = samples.size() / kBlock;
    std::size_t b = 0;
    for (auto _ : state) {
        ConverterEngine::ProcessCapturedSamples(samples.data() + (b % blocks) * kBlock, kBlock);
        ++b;
    }
    state.counters["rt_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlockPath)->Arg(0)->Arg(1)->Arg(2)->ArgName("method");

// Whole-file conversion with orcantalo-convert's code: a generated melody as a WAV file, run
// with a trace (argument 0) or into a Standard MIDI File (argument 1).
void BM_ConvertFile(benchmark::State& state)
{
    const bool midi = state.range(0) == 1;
    const double seconds = midi ? 600.0 : 120.0;
    const auto dir = std::filesystem::temp_directory_path();
    const auto path = dir / "orc-bench-convert.wav";
    const auto out = dir / (midi ? "orc-bench-convert.mid" : "orc-bench-convert.csv");
    {
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        const auto samples = Melody(seconds, 0);
        sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(f);
    }
    StderrPresenter messages;
    convert::ConvertOptions options;
    options.input = path;
    options.quiet = true;
    (midi ? options.outputPath : options.tracePath) = out;
    for (auto _ : state) {
        convert::FileConversion conversion(messages);
        if (conversion.Run(options) != 0)
            state.SkipWithError("conversion failed");
    }
    state.counters["rt_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * seconds, benchmark::Counter::kIsRate);
    std::filesystem::remove(path);
    std::filesystem::remove(out);
}
BENCHMARK(BM_ConvertFile)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("midi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
