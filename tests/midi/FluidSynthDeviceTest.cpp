// The built-in synthesizer: the real SoundFont played through FluidSynth's JACK driver into a
// JACK client of the test, and the ways opening it fails.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "JackServerFixture.h"
#include "tests/support/JackTestClient.h"
#include "engine/NoteEvent.h"
#include "midi/FluidSynthDevice.h"
#include "midi/MidiCapture.h"
#include "midi/MidiOutput.h"
#include "midi/SystemMidiDevice.h"
#include "tests/support/JackServer.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TemporaryDirectory.h"

namespace cantalo {
namespace {

using testing::JackTestClient;
using namespace std::chrono_literals;

constexpr float kAudible = 0.01f;  // -40 dB full scale
constexpr float kQuiet = 0.001f;   // -60 dB full scale
constexpr auto kSoundTimeout = 5s; // loading the SoundFont is done by then

// The loudest sample of the window that follows.
float PeakOver(JackTestClient& listener, std::chrono::milliseconds window)
{
    listener.ResetPeak();
    std::this_thread::sleep_for(window);
    return listener.Peak();
}

bool WaitFor(JackTestClient& listener, bool audible, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const float peak = PeakOver(listener, 100ms);
        if (audible ? peak > kAudible : peak < kQuiet) {
            return true;
        }
    }
    return false;
}

NoteEvent Note(std::uint8_t note)
{
    NoteEvent e;
    e.kind = 1;
    e.note = note;
    e.volume = 110;
    e.bendLsb = 0;
    e.bendMsb = 64;
    return e;
}

class FluidSynthJackTest : public testing::JackServerFixture
{
protected:
    JackTestClient listener{"orc-ears"};
    MidiCapture capture;
    test::RecordingPresenter presenter;
};

TEST_F(FluidSynthJackTest, BuiltInSynthesizerTurnsANoteIntoAudibleSamples)
{
    ASSERT_TRUE(listener.Ok());
    SystemMidiDevice devices;
    MidiOutput output(&devices, &capture, &presenter);
    capture.Start();
    output.OpenDevice(); // device -1
    ASSERT_TRUE(output.DeviceOpen());
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(devices.SynthAudioDriver(), "jack");

    const std::vector<std::string> outputs =
        listener.FindPorts("^Orvantis Cantalo:", false, JackPortIsOutput);
    ASSERT_EQ(outputs.size(), 2u);
    const std::vector<std::string> inputs = listener.AudioInputNames();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        ASSERT_TRUE(listener.Connect(outputs[i], inputs[i]));
    }

    EXPECT_LT(PeakOver(listener, 300ms), kQuiet) << "sound before any note";
    output.ApplyEvent(Note(60));
    EXPECT_TRUE(WaitFor(listener, true, kSoundTimeout)) << "the note stayed silent";
    output.ApplyEvent(Note(60)); // sustained: bend and volume only
    EXPECT_GT(PeakOver(listener, 200ms), kAudible);

    output.Silence();
    EXPECT_TRUE(WaitFor(listener, false, kSoundTimeout)) << "the note went on after Silence";

    // Opening the synthesizer again keeps it playing without loading the SoundFont anew.
    output.OpenDevice();
    ASSERT_TRUE(output.DeviceOpen());
    output.ApplyEvent(Note(67));
    EXPECT_TRUE(WaitFor(listener, true, kSoundTimeout)) << "silent after reopening";
    output.Silence();
}

TEST_F(FluidSynthJackTest, MissingSoundFontFailsToOpen)
{
    FluidSynthDevice synth("/nonexistent/none.sf2", {"jack"}, "orc-no-font");
    EXPECT_EQ(synth.Open(), -1);
    EXPECT_FALSE(synth.IsOpen());
    EXPECT_EQ(synth.AudioDriver(), "");

    SystemMidiDevice devices("/nonexistent/none.sf2");
    MidiOutput output(&devices, &capture, &presenter);
    capture.Start();
    output.OpenDevice();
    EXPECT_FALSE(output.DeviceOpen());
    EXPECT_EQ(presenter.StringNumbers(), std::vector<int>{61290});
    EXPECT_GT(capture.CapturedBytes(), 0) << "the set-up is recorded all the same";
}

TEST(FluidSynthWithoutJack, NoAudioOutputFailsToOpenAndStartsNoServer)
{
    const std::string absent = "orc-absent-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", absent.c_str(), 1);
    // A home whose .jackdrc would let libjack start a (dummy) server, as on a machine with a
    // sound card, so that starting one behind the user's back would show.
    const test::TemporaryDirectory home("orc-home");
    ASSERT_TRUE(home.IsCreated());
    std::ofstream(home.Path() / ".jackdrc") << "/usr/bin/jackd -r -d dummy -r 44100 -p 1024\n";
    const char* previousHome = std::getenv("HOME");
    const std::string savedHome = previousHome ? previousHome : "";
    setenv("HOME", home.Path().c_str(), 1);

    FluidSynthDevice synth(FluidSynthDevice::kDefaultSoundFont, {"jack"});
    EXPECT_EQ(synth.Open(), -1);
    EXPECT_FALSE(synth.IsOpen());
    EXPECT_FALSE(test::JackServer::Answers(absent))
        << "opening the synthesizer started a JACK server";

    synth.Send(0x7F3C90); // dropped while closed
    FluidSynthDevice noDrivers(FluidSynthDevice::kDefaultSoundFont, {});
    EXPECT_EQ(noDrivers.Open(), -1);

    setenv("HOME", savedHome.c_str(), 1);
}

TEST(FluidSynthWithoutJack, SynthWhoseJackServerHasGoneIsOpenedAnew)
{
    test::JackServer server(testing::JackServerFixture::ServerOptions());
    ASSERT_TRUE(server.IsRunning()) << server.Error();
    FluidSynthDevice synth(FluidSynthDevice::kDefaultSoundFont, {"jack"}, "orc-stranded");
    ASSERT_EQ(synth.Open(), 0);
    EXPECT_EQ(synth.Open(), 0) << "reopening with the server there";

    server.Stop();
    std::this_thread::sleep_for(200ms); // the clients notice that their server has gone
    // Any client opened now makes libjack free the clients of the gone server.
    EXPECT_FALSE(test::JackServer::Answers(server.Name()));
    EXPECT_EQ(synth.Open(), -1) << "a synth without its server reported as open";
    EXPECT_FALSE(synth.IsOpen());
}

} // namespace
} // namespace cantalo
