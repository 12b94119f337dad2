// The converter engine as the window uses it from its own thread: destroyed while converting,
// stopped and started at once, with a capture thread that is blocked in the sink or racing the
// user-interface thread's settings.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <sched.h>
#include <semaphore>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "audio/FileSource.h"
#include "engine/ConverterEngine.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/Signals.h"
#include "tests/support/FakeCaptureSource.h"
#include "tests/support/SoundFile.h"

namespace cantalo::test {
namespace {

using namespace std::chrono_literals;

// Waits until `done` holds, for at most ten seconds.
template <typename Done> bool WaitUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A sink whose note callback can hold the capture thread: the first record it receives after
// `holdNext` is set waits until Release (or ten seconds). Every record may also take a while.
class HoldingSink : public ConverterSink
{
public:
    void OnConverterStopped() override { ++stops; }
    void OnNoisePrintCaptured(const double*, const double*) override { ++prints; }
    void OnConverterError(int) override { ++errors; }

    void Release() { release_.release(); }
    bool WaitUntilHeld() { return held_.try_acquire_for(10s); }

    std::atomic<bool> holdNext{false};
    std::atomic<int> perRecordMicroseconds{0};
    std::atomic<int> records{0};
    std::atomic<int> stops{0};
    std::atomic<int> prints{0};
    std::atomic<int> errors{0};

private:
    void OnNote(const NoteEvent&) override
    {
        ++records;
        if (holdNext.exchange(false)) {
            held_.release();
            (void)release_.try_acquire_for(10s);
        }
        if (const int us = perRecordMicroseconds.load())
            std::this_thread::sleep_for(std::chrono::microseconds(us));
    }

    std::binary_semaphore held_{0};
    std::binary_semaphore release_{0};
};

// An engine on a fake source whose ring the test fills and announces block by block.
struct ThreadedEngine
{
    explicit ThreadedEngine(ConverterSink& sink)
    {
        auto fake = std::make_unique<FakeCaptureSource>();
        source = fake.get();
        calls = fake->GetCalls();
        engine = CreateConverterEngine(&sink, std::move(fake));
    }

    // Writes `blocks` blocks of a harmonic tone after the last announced one and announces them
    // with one block boundary, so that the capture thread delivers them in one call.
    void Capture(unsigned blocks)
    {
        for (unsigned b = 0; b < blocks; ++b) {
            const std::vector<short> block = tone.Block(330.0, 0.5);
            source->Fill((written + b) * kBlock, kBlock,
                         [&](unsigned i) { return block[i % kBlock]; });
        }
        written += blocks;
        source->SetPositionBlocks(written % 16);
        source->Notify();
    }

    FakeCaptureSource* source = nullptr;
    std::shared_ptr<FakeCaptureSource::Calls> calls;
    std::unique_ptr<ConverterEngine> engine;
    ToneGenerator tone{{1.0, 0.6, 0.3}};
    unsigned written = 0;
};

TEST(EngineThreads, DestroyingWhileConvertingStopsOnceAndReleasesTheInput)
{
    HoldingSink sink;
    auto calls = std::shared_ptr<FakeCaptureSource::Calls>();
    {
        ThreadedEngine t(sink);
        calls = t.calls;
        ASSERT_EQ(t.engine->StartConverting(EngineHarness::PanelSettings()), 0);
        t.Capture(2);
        ASSERT_TRUE(WaitUntil([&] { return sink.records.load() == 2; }));
    }
    EXPECT_GE(sink.stops.load(), 1);
    EXPECT_EQ(sink.errors.load(), 0);
    EXPECT_EQ(calls->destroyed.load(), 1);
}

TEST(EngineThreads, AnAbandonedCaptureThreadTouchesNothingOnceItsSinkReturns)
{
    // The capture thread is held inside the note callback of the first of three blocks while
    // the engine is destroyed; the engine gives up waiting for it and is freed. When the
    // callback returns, the thread must leave without touching the engine, its analyzer or the
    // sink again.
    HoldingSink sink;
    auto t = std::make_unique<ThreadedEngine>(sink);
    auto calls = t->calls;
    ASSERT_EQ(t->engine->StartConverting(EngineHarness::PanelSettings()), 0);
    sink.holdNext = true;
    t->Capture(3);
    ASSERT_TRUE(sink.WaitUntilHeld());

    t.reset(); // waits for the capture thread as long as it may, then leaves it
    const int stopsAfterDestruction = sink.stops.load();
    sink.Release();

    ASSERT_TRUE(WaitUntil([&] { return calls->destroyed.load() == 1; }))
        << "the abandoned capture thread never ended";
    EXPECT_EQ(sink.records.load(), 1);
    EXPECT_EQ(sink.stops.load(), stopsAfterDestruction);
    EXPECT_EQ(sink.prints.load(), 0);
    EXPECT_EQ(sink.errors.load(), 0);
}

TEST(EngineThreads, BlocksOfAStoppedRunNeverReachTheNextRun)
{
    HoldingSink sink;
    ThreadedEngine t(sink);
    const ConverterSettings settings = EngineHarness::PanelSettings();
    ASSERT_EQ(t.engine->StartConverting(settings), 0);

    // Fifteen blocks in one delivery, slowly taken by the sink; stop and start again while the
    // first of them is being handled.
    sink.perRecordMicroseconds = 2000;
    sink.holdNext = true;
    t.Capture(15);
    ASSERT_TRUE(sink.WaitUntilHeld());
    sink.Release();
    ASSERT_EQ(t.engine->StopConverting(), 0);
    const int recordsAtStop = sink.records.load();
    ASSERT_EQ(t.engine->StartConverting(settings), 0);

    // At most the block in hand when the stop came was finished; the new run starts clean.
    EXPECT_LE(sink.records.load(), recordsAtStop + 1);
    EXPECT_EQ(t.engine->EventIndex(), 0);
    for (int i = 0; i < ConverterEngine::kRecords; ++i)
        EXPECT_EQ(t.engine->Record(i).frameCount, 0) << i;
    std::this_thread::sleep_for(50ms);
    EXPECT_LE(sink.records.load(), recordsAtStop + 1);
    t.engine->StopConverting();
}

TEST(EngineThreads, AnOnsetRequestedWhileIdleIsForgottenAtTheStart)
{
    EngineHarness h;
    h.engine->TriggerOnset();
    EXPECT_EQ(h.engine->OnsetRequested(), 1);
    ASSERT_EQ(h.engine->StartConverting(EngineHarness::PanelSettings()), 0);
    EXPECT_EQ(h.engine->OnsetRequested(), 0);
    h.engine->TriggerOnset(); // while converting it stays for the next block
    EXPECT_EQ(h.engine->OnsetRequested(), 1);
    h.engine->StopConverting();
}

TEST(EngineThreads, FilterAndNoisePrintRequestsRaceNoBlock)
{
    // The user-interface thread hands over noise prints, switches the filter and asks for noise
    // prints while the capture thread analyses blocks. Run under the thread sanitizer this
    // shows any unsynchronised access; here every request is answered.
    HoldingSink sink;
    ThreadedEngine t(sink);
    ConverterSettings settings = EngineHarness::PanelSettings();
    ASSERT_EQ(t.engine->StartConverting(settings), 0);

    std::atomic<bool> feeding{true};
    std::thread feeder([&] {
        while (feeding) {
            // Never more than half the ring ahead of the analysis, so no block is overwritten
            // while it is read.
            if (static_cast<int>(t.written) - sink.records.load() < 8)
                t.Capture(1);
            std::this_thread::sleep_for(200us);
        }
    });
    std::vector<double> print0(1024), print1(1024);
    int requests = 0;
    for (int i = 0; i < 300; ++i) {
        for (std::size_t k = 0; k < print0.size(); ++k) {
            print0[k] = 0.001 * ((i + k) % 7);
            print1[k] = 0.002 * ((i + k) % 5);
        }
        t.engine->SetFilter(i % 2, print0.data(), print1.data());
        if (i % 30 == 0) {
            t.engine->CaptureNoisePrint();
            ++requests;
        }
        if (i % 50 == 0) {
            settings.filterMode = 1 - settings.filterMode;
            t.engine->StartConverting(settings);
        }
        std::this_thread::sleep_for(100us);
    }
    t.engine->CaptureNoisePrint();
    ++requests;
    // The last request is answered once its ten blocks have been analysed.
    EXPECT_TRUE(WaitUntil([&] { return t.engine->GetNoisePrint() != nullptr; }));
    feeding = false;
    feeder.join();
    t.engine->StopConverting();
    EXPECT_GE(sink.prints.load(), 1);
    EXPECT_LE(sink.prints.load(), requests);
    EXPECT_EQ(sink.errors.load(), 0);
}

// A sung-like melody: harmonic notes with vibrato, soft onsets and breaths of noise between
// them, as a 44100 Hz mono WAV file.
std::filesystem::path WriteMelody(const std::filesystem::path& path)
{
    std::mt19937 rng(5);
    std::normal_distribution<double> noise(0.0, 0.004);
    const double notes[] = {60, 62, 64, 65, 67, 65, 64, 62, 60, 67, 72, 71, 69, 67};
    std::vector<short> samples;
    double phase = 0.0;
    for (double note : notes) {
        const int length = kRate * 2 / 5;
        for (int n = 0; n < length; ++n) {
            const double t = static_cast<double>(n) / kRate;
            const double f =
                NoteFrequency(note) * std::pow(2.0, 0.3 / 12 * std::sin(2 * M_PI * 5.5 * t));
            phase += 2 * M_PI * f / kRate;
            const double envelope = std::min({1.0, t / 0.05, (length - n) / (0.06 * kRate)});
            double x = 0.0;
            for (int h = 1; h <= 6; ++h)
                x += 0.35 / h * std::sin(h * phase);
            x = x * envelope + noise(rng);
            samples.push_back(static_cast<short>(std::lround(32767.0 * std::clamp(x, -1.0, 1.0))));
        }
        for (int n = 0; n < kRate / 20; ++n)
            samples.push_back(static_cast<short>(std::lround(32767.0 * noise(rng))));
    }
    EXPECT_TRUE(WriteSoundFile(path, samples, kRate)) << path;
    return path;
}

// Every record of one conversion of the file, as text.
class TraceSink : public ConverterSink
{
public:
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int) override { ++errors; }

    std::string trace;
    int errors = 0;

private:
    void OnNote(const NoteEvent& e) override
    {
        char line[128];
        std::snprintf(line, sizeof line, "%d %d %d %d %d %d %.9g\n", e.kind, e.note, e.volume,
                      e.bendLsb, e.bendMsb, e.brightness, e.frequency);
        trace += line;
    }
};

std::string Convert(const std::filesystem::path& file, int method)
{
    TraceSink sink;
    auto source = std::make_unique<FileSource>(file.string(), FileSource::Pace::Fast);
    FileSource* reader = source.get();
    auto engine = CreateConverterEngine(&sink, std::move(source));
    if (!engine)
        return "no engine";
    ConverterSettings settings = EngineHarness::PanelSettings();
    settings.method = method;
    if (engine->StartConverting(settings) != 0)
        return "no start";
    if (!reader->WaitUntilFinished(20s))
        return "unfinished";
    engine->StopConverting();
    engine.reset();
    return sink.errors == 0 ? sink.trace : "errors";
}

TEST(EngineThreads, TheSameFileGivesTheSameTraceOnABusyMachine)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("orc-engine-threads-" + std::to_string(getpid()) + ".wav");
    WriteMelody(path);

    // One core for the whole test, kept busy, so that the capture thread, the file's reader
    // and the starting thread take turns in ever different places.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    std::atomic<bool> busy{true};
    std::thread spinner([&] {
        volatile unsigned long spin = 0;
        while (busy.load(std::memory_order_relaxed))
            spin = spin + 1;
    });

    for (int method = 0; method <= 2; ++method) {
        const std::string first = Convert(path, method);
        ASSERT_GT(first.size(), 100u) << first;
        for (int run = 1; run < 8; ++run)
            EXPECT_EQ(Convert(path, method), first) << "method " << method << ", run " << run;
    }
    busy = false;
    spinner.join();
    sched_setaffinity(0, sizeof all, &all);
    std::filesystem::remove(path);
}

} // namespace
} // namespace cantalo::test
