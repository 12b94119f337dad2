// orcantalo-convert as a user runs it: the whole process on a 15 s file, start-up and stop
// included. Wall time is the benchmark's time; "cpu_s" is the processor time the converter
// process used per run (user and system), "rt_factor" seconds of audio per second of wall time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/SoundFile.h"

extern char** environ;

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 15.0;

double ChildProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// A tune of harmonic notes, a new one every 0.4 s.
void WriteTune(const std::filesystem::path& path)
{
    std::vector<short> samples(static_cast<std::size_t>(kSeconds * kRate));
    double phase = 0.0;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const int note = 57 + static_cast<int>(n / (kRate * 2 / 5) * 5 % 17);
        phase += 2.0 * M_PI * 440.0 * std::pow(2.0, (note - 69) / 12.0) / kRate;
        double x = 0.0;
        for (int h = 1; h <= 5; ++h)
            x += 0.3 / h * std::sin(h * phase);
        samples[n] = static_cast<short>(std::lround(32767.0 * x));
    }
    cantalo::test::WriteSoundFile(path, samples, kRate);
}

bool RunConverter(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ConvertProcess(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path();
    const auto input = dir / ("orc-bench-process-" + std::to_string(getpid()) + ".wav");
    const auto output = dir / ("orc-bench-process-" + std::to_string(getpid()) + ".mid");
    WriteTune(input);
    const std::vector<std::string> args = {ORC_CONVERT_PATH, input.string(), "-o", output.string(),
                                           "--quiet"};
    const double processorBefore = ChildProcessorSeconds();
    for (auto _ : state) {
        if (!RunConverter(args)) {
            state.SkipWithError("orcantalo-convert failed");
            break;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = (ChildProcessorSeconds() - processorBefore) / runs;
    state.counters["rt_factor"] = benchmark::Counter(runs * kSeconds, benchmark::Counter::kIsRate);
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
BENCHMARK(BM_ConvertProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
