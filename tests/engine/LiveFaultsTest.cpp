// The engine on a live JACK input when things go wrong around it: converting started and
// stopped over and over while sound arrives, and the JACK server killed while capturing. Each
// test has a JACK server of its own with the dummy driver and a client playing a tone into the
// input. ORC_FAULT_CYCLES sets how many start/stop cycles run (100 unless set).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "audio/LiveInputSource.h"
#include "base/ConverterErrors.h"
#include "base/Messages.h"
#include "engine/ConverterEngine.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTonePlayer.h"

using namespace cantalo;
using namespace cantalo::test;
using namespace std::chrono_literals;

namespace {

// The address and thread sanitizers keep freed memory and shadows of their own; the address
// sanitizer finds leaks itself.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct FaultSink : ConverterSink
{
    void OnNote(const NoteEvent&) override { ++records; }
    void OnConverterStopped() override { ++stops; }
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int code) override
    {
        lastError = code;
        ++errorCount;
    }

    std::atomic<int> records{0};
    std::atomic<int> stops{0};
    std::atomic<int> lastError{0};
    std::atomic<int> errorCount{0};
};

template <typename Done> bool WaitFor(Done done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

long ResidentKib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

ConverterSettings Levels()
{
    ConverterSettings s;
    s.minLevel = -150.6;
    s.onsetLevel = -91.2;
    s.maxLevel = -11.9;
    return s;
}

// A server with a short period, so that the input delivers soon after each start, and a tone.
struct LiveInput
{
    LiveInput() : server({.period = 256})
    {
        if (server.IsRunning())
            player = std::make_unique<JackTonePlayer>(
                "orc-tone", JackTonePlayer::Tone(440.0, 44100, 1.0, {1.0, 0.6, 0.4}, 0.5));
    }
    JackServer server;
    std::unique_ptr<JackTonePlayer> player;
};

std::unique_ptr<ConverterEngine> LiveEngine(FaultSink& sink, LiveInputSource::Settings& settings)
{
    settings.api = "jack";
    return CreateConverterEngine(&sink, std::make_unique<LiveInputSource>(settings));
}

} // namespace

TEST(LiveFaults, StartAndStopOverAndOverNeitherHangsNorLeaksNorReportsLate)
{
    int cycles = 100;
    if (const char* wanted = std::getenv("ORC_FAULT_CYCLES"))
        cycles = std::max(1, std::atoi(wanted));
    LiveInput input;
    ASSERT_TRUE(input.server.IsRunning()) << input.server.Error();
    ASSERT_TRUE(input.player && input.player->IsOpen());
    FaultSink sink;
    LiveInputSource::Settings settings;
    auto engine = LiveEngine(sink, settings);
    ASSERT_NE(engine, nullptr) << "error " << sink.lastError;

    long residentAtTenth = 0;
    int late = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const int before = sink.records;
        ASSERT_EQ(engine->StartConverting(Levels()), 0) << "cycle " << cycle;
        // The input's ports are connected while it runs; a stop disconnects them.
        ASSERT_GE(input.player->ConnectTo(settings.clientName + ":.*"), 1) << "cycle " << cycle;
        // Stopped at once every other cycle, after the first block otherwise.
        if (cycle % 2 == 1) {
            ASSERT_TRUE(WaitFor([&] { return sink.records > before; }, 5s))
                << "no block in cycle " << cycle;
        }
        ASSERT_EQ(engine->StopConverting(), 0);
        ASSERT_TRUE(engine->WaitForCaptureThread()) << "cycle " << cycle;
        // Nothing of the run arrives once its capture thread has ended; every tenth cycle waits
        // longer than a block for a straggler.
        const int stopped = sink.records;
        std::this_thread::sleep_for(cycle % 10 == 0 ? 60ms : 1ms);
        if (sink.records != stopped)
            ++late;
        if (cycle + 1 == std::max(1, cycles / 10))
            residentAtTenth = ResidentKib();
    }
    std::this_thread::sleep_for(100ms);
    const long residentAtEnd = ResidentKib();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(sink.errorCount, 0) << "last error " << sink.lastError;
    EXPECT_EQ(engine->IsConverting(), 0);
    // libjack keeps no more per cycle: a leak of a few hundred bytes per cycle
    // would show over the cycles after the first tenth. Under a sanitizer the resident size
    // says nothing of leaks.
    if (!kSanitized) {
        EXPECT_LT(residentAtEnd - residentAtTenth, 2048)
            << residentAtTenth << " KiB after a tenth of " << cycles << " cycles, " << residentAtEnd
            << " KiB at the end";
    }
    std::printf("%d start/stop cycles, %d records, resident %ld KiB after a tenth, %ld KiB at the "
                "end\n",
                cycles, sink.records.load(), residentAtTenth, residentAtEnd);
}

TEST(LiveFaults, ServerKilledWhileCapturingStopsWithTheMessageAndANewServerConvertsAgain)
{
    FaultSink sink;
    LiveInputSource::Settings settings;
    std::unique_ptr<ConverterEngine> engine;
    {
        LiveInput input;
        ASSERT_TRUE(input.server.IsRunning()) << input.server.Error();
        engine = LiveEngine(sink, settings);
        ASSERT_NE(engine, nullptr) << "error " << sink.lastError;
        ASSERT_EQ(engine->StartConverting(Levels()), 0);
        ASSERT_GE(input.player->ConnectTo(settings.clientName + ":.*"), 1);
        ASSERT_TRUE(WaitFor([&] { return sink.records >= 5; }, 10s));

        input.server.Stop(); // killed under the feet of its clients
        ASSERT_TRUE(WaitFor([&] { return sink.errorCount > 0; }, 10s)) << "no error reported";
        EXPECT_EQ(sink.lastError, errors::kCaptureRead);
        EXPECT_EQ(StringText(61249 - sink.lastError), "Error in sound input process");
        ASSERT_TRUE(WaitFor([&] { return engine->IsConverting() == 0; }, 5s));
        EXPECT_GE(sink.stops, 1);
        const int records = sink.records;
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(sink.records, records) << "records after the input failed";
        EXPECT_EQ(sink.errorCount, 1);
    }

    // A server again: a converter made afresh converts once more, as orcantalo-live and
    // orcantalo-convert make theirs for every run.
    engine.reset();
    LiveInput again;
    ASSERT_TRUE(again.server.IsRunning()) << again.server.Error();
    const int errorsBefore = sink.errorCount;
    engine = LiveEngine(sink, settings);
    ASSERT_NE(engine, nullptr) << "error " << sink.lastError;
    ASSERT_EQ(engine->StartConverting(Levels()), 0) << "error " << sink.lastError;
    ASSERT_GE(again.player->ConnectTo(settings.clientName + ":.*"), 1);
    const int before = sink.records;
    EXPECT_TRUE(WaitFor([&] { return sink.records >= before + 5; }, 10s));
    EXPECT_EQ(engine->StopConverting(), 0);
    EXPECT_EQ(sink.errorCount, errorsBefore);
    engine.reset();
}

TEST(LiveFaults, AServerThatStopsAnsweringEndsTheRunWithTheMessageAndTheStopReturns)
{
    FaultSink sink;
    LiveInputSource::Settings settings;
    LiveInput input;
    ASSERT_TRUE(input.server.IsRunning()) << input.server.Error();
    auto engine = LiveEngine(sink, settings);
    ASSERT_NE(engine, nullptr) << "error " << sink.lastError;
    ASSERT_EQ(engine->StartConverting(Levels()), 0);
    ASSERT_GE(input.player->ConnectTo(settings.clientName + ":.*"), 1);
    ASSERT_TRUE(WaitFor([&] { return sink.records >= 2; }, 10s));

    input.server.Freeze(true);
    ASSERT_TRUE(WaitFor([&] { return sink.errorCount > 0; }, 10s)) << "no error reported";
    EXPECT_EQ(sink.lastError, errors::kCaptureRead);
    // Closing the client would wait for the server for ever: it is set aside, and the server's
    // farewell when it goes on and ends finds it there.
    const auto stopping = std::chrono::steady_clock::now();
    EXPECT_EQ(engine->StopConverting(), 0);
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 10s);
    input.server.Stop();
}
