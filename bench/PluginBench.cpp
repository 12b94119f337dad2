// What the LV2 plugin costs a host: the time of each run() on host buffers (256 frames at
// 48000 Hz unless told otherwise) over a minute of a melody, as p50 / p99 / max against the
// buffer's duration (the goal: p99 under 5 % of it), and the resident memory one instance adds.
// The plugin is loaded from the build tree's bundle through lilv, as a host loads it.
//
// Usage: orc_plugin_bench [--rate HZ] [--frames N] [--seconds S]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/plugin/LilvHost.h"
#include "tests/plugin/Melody.h"

namespace {

// A line of /proc/self/status in kB, such as "VmRSS".
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + key.size());
    return -1;
}

double Percentile(std::vector<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[at];
}

} // namespace

int main(int argc, char** argv)
{
    unsigned rate = 48000;
    unsigned frames = 256;
    double seconds = 60.0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rate") == 0)
            rate = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
    }
    if (rate == 0 || frames == 0 || frames > cantalo::test::LilvHost::kMaxFrames ||
        !(seconds > 0)) {
        std::fprintf(stderr, "usage: orc_plugin_bench [--rate HZ] [--frames N] [--seconds S]\n");
        return 2;
    }

    const std::vector<float> melody =
        cantalo::test::RenderMelody(cantalo::test::ExpressiveMelody(), rate);
    // Everything the host itself holds is in place before the plugin is loaded.
    std::vector<float> buffer(frames);
    const long before = StatusKb("VmRSS");
    cantalo::test::LilvHost host(ORC_LV2_BUNDLE,
                                 "https://orvantis.example/cantalo/plugins/orcantalo", rate);
    if (!host.Ok()) {
        std::fprintf(stderr, "%s\n", host.Error().c_str());
        return 1;
    }
    host.Activate();

    const auto runs = static_cast<std::size_t>(seconds * rate / frames);
    std::vector<double> micros;
    micros.reserve(runs);
    std::size_t at = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        for (unsigned i = 0; i < frames; ++i, at = (at + 1) % melody.size())
            buffer[i] = melody[at];
        host.PrepareRun(buffer.data());
        const auto start = std::chrono::steady_clock::now();
        lilv_instance_run(host.Instance(), frames);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        host.CollectEvents();
    }
    const long after = StatusKb("VmRSS");

    const double budget = 1e6 * frames / rate;
    const double p50 = Percentile(micros, 0.50);
    const double p99 = Percentile(micros, 0.99);
    const double max = *std::max_element(micros.begin(), micros.end());
    std::size_t notes = 0;
    for (const auto& e : host.Events())
        notes += e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0;
    std::printf("run() on %u frames at %u Hz (%.0f us of sound), %zu runs, %zu notes played\n",
                frames, rate, budget, runs, notes);
    std::printf("  p50 %8.1f us  %6.2f %%\n", p50, 100.0 * p50 / budget);
    std::printf("  p99 %8.1f us  %6.2f %%  (goal: under 5 %%: %s)\n", p99, 100.0 * p99 / budget,
                p99 < 0.05 * budget ? "met" : "missed");
    std::printf("  max %8.1f us  %6.2f %%\n", max, 100.0 * max / budget);
    std::printf("  latency reported: %.0f frames (%.1f ms)\n", host.Control("latency"),
                1e3 * host.Control("latency") / rate);
    std::printf("resident memory: %ld kB before loading, %ld kB after the run (+%ld kB); "
                "peak %ld kB\n",
                before, after, after - before, StatusKb("VmHWM"));
    return 0;
}
