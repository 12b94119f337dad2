// MidiOutput over a device that records what reaches it and the real capture store.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/Messages.h"
#include "engine/NoteEvent.h"
#include "midi/MidiCapture.h"
#include "midi/MidiDevice.h"
#include "midi/MidiOutput.h"
#include "tests/support/RecordingPresenter.h"

namespace cantalo {
namespace {

// Compared with the string number of the message the presenter receives when the device refuses to
// open.
constexpr int kFailedToOpenMidiDevice = 61290;

// One message as the three bytes of a packed word. Messages with a single data byte, such as a
// program change, hold 0 in data2, and equality compares that byte too.
struct Msg
{
    std::uint8_t status; // with the channel
    std::uint8_t data1;
    std::uint8_t data2;
    bool operator==(const Msg&) const = default;
};

// Found by GoogleTest when a comparison fails. The casts to int matter because a uint8_t would
// print as a character, and std::dec is needed because std::hex stays in force on the stream:
// NoteOn(60) prints as {0x90, 60, 127}.
std::ostream& operator<<(std::ostream& out, const Msg& m)
{
    return out << std::hex << "{0x" << int(m.status) << ", " << std::dec << int(m.data1) << ", "
               << int(m.data2) << "}";
}

// Stands in for the MIDI service with devices 0 to 2, and also accepts id -1, which DeviceCount
// does not count. MidiOutput keeps a pointer to it, so a test can change refuse or read opened and
// sent while the output is in use.
class RecordingDevice : public MidiDevice
{
public:
    int DeviceCount() const override { return 3; }
    std::string DeviceName(int id) const override
    {
        return id >= -1 && id < 3 ? "device " + std::to_string(id) : "";
    }
    int Open(int id) override
    {
        // Noted before the result is known, so a refused or invalid id is listed as well and
        // opened.back() is the latest attempt.
        opened.push_back(id);
        // A failed attempt also clears open, so a device opened earlier no longer counts as open.
        open = !refuse && id >= -1 && id < DeviceCount();
        return open ? 0 : -1;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    // Unpacks the word from its low byte up: 0x007F3C90 becomes status 0x90, note 60, velocity
    // 127. The message is stored even while the device is closed, so an empty list shows that
    // MidiOutput itself held back.
    void Send(std::uint32_t word) override
    {
        EXPECT_EQ(word >> 24, 0u) << "top byte of a packed message";
        sent.push_back({std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16)});
    }
    // What was sent since the last call.
    std::vector<Msg> Take() { return std::exchange(sent, {}); }

    // Set by a test before OpenDevice to make the next attempts fail, whatever the id.
    bool refuse = false;
    bool open = false;
    std::vector<int> opened;
    // Grows until Take empties it. A test calls Take once to drop the messages of its preparation
    // and again to read those of the step it checks.
    std::vector<Msg> sent;
};

// Builds one engine report. The defaults give a centred bend (0, 64) and a middle brightness, so a
// case names only the values it is about.
NoteEvent Report(std::uint8_t kind, std::uint8_t note, std::uint8_t volume,
                 std::uint8_t bendLsb = 0, std::uint8_t bendMsb = 64, std::uint8_t brightness = 64)
{
    NoteEvent e;
    e.kind = kind;
    e.note = note;
    e.volume = volume;
    // A report without a note holds 128 here whatever the caller passes. That is one above the
    // largest MIDI data byte, so it would show up if it were ever sent unchanged.
    e.bendLsb = note ? bendLsb : 128;
    e.bendMsb = bendMsb;
    e.brightness = brightness;
    return e;
}

// A report with neither note nor volume. It ends a sounding note, and the capture counts it as a
// silent frame.
NoteEvent Silent()
{
    return Report(0, 0, 0, 128, 64);
}

// Expected messages on channel 0.
Msg NoteOn(int note)
{
    // The velocity is 127 whatever the report's volume, since the level travels in a controller:
    // volume 100 gives NoteOn(60) followed by Cc(11, 100).
    return {0x90, std::uint8_t(note), 127};
}
Msg NoteOff(int note)
{
    return {0x80, std::uint8_t(note), 0};
}
Msg Bend(int lsb, int msb)
{
    // The low seven bits come first. The centre (0, 64) is 64 * 128 = 8192, the middle of the
    // 14-bit range.
    return {0xE0, std::uint8_t(lsb), std::uint8_t(msb)};
}
Msg Cc(int controller, int value)
{
    return {0xB0, std::uint8_t(controller), std::uint8_t(value)};
}
Msg Program(int program)
{
    // A program change has one data byte. The 0 fills the third place, as it does in the word that
    // reaches the device.
    return {0xC0, std::uint8_t(program), 0};
}
// Controllers 101 and 100 select registered parameter 0, the pitch bend range, and controller 6
// then sets it to 12 semitones. The selection has to come before the value, and the comparisons
// check that order.
const std::vector<Msg> kBendRange = {Cc(101, 0), Cc(100, 0), Cc(6, 12)};

std::vector<Msg> Concat(std::vector<Msg> a, const std::vector<Msg>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives each test an output that is already set up, with the set-up messages dropped from the
// device but still in the capture. Tests therefore see only what they cause, and use setupBytes to
// skip the start of the recording.
class MidiOutputTest : public ::testing::Test
{
protected:
    // output receives the addresses of the three members declared before it. They are built first
    // and destroyed last, so the pointers stay valid for its whole life; moving output above them
    // would break that.
    MidiOutputTest() : output(&device, &capture, &presenter)
    {
        // The recording starts before the device is opened so that the set-up lands in it, as it
        // would in a real run. setupBytes is read afterwards and marks where that part ends.
        capture.Start();
        output.OpenDevice();
        device.Take();
        setupBytes = capture.CapturedBytes();
    }

    // The track bytes recorded after the set-up.
    std::vector<std::uint8_t> RecordedSinceSetup()
    {
        // Valid only while the recording begun in the constructor goes on. After another
        // capture.Start() the offset in setupBytes would no longer match the stored bytes.
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(capture.ReadCaptured(bytes));
        bytes.erase(bytes.begin(), bytes.begin() + setupBytes);
        return bytes;
    }

    RecordingDevice device;
    MidiCapture capture;
    test::RecordingPresenter presenter;
    MidiOutput output;
    // With the default settings this becomes 19: 3 bytes for the program change and 4 for each of
    // the controllers 101, 100, 6 and 74.
    std::int32_t setupBytes = 0;
};

// ---- Frames: what each report of a sequence sends ------------------------------------------

struct FrameCase
{
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    // May be null when the default settings are wanted.
    std::function<void(MidiOutput&)> settings;
    std::vector<NoteEvent> before; // reports played first
    NoteEvent last;                // the report whose messages are checked
    std::vector<Msg> expected;     // what the last report sends
    std::uint32_t silentFrames;    // silent frames pending in the capture afterwards
};

// Makes GoogleTest show the case by its name instead of dumping the bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameTest : public MidiOutputTest, public ::testing::WithParamInterface<FrameCase>
{};

TEST_P(FrameTest, SendsWhatTheReportCallsFor)
{
    const FrameCase& c = GetParam();
    // Calling an empty std::function throws std::bad_function_call, so cases without settings have
    // to skip this step.
    if (c.settings) {
        c.settings(output);
        device.Take();
    }
    for (const NoteEvent& e : c.before) {
        output.ApplyEvent(e);
    }
    // Drops what the earlier reports sent. Their effect on the output's state stays, and that
    // state decides what the last report sends.
    device.Take();
    output.ApplyEvent(c.last);
    EXPECT_EQ(device.Take(), c.expected);
    // The count covers the earlier reports too, but a played note clears it: Silent() followed by
    // an attack leaves 0, not 1.
    EXPECT_EQ(capture.SilentFrames(), c.silentFrames);
}

// Kind 1 always attacks, kind 2 attacks only after kind 0, and kind 0 attacks only when the note
// differs from the sounding one. An attack ends the old note first. The octave adds 12 semitones a
// step and only results from 1 to 127 are played: 60 - 60 = 0 and 70 + 60 = 130 are not, while 60
// + 60 = 120 is. Such a note ends the sounding one but, unlike volume 0, counts no silent frame.
// Data bytes above 127 are cut to 127, as volume 200 and bend 128 show.
const FrameCase kFrameCases[] = {
    {"AttackSendsNoteOnBendAndExpression",
     nullptr,
     {},
     Report(1, 60, 100, 5, 66),
     {NoteOn(60), Bend(5, 66), Cc(11, 100)},
     0},
    {"SustainedNoteSendsOnlyBendAndVolume",
     nullptr,
     {Report(1, 60, 100)},
     Report(0, 60, 90, 7, 63),
     {Bend(7, 63), Cc(11, 90)},
     0},
    {"VolumeZeroEndsTheNoteAndSendsNothingElse",
     nullptr,
     {Report(1, 60, 100)},
     Report(0, 60, 0, 9, 70, 99),
     {NoteOff(60)},
     1},
    {"VolumeZeroWithoutANoteSendsNothingAndCountsASilentFrame", nullptr, {}, Silent(), {}, 1},
    {"TranspositionBelowOneSendsNothingAndCountsNoSilentFrame",
     [](MidiOutput& o) { o.SetOctave(-5); },
     {},
     Report(1, 50, 100),
     {},
     0},
    {"TranspositionToExactlyZeroSendsNothing",
     [](MidiOutput& o) { o.SetOctave(-5); },
     {},
     Report(1, 60, 100),
     {},
     0},
    {"TranspositionAbove127IsNotPlayed",
     [](MidiOutput& o) { o.SetOctave(5); },
     {},
     Report(1, 70, 100),
     {},
     0},
    {"TranspositionAbove127EndsTheSoundingNote",
     [](MidiOutput& o) { o.SetOctave(5); },
     {Report(1, 60, 100)},
     Report(0, 70, 100),
     {NoteOff(120)},
     0},
    {"OctaveIsAppliedToTheNote",
     [](MidiOutput& o) { o.SetOctave(-2); },
     {},
     Report(1, 60, 100),
     {NoteOn(36), Bend(0, 64), Cc(11, 100)},
     0},
    {"SameNoteWithKind1ReAttacks",
     nullptr,
     {Report(1, 60, 100)},
     Report(1, 60, 100),
     {NoteOff(60), NoteOn(60), Bend(0, 64), Cc(11, 100)},
     0},
    {"NewNoteWithoutOnsetEndsTheOldOne",
     nullptr,
     {Report(1, 60, 100)},
     Report(0, 62, 100),
     {NoteOff(60), NoteOn(62), Bend(0, 64), Cc(11, 100)},
     0},
    {"Kind2AfterKind0ReAttacksTheSameNote",
     nullptr,
     {Report(1, 60, 100), Report(0, 60, 100)},
     Report(2, 60, 100),
     {NoteOff(60), NoteOn(60), Bend(0, 64), Cc(11, 100)},
     0},
    {"Kind2AfterKind2IsNoAttack",
     nullptr,
     {Report(1, 60, 100), Report(0, 60, 100), Report(2, 60, 100)},
     Report(2, 60, 100),
     {Bend(0, 64), Cc(11, 100)},
     0},
    {"Kind2AfterKind1IsNoAttack",
     nullptr,
     {Report(1, 60, 100)},
     Report(2, 60, 100),
     {Bend(0, 64), Cc(11, 100)},
     0},
    {"Kind2AfterASilentKind0Attacks",
     nullptr,
     {Silent()},
     Report(2, 60, 100),
     {NoteOn(60), Bend(0, 64), Cc(11, 100)},
     0},
    {"PitchBendOffSendsTheCentre",
     [](MidiOutput& o) { o.SetPitchBendEffect(false); },
     {Report(1, 60, 100)},
     Report(0, 60, 100, 3, 80),
     {Bend(0, 64), Cc(11, 100)},
     0},
    {"VolumeOffSendsNoLevel",
     [](MidiOutput& o) { o.SetVolumeEffect(false); },
     {},
     Report(1, 60, 100, 3, 80),
     {NoteOn(60), Bend(3, 80)},
     0},
    {"BrightnessOnSendsController74",
     [](MidiOutput& o) { o.SetBrightnessEffect(true); },
     {},
     Report(1, 60, 100, 0, 64, 90),
     {NoteOn(60), Bend(0, 64), Cc(11, 100), Cc(74, 90)},
     0},
    {"MidiOutDisabledSendsNothingAndCountsNoSilentFrame",
     [](MidiOutput& o) { o.SetMidiOutEnabled(false, false); },
     {Report(1, 60, 100)},
     Silent(),
     {},
     0},
    {"DataBytesStayBelow128",
     nullptr,
     {},
     Report(1, 60, 200, 128, 64, 64),
     {NoteOn(60), Bend(127, 64), Cc(11, 127)},
     0},
};

INSTANTIATE_TEST_SUITE_P(MidiOutput, FrameTest, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The third argument of ApplyPreference selects the level's controller: 1 moves it from controller
// 11 to 7 and leaves the note and bend messages as they were.
TEST_F(MidiOutputTest, ChannelVolumeModeUsesController7DuringNotes)
{
    // The device stays the same, so only the mode is stored and nothing is sent.
    output.ApplyPreference(-1, 0, 1);
    EXPECT_TRUE(device.Take().empty());
    output.ApplyEvent(Report(1, 60, 100));
    EXPECT_EQ(device.Take(), (std::vector<Msg>{NoteOn(60), Bend(0, 64), Cc(7, 100)}));
}

TEST_F(MidiOutputTest, RunOfKind2GivesOneAttack)
{
    output.ApplyEvent(Report(0, 60, 100));
    output.ApplyEvent(Report(2, 60, 100));
    output.ApplyEvent(Report(2, 60, 100));
    output.ApplyEvent(Report(2, 60, 100));
    int attacks = 0;
    for (const Msg& m : device.Take()) {
        // The comparison adds 1 or 0. Testing for exactly 0x90 is enough because the output is on
        // channel 0.
        attacks += m.status == 0x90;
    }
    // The kind 0 report starts the note, the first kind 2 re-attacks it, the others do not.
    EXPECT_EQ(attacks, 2);
    // No attack is left waiting, and the stored kind 2 is what makes a further kind 2 a
    // continuation rather than an attack.
    EXPECT_EQ(output.Onset(), 0);
    EXPECT_EQ(output.PreviousKind(), 2);
}

// A new program or octave does not touch the sounding note at once. The re-attack waits for the
// next report and happens even if that is kind 0 with the same note.
TEST_F(MidiOutputTest, InstrumentOrOctaveChangeReAttacksTheSoundingNote)
{
    output.ApplyEvent(Report(1, 60, 100));
    device.Take();

    output.SetProgram(41);
    EXPECT_EQ(device.Take(), Concat({Program(41)}, kBendRange));
    output.ApplyEvent(Report(0, 60, 100));
    EXPECT_EQ(device.Take(), (std::vector<Msg>{NoteOff(60), NoteOn(60), Bend(0, 64), Cc(11, 100)}));

    // The note off must name the key that was really sent, not the newly transposed one. The old
    // note ends as 60 and the new one starts as 60 + 12 = 72; ending 72 would leave 60 sounding.
    output.StepOctave(1);
    EXPECT_TRUE(device.Take().empty());
    output.ApplyEvent(Report(0, 60, 100));
    EXPECT_EQ(device.Take(), (std::vector<Msg>{NoteOff(60), NoteOn(72), Bend(0, 64), Cc(11, 100)}));
}

// ---- Set-up and setting changes -------------------------------------------------------------

struct SettingCase
{
    const char* name;
    std::function<void(MidiOutput&)> before;
    // Has to be set in every case, since the test calls it without a check, unlike before.
    std::function<void(MidiOutput&)> change;
    std::vector<Msg> expected;
};

void PrintTo(const SettingCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingTest : public MidiOutputTest, public ::testing::WithParamInterface<SettingCase>
{};

TEST_P(SettingTest, SendsItsMessages)
{
    const SettingCase& c = GetParam();
    if (c.before) {
        c.before(output);
    }
    device.Take();
    c.change(output);
    EXPECT_EQ(device.Take(), c.expected);
}

// Set-up sends the program, the bend range if bend is on, level 127 if the volume effect is off,
// and controller 74 at 64 if brightness is off. Switching volume or brightness off sends the same
// neutral value, so the last level or brightness does not stick; switching them on sends nothing,
// as reports bring the values. A new channel first ends the note and sends controller 123 on the
// old channel, then repeats the set-up on the new one, so status 0xC0 becomes 0xC5.
const SettingCase kSettingCases[] = {
    {"SetUpWithDefaults", nullptr, [](MidiOutput& o) { o.OpenDevice(); },
     Concat(Concat({Program(30)}, kBendRange), {Cc(74, 64)})},
    {"SetUpWithEffectsOff",
     [](MidiOutput& o) {
         // Each effect is the opposite of its default here, so the bend range and controller 74
         // drop out and the level at 127 comes in.
         o.SetPitchBendEffect(false);
         o.SetVolumeEffect(false);
         o.SetBrightnessEffect(true);
     },
     [](MidiOutput& o) { o.OpenDevice(); },
     {Program(30), Cc(11, 127)}},
    {"SetUpWithChannelVolumeOff",
     [](MidiOutput& o) {
         // In this mode the full level goes to controller 7 instead of 11, between the bend range
         // and the brightness.
         o.SetVolumeEffect(false);
         o.ApplyPreference(-1, 0, 1);
     },
     [](MidiOutput& o) { o.OpenDevice(); },
     Concat(Concat({Program(30)}, kBendRange), {Cc(7, 127), Cc(74, 64)})},
    {"PitchBendOn", nullptr, [](MidiOutput& o) { o.SetPitchBendEffect(true); }, kBendRange},
    {"PitchBendOff", nullptr, [](MidiOutput& o) { o.SetPitchBendEffect(false); }, {}},
    {"VolumeOff", nullptr, [](MidiOutput& o) { o.SetVolumeEffect(false); }, {Cc(11, 127)}},
    {"VolumeOffInChannelVolumeMode",
     [](MidiOutput& o) { o.ApplyPreference(-1, 0, 1); },
     [](MidiOutput& o) { o.SetVolumeEffect(false); },
     {Cc(7, 127)}},
    {"VolumeOn", nullptr, [](MidiOutput& o) { o.SetVolumeEffect(true); }, {}},
    {"BrightnessOff", nullptr, [](MidiOutput& o) { o.SetBrightnessEffect(false); }, {Cc(74, 64)}},
    {"BrightnessOn", nullptr, [](MidiOutput& o) { o.SetBrightnessEffect(true); }, {}},
    {"ProgramWithBend", nullptr, [](MidiOutput& o) { o.SetProgram(0); },
     Concat({Program(0)}, kBendRange)},
    {"ProgramWithoutBend",
     [](MidiOutput& o) { o.SetPitchBendEffect(false); },
     [](MidiOutput& o) { o.SetProgram(127); },
     {Program(127)}},
    {"ProgramOutOfRangeIsIgnored", nullptr, [](MidiOutput& o) { o.SetProgram(128); }, {}},
    {"OctaveSendsNothing", nullptr, [](MidiOutput& o) { o.SetOctave(3); }, {}},
    {"MidiOutOnWhileRunningOpensTheDevice", nullptr,
     [](MidiOutput& o) { o.SetMidiOutEnabled(true, true); },
     Concat(Concat({Program(30)}, kBendRange), {Cc(74, 64)})},
    {"MidiOutOnWhileStoppedSendsNothing",
     nullptr,
     [](MidiOutput& o) { o.SetMidiOutEnabled(true, false); },
     {}},
    {"MidiOutOffWhileRunningSilences",
     [](MidiOutput& o) { o.ApplyEvent(Report(1, 64, 90)); },
     [](MidiOutput& o) { o.SetMidiOutEnabled(false, true); },
     {NoteOff(64), Cc(123, 0)}},
    {"MidiOutOffWhileStoppedSendsNothing",
     [](MidiOutput& o) { o.ApplyEvent(Report(1, 64, 90)); },
     [](MidiOutput& o) { o.SetMidiOutEnabled(false, false); },
     {}},
    {"SilenceWithoutANote", nullptr, [](MidiOutput& o) { o.Silence(); }, {Cc(123, 0)}},
    {"PreferenceWithSameDeviceAndChannelSendsNothing",
     nullptr,
     [](MidiOutput& o) { o.ApplyPreference(-1, 0, 1); },
     {}},
    {"PreferenceWithNewChannelSilencesTheOldOne",
     [](MidiOutput& o) { o.ApplyEvent(Report(1, 64, 90)); },
     [](MidiOutput& o) { o.ApplyPreference(-1, 5, 0); },
     {NoteOff(64),
      Cc(123, 0),
      {0xC5, 30, 0},
      {0xB5, 101, 0},
      {0xB5, 100, 0},
      {0xB5, 6, 12},
      {0xB5, 74, 64}}},
    {"PreferenceWithAnInvalidChannelKeepsTheChannel",
     nullptr,
     [](MidiOutput& o) { o.ApplyPreference(-1, 16, 0); },
     {}},
};

INSTANTIATE_TEST_SUITE_P(MidiOutput, SettingTest, ::testing::ValuesIn(kSettingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidiOutputTest, PreferenceWithNewDeviceReopensOnIt)
{
    // The fixture opened device -1, so 2 is a change and the output opens the new device itself,
    // without a call to OpenDevice.
    output.ApplyPreference(2, 0, 0);
    EXPECT_EQ(device.opened.back(), 2);
    EXPECT_TRUE(output.DeviceOpen());
    EXPECT_EQ(output.GetSettings().deviceId, 2);
    // A device the service does not list keeps the current one.
    output.ApplyPreference(3, 0, 0);
    // The device count is 3, so the ids run from 0 to 2 and 3 is the first one outside.
    EXPECT_EQ(output.GetSettings().deviceId, 2);
}

// Unlike SetProgram, TakeSettings only stores. It sends no program change, and the next kind 0
// report continues the note with just bend and level.
TEST_F(MidiOutputTest, LoadedSettingsSendNothingAndDoNotReAttack)
{
    output.ApplyEvent(Report(1, 60, 100));
    device.Take();
    MidiOutput::Settings loaded;
    loaded.program = 12;
    loaded.channel = 16; // out of range: the channel stays
    output.TakeSettings(loaded);
    EXPECT_TRUE(device.Take().empty());
    EXPECT_EQ(output.GetSettings().program, 12);
    EXPECT_EQ(output.GetSettings().channel, 0);
    output.ApplyEvent(Report(0, 60, 100));
    EXPECT_EQ(device.Take(), (std::vector<Msg>{Bend(0, 64), Cc(11, 100)}));
}

TEST_F(MidiOutputTest, OctaveIsClampedToFiveOctaves)
{
    output.SetOctave(9);
    EXPECT_EQ(output.GetSettings().octave, 5);
    // A step obeys the same limit as a direct setting: 5 + 1 stays 5.
    output.StepOctave(1);
    EXPECT_EQ(output.GetSettings().octave, 5);
    output.SetOctave(-6);
    EXPECT_EQ(output.GetSettings().octave, -5);
}

// ---- What the capture store receives -------------------------------------------------------

TEST_F(MidiOutputTest, DeviceThatCannotBeOpenedStillRecords)
{
    MidiOutput::Settings settings;
    // A channel other than 0 makes the check on the records meaningful: they must hold 0xC0 and
    // 0x90, not 0xC9 and 0x99.
    settings.channel = 9;
    output.TakeSettings(settings);
    device.refuse = true;
    // Begins a fresh recording, because the fixture's set-up is already in the old one and the
    // expected bytes include the set-up only once.
    capture.Start();
    presenter.shown.clear();

    output.OpenDevice();
    output.ApplyEvent(Report(1, 60, 100, 0, 64));
    output.ApplyEvent(Silent());
    output.Silence();

    EXPECT_FALSE(output.DeviceOpen());
    EXPECT_TRUE(device.sent.empty());
    // Stops the test here if the count is wrong, as the next lines index the list.
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].stringNumber, kFailedToOpenMidiDevice);
    EXPECT_EQ(presenter.shown[0].kind, kMessageError);
    // The records carry no channel; the silent frame is written before All Notes Off.
    const std::vector<std::uint8_t> expected = {
        0xC0, 30, 0,    0xB0, 101,  0,  0,    0xB0, 100,  0,    0,    0xB0, 6,    12,   0,
        0xB0, 74, 64,   0,    0x90, 60, 127,  0,    0xE0, 0,    64,   0x88, 0x00, 0xB0, 11,
        100,  0,  0x80, 60,   0,    0,  0x90, 0,    0,    0x88, 0x00, 0xB0, 123,  0,    0};
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(capture.ReadCaptured(bytes));
    // Each record is the message followed by the delay until the next one. The frame's time of
    // 1024, written 0x88 0x00 (8 * 128 + 0), follows the bend, so the level comes after it. The
    // silent frame is a note on for note 0 with velocity 0 and the same delay.
    EXPECT_EQ(bytes, expected);
}

TEST_F(MidiOutputTest, OpenedDeviceReceivesTheSameMessagesAsTheCapture)
{
    EXPECT_TRUE(output.DeviceOpen());
    EXPECT_EQ(device.opened.back(), -1);
    // The two bend bytes differ from each other and from the centre, so swapping or dropping them
    // would show in both comparisons.
    output.ApplyEvent(Report(1, 60, 100, 0x12, 0x41));
    EXPECT_EQ(device.Take(), (std::vector<Msg>{NoteOn(60), Bend(0x12, 0x41), Cc(11, 100)}));
    EXPECT_EQ(RecordedSinceSetup(), (std::vector<std::uint8_t>{0x90, 60, 127, 0, 0xE0, 0x12, 0x41,
                                                               0x88, 0, 0xB0, 11, 100, 0}));
}

TEST_F(MidiOutputTest, NoteOutOfRangeAddsNoTimeToTheCapture)
{
    // Five octaves down moves note 40 to 40 - 60 = -20. Neither the attack nor the sustained
    // report may then count as silence, or the recording would grow by their time.
    output.SetOctave(-5);
    output.ApplyEvent(Report(1, 40, 100));
    output.ApplyEvent(Report(0, 40, 100));
    EXPECT_EQ(capture.SilentFrames(), 0u);
    EXPECT_TRUE(RecordedSinceSetup().empty());
}

TEST(MidiOutputWithoutService, RecordsTheSetUpAndShowsNoMessage)
{
    MidiCapture capture;
    test::RecordingPresenter presenter;
    // A null device is a valid way to run: the messages still reach the capture, and opening is
    // not reported as a failure, unlike with a device that refuses.
    MidiOutput output(nullptr, &capture, &presenter);
    capture.Start();
    output.OpenDevice();
    output.ApplyEvent(Report(1, 60, 100));
    EXPECT_FALSE(output.DeviceOpen());
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(output.DeviceCount(), 0);
    // Set-up: program change 3 bytes, three controllers of 4; the note: 4 + 5 + 4.
    EXPECT_EQ(capture.CapturedBytes(), 19 + 13);
}

} // namespace
} // namespace cantalo
