// MidiOutput playing on JACK MIDI ports, received by a JACK client of the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "JackServerFixture.h"
#include "engine/NoteEvent.h"
#include "midi/MidiCapture.h"
#include "midi/MidiFileExporter.h"
#include "midi/MidiOutput.h"
#include "midi/SystemMidiDevice.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTestClient.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/StandardMidiFile.h"

namespace cantalo {
namespace {

using testing::JackTestClient;
using Message = JackTestClient::Message;
using namespace std::chrono_literals;

constexpr auto kArrival = 5000ms;

NoteEvent Report(std::uint8_t kind, std::uint8_t note, std::uint8_t volume, std::uint8_t bendLsb,
                 std::uint8_t bendMsb)
{
    NoteEvent e;
    e.kind = kind;
    e.note = note;
    e.volume = volume;
    e.bendLsb = bendLsb;
    e.bendMsb = bendMsb;
    return e;
}

class JackMidiPortTest : public testing::JackServerFixture
{
protected:
    // Waits for exactly the expected messages, in order.
    void ExpectArrival(const std::vector<Message>& expected)
    {
        EXPECT_TRUE(listener.WaitForMessages(expected.size(), kArrival))
            << "only some messages arrived";
        EXPECT_EQ(listener.TakeMessages(), expected);
    }

    int ListedId(const std::string& name) const
    {
        for (int id = 0; id < devices->DeviceCount(); ++id) {
            if (devices->DeviceName(id) == name) {
                return id;
            }
        }
        return -2;
    }

    void SetUp() override
    {
        JackServerFixture::SetUp();
        ASSERT_TRUE(listener.Ok());
        // The list is read now, so it holds the listener's input.
        devices = std::make_unique<SystemMidiDevice>();
        output = std::make_unique<MidiOutput>(devices.get(), &capture, &presenter);
        capture.Start();
    }

    JackTestClient listener{"orc-listener"};
    std::unique_ptr<SystemMidiDevice> devices;
    MidiCapture capture;
    test::RecordingPresenter presenter;
    std::unique_ptr<MidiOutput> output;
};

TEST_F(JackMidiPortTest, ListsJackInputsAndTheVirtualPortLast)
{
    const int listed = ListedId(listener.MidiInputName() + " (JACK)");
    EXPECT_GE(listed, 0);
    EXPECT_EQ(devices->VirtualPortId(), devices->DeviceCount() - 1);
    EXPECT_EQ(devices->DeviceName(devices->VirtualPortId()),
              "Orvantis Cantalo (virtual JACK port)");
    EXPECT_EQ(devices->DeviceName(-1), "Built-in synthesizer (FluidSynth)");
    EXPECT_EQ(devices->DeviceName(devices->DeviceCount()), "");
}

TEST_F(JackMidiPortTest, NotesBendAndControllersReachAClientOfTheVirtualPort)
{
    MidiOutput::Settings settings;
    settings.deviceId = devices->VirtualPortId();
    settings.channel = 3;
    output->TakeSettings(settings);
    output->OpenDevice();
    ASSERT_TRUE(output->DeviceOpen());
    EXPECT_TRUE(presenter.shown.empty());

    // Other programs connect to the virtual port; the set-up went out before anyone listened.
    const std::vector<std::string> ports =
        listener.FindPorts("^Orvantis Cantalo:", true, JackPortIsOutput);
    ASSERT_EQ(ports.size(), 1u);
    ASSERT_TRUE(listener.Connect(ports[0], listener.MidiInputName()));
    // Whatever of the set-up was still queued may or may not arrive (late on a busy machine);
    // start afresh once nothing has come for three tenths of a second.
    for (int quiet = 0, looks = 0; quiet < 3 && looks < 50; ++looks) {
        std::this_thread::sleep_for(100ms);
        quiet = listener.TakeMessages().empty() ? quiet + 1 : 0;
    }

    output->SetBrightnessEffect(true);
    NoteEvent note = Report(1, 60, 100, 0x12, 0x41);
    note.brightness = 90;
    output->ApplyEvent(note);
    ExpectArrival({{0x93, 60, 127}, {0xE3, 0x12, 0x41}, {0xB3, 11, 100}, {0xB3, 74, 90}});

    // A program change is two bytes on the wire.
    output->SetProgram(40);
    ExpectArrival({{0xC3, 40}, {0xB3, 101, 0}, {0xB3, 100, 0}, {0xB3, 6, 12}});

    // Moving to another device silences this one before its port goes away.
    const int listed = ListedId(listener.MidiInputName() + " (JACK)");
    ASSERT_GE(listed, 0);
    output->ApplyPreference(listed, 3, 0);
    ASSERT_TRUE(output->DeviceOpen());
    ExpectArrival(
        {{0x83, 60, 0}, {0xB3, 123, 0}, {0xC3, 40}, {0xB3, 101, 0}, {0xB3, 100, 0}, {0xB3, 6, 12}});

    output->ApplyEvent(Report(1, 62, 80, 0, 64));
    ExpectArrival({{0x93, 62, 127}, {0xE3, 0, 64}, {0xB3, 11, 80}, {0xB3, 74, 64}});
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(JackMidiPortTest, PortThatHasGoneFailsToOpenAndTheCaptureGoesOn)
{
    auto leaving = std::make_unique<JackTestClient>("orc-leaving");
    ASSERT_TRUE(leaving->Ok());
    const std::string name = leaving->MidiInputName() + " (JACK)";
    SystemMidiDevice list;
    int id = 0;
    while (id < list.DeviceCount() && list.DeviceName(id) != name) {
        ++id;
    }
    ASSERT_LT(id, list.DeviceCount()) << name << " is not listed";
    leaving.reset();

    MidiOutput out(&list, &capture, &presenter);
    MidiOutput::Settings settings;
    settings.deviceId = id;
    out.TakeSettings(settings);
    out.OpenDevice();
    EXPECT_FALSE(out.DeviceOpen());
    EXPECT_EQ(presenter.StringNumbers(), std::vector<int>{61290});
    // Program change (3 bytes), the three bend range controllers and brightness (4 each).
    EXPECT_EQ(capture.CapturedBytes(), 3 + 4 * 4);
}

TEST_F(JackMidiPortTest, PortThatGoesAwayWhilePlayingLeavesTheCaptureRecordingAndTheExportWhole)
{
    // A name of its own each time: a client of a name that has just gone may still be listed.
    static int round = 0;
    auto leaving = std::make_unique<JackTestClient>("orc-vanishing-" + std::to_string(++round));
    ASSERT_TRUE(leaving->Ok());
    SystemMidiDevice list;
    const std::string name = leaving->MidiInputName() + " (JACK)";
    int id = 0;
    while (id < list.DeviceCount() && list.DeviceName(id) != name) {
        ++id;
    }
    ASSERT_LT(id, list.DeviceCount()) << name << " is not listed";
    MidiOutput out(&list, &capture, &presenter);
    MidiFileExporter exporter(capture);
    exporter.BuildPrefix(30, "test");
    out.ApplyPreference(id, 0, 0);
    ASSERT_TRUE(out.DeviceOpen());

    // The same reports go to an output without a device: what the port's loss does to the
    // capture shows as a difference between the two.
    MidiCapture reference;
    reference.Start();
    MidiOutput unplugged(nullptr, &reference, nullptr);

    // A note with its bends and silent frames around it, before and after the port goes.
    const auto play = [&](std::uint8_t note) {
        for (MidiOutput* o : {&out, &unplugged}) {
            for (int frame = 0; frame < 20; ++frame) {
                o->ApplyEvent(Report(frame == 0 ? 1 : 0, note,
                                     static_cast<std::uint8_t>(90 + frame), 0,
                                     static_cast<std::uint8_t>(60 + frame % 8)));
            }
            for (int frame = 0; frame < 5; ++frame) {
                o->ApplyEvent(Report(0, 0, 0, 0, 64));
            }
        }
    };
    play(60);
    // The note goes on until the port has heard something: a port just connected may take a
    // few cycles to deliver.
    const auto deadline = std::chrono::steady_clock::now() + kArrival;
    while (!leaving->WaitForMessages(1, 20ms) && std::chrono::steady_clock::now() < deadline) {
        for (MidiOutput* o : {&out, &unplugged}) {
            o->ApplyEvent(Report(0, 60, 100, 0, 64));
        }
    }
    ASSERT_TRUE(leaving->WaitForMessages(1, 0ms)) << "the port never heard the note";
    const std::int32_t before = capture.CapturedBytes();
    const std::int32_t referenceBefore = reference.CapturedBytes();
    leaving.reset();
    std::this_thread::sleep_for(100ms);
    play(64);
    out.Silence();
    unplugged.Silence();

    EXPECT_GT(capture.CapturedBytes() - before, 20 * 5);
    EXPECT_EQ(capture.CapturedBytes() - before, reference.CapturedBytes() - referenceBefore);
    const std::vector<std::uint8_t> file = exporter.BuildFile();
    const test::MidiFile parsed = test::ParseMidiFile(file);
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.tracks.size(), 2u);
    EXPECT_EQ(parsed.tracks[1].length, static_cast<std::uint32_t>(capture.CapturedBytes()) + 19);
    std::vector<int> notesOn;
    for (const test::MidiFileEvent& e : parsed.tracks[1].events) {
        if (e.status == 0x90 && e.data2 > 0) {
            notesOn.push_back(e.data1);
        }
    }
    // Note 60 (again, when the port took a while to hear it), then 64 after the port went.
    ASSERT_GE(notesOn.size(), 2u);
    EXPECT_EQ(notesOn.back(), 64);
    EXPECT_EQ(std::count(notesOn.begin(), notesOn.end(), 60), notesOn.size() - 1);
    EXPECT_EQ(parsed.tracks[1].events.back().status, 0xFF);
    EXPECT_EQ(parsed.tracks[1].events.back().data1, 0x2F);
}

TEST(JackServerGone, VirtualPortWhoseServerHasGoneClosesWithoutHarm)
{
    test::JackServer server(testing::JackServerFixture::ServerOptions());
    ASSERT_TRUE(server.IsRunning()) << server.Error();
    MidiCapture capture;
    test::RecordingPresenter presenter;
    SystemMidiDevice devices;
    MidiOutput output(&devices, &capture, &presenter);
    output.ApplyPreference(devices.VirtualPortId(), 0, 0);
    ASSERT_TRUE(output.DeviceOpen());

    server.Stop();
    std::this_thread::sleep_for(200ms); // the clients notice that their server has gone
    // Any client opened now makes libjack free the clients of the gone server.
    EXPECT_FALSE(test::JackServer::Answers(server.Name()));
    output.ApplyEvent(Report(1, 60, 100, 0, 64));
    output.Silence();
    output.ApplyPreference(devices.VirtualPortId(), 1, 0);
    EXPECT_FALSE(output.DeviceOpen());
    EXPECT_EQ(presenter.StringNumbers(), std::vector<int>{61290});
}

} // namespace
} // namespace cantalo
