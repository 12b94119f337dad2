/*
 * Turns note reports into channel messages by comparing each frame with the note that is sounding.
 * ApplyEvent stores the frame values, transposes the note and works out the onset; PlayFrame then
 * ends, starts or continues the note from them. The setters share settings_ with this path, so an
 * octave or program changed there makes the next PlayFrame restart the sounding note. Messages
 * leave through SendShort, which feeds the open device first and then the capture store.
 */
#include "midi/MidiOutput.h"

#include <algorithm>

#include "base/Messages.h"
#include "midi/ChannelMessages.h"
#include "midi/MidiCapture.h"
#include "midi/MidiDevice.h"

namespace cantalo {

using namespace midi;

namespace {

constexpr int kSemitonesPerOctave = 12;
constexpr int kHighestNote = 127;
constexpr std::uint8_t kMaxDataByte = 127;
constexpr std::uint8_t kNoteOnVelocity = 127;
// The two bytes form a 14-bit value, 64 * 128 + 0 = 8192, the middle of 0 to 16383: no bend.
constexpr std::uint8_t kBendCentreLsb = 0;
constexpr std::uint8_t kBendCentreMsb = 64;
constexpr std::uint8_t kFullVolume = 127;
constexpr std::uint8_t kNeutralBrightness = 64;
constexpr int kChannelCount = 16;
constexpr int kProgramCount = 128;

bool ValidChannel(int channel)
{
    return channel >= 0 && channel < kChannelCount;
}
bool ValidProgram(int program)
{
    return program >= 0 && program < kProgramCount;
}
bool ValidVolumeChangeMode(int mode)
{
    return mode == 0 || mode == 1;
}

} // namespace

// The class declares settings_ before the two AtNoteOn fields, so it is already set when they copy
// from it; that order must stay.
MidiOutput::MidiOutput(MidiDevice* device, MidiCapture* capture, MessagePresenter* messages)
    : device_(device), capture_(capture), messages_(messages), octaveAtNoteOn_(settings_.octave),
      programAtNoteOn_(settings_.program)
{}

int MidiOutput::DeviceCount() const
{
    return device_ ? device_->DeviceCount() : 0;
}

std::string MidiOutput::DeviceName(int deviceId) const
{
    return device_ ? device_->DeviceName(deviceId) : std::string();
}

bool MidiOutput::ValidDevice(std::int32_t deviceId) const
{
    // Without a device service nothing is opened, so any identifier may be kept for later.
    return deviceId >= -1 && (!device_ || deviceId < device_->DeviceCount());
}

bool MidiOutput::DeviceOpen() const
{
    return device_ && device_->IsOpen();
}

void MidiOutput::SendShort(std::uint8_t status, std::uint8_t channel, std::uint8_t data1,
                           std::uint8_t data2)
{
    // A data byte with bit 7 set would read as a status byte on the wire and in the file.
    data1 = std::min(data1, kMaxDataByte);
    // Clamping turns 128 into 127, while the capture's own 7-bit mask would make it 0; done here,
    // it gives device and file the same value.
    data2 = std::min(data2, kMaxDataByte);
    status &= 0xF0;
    if (device_ && device_->IsOpen()) {
        // Note on 0x90 for channel 2, note 60 and velocity 127 packs to 0x7F3C92.
        const std::uint32_t packed = static_cast<std::uint32_t>(status | (channel & 0x0F)) |
                                     static_cast<std::uint32_t>(data1) << 8 |
                                     static_cast<std::uint32_t>(data2) << 16;
        device_->Send(packed);
    }
    if (capture_) {
        capture_->RecordMessage(status, data1, data2);
    }
}

void MidiOutput::Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    SendShort(status, static_cast<std::uint8_t>(settings_.channel), data1, data2);
}

// The first two messages select registered parameter 0, the bend range, and data entry then sets
// it to 12 semitones. Data entry sent first would change whatever parameter was selected before.
void MidiOutput::SendBendRange()
{
    Send(kControlChange, kRpnMsb, 0);
    Send(kControlChange, kRpnLsb, 0);
    Send(kControlChange, kDataEntry, kBendRangeSemitones);
}

std::uint8_t MidiOutput::VolumeController() const
{
    return settings_.volumeChangeMode == 1 ? kChannelVolume : kExpression;
}

void MidiOutput::OpenDevice()
{
    // Open closes whatever was open first.
    if (device_) {
        if (device_->Open(settings_.deviceId) != 0 && messages_) {
            messages_->ShowMessage(strings::kMidiDeviceFailed, kMessageError);
        }
    }
    // The set-up goes out (and into the capture) whether or not the device opened.
    Send(kProgramChange, static_cast<std::uint8_t>(settings_.program), 0);
    if (settings_.pitchBendEffect) {
        SendBendRange();
    }
    // PlayFrame sends no volume or brightness while its effect is off, so the fixed value has to
    // be set here.
    if (!settings_.volumeEffect) {
        Send(kControlChange, VolumeController(), kFullVolume);
    }
    if (!settings_.brightnessEffect) {
        Send(kControlChange, kBrightness, kNeutralBrightness);
    }
}

void MidiOutput::ApplyEvent(const NoteEvent& report)
{
    volume_ = report.volume;
    bendLsb_ = report.bendLsb;
    bendMsb_ = report.bendMsb;
    brightness_ = report.brightness;

    int note = report.note;
    // Zero means no note and is not transposed. 60 at octave -5 also ends up as 0, and 120 at
    // octave 1 gives 132, which becomes 0.
    if (note > 0) {
        note += kSemitonesPerOctave * settings_.octave;
        // A note transposed out of the MIDI range is not played: below the range it is no
        // note, and above it clamping would sound a wrong pitch.
        if (note < 0 || note > kHighestNote) {
            note = 0;
        }
    }
    note_ = note;

    // A run of pitch steps counts as one attack, on its first report.
    if (report.kind == 2) {
        // Kinds 0, 2, 2, 2 give onsets 0, 1, 0, 0. Any other nonzero kind is an attack each time.
        onset_ = previousKind_ == 0 ? 1 : 0;
    } else {
        onset_ = report.kind != 0 ? 1 : 0;
    }
    previousKind_ = report.kind;

    if (settings_.midiOutEnabled) {
        PlayFrame();
        // A frame of volume 0 sends no bend to move time on, so it is counted; the capture writes
        // the sum as a delta before the next note on or All Notes Off.
        if (volume_ == 0 && capture_) {
            capture_->AddSilentFrame();
        }
    }
}

void MidiOutput::PlayFrame()
{
    if (soundingNote_ > 0) {
        const bool goesOn = volume_ != 0 && onset_ == 0 && note_ == soundingNote_ &&
                            settings_.octave == octaveAtNoteOn_ &&
                            settings_.program == programAtNoteOn_;
        if (!goesOn) {
            // The note off names the number that was sent at note on, as note_ may already hold
            // another. Clearing soundingNote_ then lets the test below start the new note in the
            // same frame: 60 sounding and 62 reported gives off 60, on 62.
            Send(kNoteOff, static_cast<std::uint8_t>(soundingNote_), 0);
            soundingNote_ = 0;
        }
    }
    if (volume_ == 0 || note_ <= 0) {
        return;
    }
    if (onset_ != 0 || note_ != soundingNote_ || settings_.octave != octaveAtNoteOn_ ||
        settings_.program != programAtNoteOn_) {
        Send(kNoteOn, static_cast<std::uint8_t>(note_), kNoteOnVelocity);
        soundingNote_ = note_;
        octaveAtNoteOn_ = settings_.octave;
        programAtNoteOn_ = settings_.program;
    }
    // Every sounding frame carries a bend: it is what moves time on in the capture.
    if (settings_.pitchBendEffect) {
        Send(kPitchBend, bendLsb_, bendMsb_);
    } else {
        // Sent even with the effect off, which also brings a bent note back to centre.
        Send(kPitchBend, kBendCentreLsb, kBendCentreMsb);
    }
    if (settings_.volumeEffect) {
        Send(kControlChange, VolumeController(), volume_);
    }
    if (settings_.brightnessEffect) {
        Send(kControlChange, kBrightness, brightness_);
    }
}

// With soundingNote_ cleared, the next audible frame starts its note afresh.
void MidiOutput::Silence()
{
    if (soundingNote_ > 0) {
        Send(kNoteOff, static_cast<std::uint8_t>(soundingNote_), 0);
        soundingNote_ = 0;
    }
    Send(kControlChange, kAllNotesOff, 0);
}

void MidiOutput::SetMidiOutEnabled(bool enabled, bool converterRunning)
{
    settings_.midiOutEnabled = enabled;
    if (!converterRunning) {
        return;
    }
    if (enabled) {
        OpenDevice();
    } else {
        // ApplyEvent no longer calls PlayFrame once output is disabled, so the sounding note must
        // be ended here.
        Silence();
    }
}

void MidiOutput::SetPitchBendEffect(bool on)
{
    settings_.pitchBendEffect = on;
    // Switching off needs no message, because the next sounding frame sends the centre bend.
    if (on) {
        SendBendRange();
    }
}

void MidiOutput::SetVolumeEffect(bool on)
{
    settings_.volumeEffect = on;
    // Without this the last level sent would stay in force, since frames stop sending volume.
    if (!on) {
        Send(kControlChange, VolumeController(), kFullVolume);
    }
}

void MidiOutput::SetBrightnessEffect(bool on)
{
    settings_.brightnessEffect = on;
    if (!on) {
        Send(kControlChange, kBrightness, kNeutralBrightness);
    }
}

void MidiOutput::SetProgram(int program)
{
    if (!ValidProgram(program)) {
        return;
    }
    // programAtNoteOn_ keeps the old program, which is how PlayFrame notices the change.
    settings_.program = program;
    Send(kProgramChange, static_cast<std::uint8_t>(program), 0);
    if (settings_.pitchBendEffect) {
        SendBendRange();
    }
}

void MidiOutput::SetOctave(int octave)
{
    settings_.octave = std::clamp(octave, kMinOctave, kMaxOctave);
}

void MidiOutput::StepOctave(int step)
{
    SetOctave(settings_.octave + step);
}

void MidiOutput::ApplyPreference(std::int32_t deviceId, int channel, int volumeChangeMode)
{
    // A rejected value is replaced by the current one and so counts as unchanged in the comparison
    // below.
    if (!ValidDevice(deviceId)) {
        deviceId = settings_.deviceId;
    }
    if (!ValidChannel(channel)) {
        channel = settings_.channel;
    }
    if (!ValidVolumeChangeMode(volumeChangeMode)) {
        volumeChangeMode = settings_.volumeChangeMode;
    }
    if (deviceId == settings_.deviceId && channel == settings_.channel) {
        settings_.volumeChangeMode = volumeChangeMode;
        return;
    }
    // Must come before the settings change: Send takes the channel from settings_, so the note off
    // would otherwise go to the new channel and leave the old note sounding.
    Silence();
    settings_.deviceId = deviceId;
    settings_.channel = channel;
    settings_.volumeChangeMode = volumeChangeMode;
    OpenDevice();
}

void MidiOutput::TakeSettings(const Settings& settings)
{
    // Each field is checked on its own: channel 16 with program 40 keeps the old channel but takes
    // the program.
    if (ValidDevice(settings.deviceId)) {
        settings_.deviceId = settings.deviceId;
    }
    if (ValidChannel(settings.channel)) {
        settings_.channel = settings.channel;
    }
    if (ValidProgram(settings.program)) {
        settings_.program = settings.program;
        // Keeps PlayFrame from restarting the sounding note merely because the loaded program
        // differs.
        programAtNoteOn_ = settings.program;
    }
    if (settings.octave >= kMinOctave && settings.octave <= kMaxOctave) {
        settings_.octave = settings.octave;
        octaveAtNoteOn_ = settings.octave;
    }
    if (ValidVolumeChangeMode(settings.volumeChangeMode)) {
        settings_.volumeChangeMode = settings.volumeChangeMode;
    }
    settings_.midiOutEnabled = settings.midiOutEnabled;
    settings_.pitchBendEffect = settings.pitchBendEffect;
    settings_.volumeEffect = settings.volumeEffect;
    settings_.brightnessEffect = settings.brightnessEffect;
}

} // namespace cantalo
