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
#include "cli/FileConversion.h"
#include "engine/ConverterEngine.h"
#include "tests/support/FakeCaptureSource.h"
#include "tests/support/SoundFile.h"

using namespace cantalo;

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 2048;

// A melody of harmonic tones at `rate`, a new note every half second, with a little noise.
std::vector<short> Melody(double seconds, int method, int rate = kRate)
{
    std::mt19937 rng(11 + method);
    std::normal_distribution<double> noise(0.0, 0.01);
    std::uniform_int_distribution<int> step(0, 24);
    std::vector<short> out(static_cast<std::size_t>(seconds * rate));
    double phase = 0.0;
    double f = 220.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        if (n % (rate / 2) == 0)
            f = 110.0 * std::pow(2.0, step(rng) / 12.0);
        phase += 2.0 * M_PI * f / rate;
        double x = noise(rng);
        for (int h = 1; h <= 6; ++h)
            x += 0.3 / h * std::sin(h * phase);
        out[n] = static_cast<short>(std::lround(32767.0 * std::clamp(x, -1.0, 1.0)));
    }
    return out;
}

struct NullSink : ConverterSink
{
    void OnNote(const NoteEvent& e) override { benchmark::DoNotOptimize(e.note); }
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
        engine->ProcessBlocks(samples.data() + (b % blocks) * kBlock, kBlock);
        ++b;
    }
    state.counters["rt_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlockPath)->Arg(0)->Arg(1)->Arg(2)->ArgName("method");

// Method 0 with noise reduction on, without (robust 0) and with (robust 1) the noise-robust mode.
void BM_BlockPathNoiseReduction(benchmark::State& state)
{
    NullSink sink;
    auto engine = CreateConverterEngine(&sink, std::make_unique<test::FakeCaptureSource>());
    engine->SetLevels(-150.6, -91.2, -11.9);
    engine->SetInstrument(0, 0.00025);
    const std::vector<double> print(1024, 0.5);
    const std::vector<double> level(1024, -2.0);
    engine->SetFilter(1, print.data(), print.data(), level.data(), level.data());
    engine->SetNoiseRobust(state.range(0) != 0);
    const auto samples = Melody(20.0, 0);
    const std::size_t blocks = samples.size() / kBlock;
    std::size_t b = 0;
    for (auto _ : state) {
        engine->ProcessBlocks(samples.data() + (b % blocks) * kBlock, kBlock);
        ++b;
    }
    state.counters["rt_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlockPathNoiseReduction)->Arg(0)->Arg(1)->ArgName("robust");

// The melody as a WAV file of `channels` equal channels at `rate`.
void WriteMelodyFile(const std::filesystem::path& path, double seconds, int rate, int channels)
{
    const auto mono = Melody(seconds, 0, rate);
    std::vector<short> samples;
    samples.reserve(mono.size() * channels);
    for (const short sample : mono)
        samples.insert(samples.end(), channels, sample);
    test::WriteSoundFile(path, samples, rate, channels);
}

// Converts `input` with orcantalo-convert's code, `seconds` long, into a trace or a Standard
// MIDI File at `out`.
void ConvertRepeatedly(benchmark::State& state, const std::filesystem::path& input,
                       const std::filesystem::path& out, bool midi, double seconds)
{
    StderrPresenter messages;
    convert::ConvertOptions options;
    options.input = input;
    options.quiet = true;
    (midi ? options.outputPath : options.tracePath) = out;
    for (auto _ : state) {
        convert::FileConversion conversion(messages);
        if (conversion.Run(options) != 0)
            state.SkipWithError("conversion failed");
    }
    state.counters["rt_factor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * seconds, benchmark::Counter::kIsRate);
}

// Whole-file conversion with orcantalo-convert's code: a generated melody as a WAV file, run
// with a trace (argument 0) or into a Standard MIDI File (argument 1).
void BM_ConvertFile(benchmark::State& state)
{
    const bool midi = state.range(0) == 1;
    const double seconds = midi ? 600.0 : 120.0;
    const auto dir = std::filesystem::temp_directory_path();
    const auto path = dir / "orc-bench-convert.wav";
    const auto out = dir / (midi ? "orc-bench-convert.mid" : "orc-bench-convert.csv");
    WriteMelodyFile(path, seconds, kRate, 1);
    ConvertRepeatedly(state, path, out, midi, seconds);
    std::filesystem::remove(path);
    std::filesystem::remove(out);
}
BENCHMARK(BM_ConvertFile)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("midi")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same melody, with a trace, from files at other rates and with two channels: resampling and
// mixing down should cost little beside the engine's own work at 44100 Hz mono.
void BM_ConvertFileAtRate(benchmark::State& state)
{
    const int rate = static_cast<int>(state.range(0));
    const int channels = static_cast<int>(state.range(1));
    const double seconds = 120.0;
    const auto dir = std::filesystem::temp_directory_path();
    const auto path = dir / "orc-bench-convert-rate.wav";
    const auto out = dir / "orc-bench-convert-rate.csv";
    WriteMelodyFile(path, seconds, rate, channels);
    ConvertRepeatedly(state, path, out, false, seconds);
    std::filesystem::remove(path);
    std::filesystem::remove(out);
}
BENCHMARK(BM_ConvertFileAtRate)
    ->Args({44100, 1})
    ->Args({48000, 2})
    ->Args({22050, 1})
    ->Args({96000, 2})
    ->ArgNames({"rate", "channels"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
