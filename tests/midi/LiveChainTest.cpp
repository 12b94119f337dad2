// The live program's whole road under a JACK server of the test's own: a tone played into the
// engine's JACK input comes out of the program's virtual JACK MIDI port as note on, pitch bend
// and controller messages, received by a JACK MIDI client of the test.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "audio/LiveInputSource.h"
#include "engine/ConverterEngine.h"
#include "midi/MidiCapture.h"
#include "midi/MidiOutput.h"
#include "midi/SystemMidiDevice.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTestClient.h"
#include "tests/support/JackTonePlayer.h"

namespace cantalo {
namespace {

using namespace std::chrono_literals;
using Message = testing::JackTestClient::Message;

// Plays every report, as the main panel does on its thread.
struct PlayingSink : ConverterSink
{
    explicit PlayingSink(MidiOutput& output) : output(output) {}

    void OnNote(const NoteEvent& e) override { output.ApplyEvent(e); }
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int code) override { lastError = code; }

    MidiOutput& output;
    std::atomic<int> lastError{0};
};

TEST(LiveChain, ToneInComesOutOfTheVirtualPortAsMidi)
{
    test::JackServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error();
    test::JackTonePlayer player(
        "orc-tone", test::JackTonePlayer::Tone(440.0, 44100, 1.0, {1.0, 0.6, 0.4, 0.3}, 0.5));
    ASSERT_TRUE(player.IsOpen()) << player.Error();
    testing::JackTestClient listener("orc-listener");
    ASSERT_TRUE(listener.Ok());

    SystemMidiDevice devices;
    ASSERT_GE(devices.VirtualPortId(), 0);
    MidiCapture capture;
    MidiOutput output(&devices, &capture, nullptr);
    MidiOutput::Settings settings;
    settings.deviceId = devices.VirtualPortId();
    output.TakeSettings(settings);
    capture.Start();
    output.OpenDevice();
    ASSERT_TRUE(output.DeviceOpen());
    const auto ports = listener.FindPorts("^Orvantis Cantalo:", true, JackPortIsOutput);
    ASSERT_EQ(ports.size(), 1u);
    ASSERT_TRUE(listener.Connect(ports[0], listener.MidiInputName()));
    std::this_thread::sleep_for(200ms);
    listener.TakeMessages(); // the set-up, as far as it arrived

    PlayingSink sink(output);
    LiveInputSource::Settings input;
    input.api = "jack";
    auto engine = CreateConverterEngine(&sink, std::make_unique<LiveInputSource>(input));
    ASSERT_NE(engine, nullptr) << "error " << sink.lastError;
    ConverterSettings s;
    s.minLevel = -150.6;
    s.onsetLevel = -91.2;
    s.maxLevel = -11.9;
    ASSERT_EQ(engine->StartConverting(s), 0);
    ASSERT_GE(player.ConnectTo(input.clientName + ":.*"), 1);

    // Wait for a note on of A4, then a few frames of bend and volume after it.
    bool noteOn = false;
    int bends = 0;
    int volumes = 0;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while ((!noteOn || bends < 3 || volumes < 3) && std::chrono::steady_clock::now() < deadline) {
        listener.WaitForMessages(1, 200ms);
        for (const Message& m : listener.TakeMessages()) {
            if (m.size() == 3 && m[0] == 0x90 && m[1] == 69 && m[2] == 127)
                noteOn = true;
            else if (noteOn && m.size() == 3 && m[0] == 0xE0)
                ++bends;
            else if (noteOn && m.size() == 3 && m[0] == 0xB0 && m[1] == 11 && m[2] > 0)
                ++volumes;
        }
    }
    EXPECT_TRUE(noteOn);
    EXPECT_GE(bends, 3);
    EXPECT_GE(volumes, 3);

    engine->StopConverting();
    engine.reset();
    output.Silence();
    EXPECT_EQ(sink.lastError, 0);
}

} // namespace
} // namespace cantalo
