// The engine on a live input: a JACK server of the test's own with the dummy driver, the JACK
// input, and a JACK client of the test playing a harmonic tone into it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "audio/LiveInputSource.h"
#include "engine/ConverterEngine.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTonePlayer.h"

using namespace cantalo;
using namespace cantalo::test;
using namespace std::chrono_literals;

namespace {

// Counts what arrives on the capture thread.
struct LiveSink : ConverterSink
{
    void OnConverterStopped() override { ++stops; }
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int code) override { lastError = code; }

    void OnNote(const NoteEvent& e) override
    {
        ++records;
        if (e.note == 69 && e.volume > 0)
            ++tonalRecords;
    }

    std::atomic<int> records{0};
    std::atomic<int> tonalRecords{0};
    std::atomic<int> stops{0};
    std::atomic<int> lastError{0};
};

} // namespace

TEST(LiveEngine, ToneIntoTheJackInputComesOutAsItsNote)
{
    JackServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error();
    JackTonePlayer player("orc-tone",
                          JackTonePlayer::Tone(440.0, 44100, 1.0, {1.0, 0.6, 0.4, 0.3}, 0.5));
    ASSERT_TRUE(player.IsOpen()) << player.Error();

    LiveSink sink;
    LiveInputSource::Settings settings;
    settings.api = "jack";
    auto source = std::make_unique<LiveInputSource>(settings);
    LiveInputSource* live = source.get();
    auto engine = CreateConverterEngine(&sink, std::move(source));
    ASSERT_NE(engine, nullptr) << "error " << sink.lastError << ": " << live->LastError();

    ConverterSettings s;
    s.minLevel = -150.6;
    s.onsetLevel = -91.2;
    s.maxLevel = -11.9;
    ASSERT_EQ(engine->StartConverting(s), 0) << live->LastError();
    ASSERT_GE(player.ConnectTo(settings.clientName + ":.*"), 1);

    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (sink.tonalRecords < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    EXPECT_GE(sink.tonalRecords, 10) << sink.records << " records in all";

    EXPECT_EQ(engine->StopConverting(), 0);
    EXPECT_EQ(engine->IsConverting(), 0);
    EXPECT_GE(sink.stops, 1);
    const int after = sink.records;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(sink.records, after) << "records after the stop";
    engine.reset(); // waits for the capture thread and releases the input
    EXPECT_EQ(sink.lastError, 0);
}
