#pragma once
// Plays what the converter hears: turns each note report into note on/off, pitch bend and the
// volume and brightness controllers on one MIDI device and channel, and hands every message it
// sends to the capture store. A device that cannot be opened is reported as "Failed to open
// MIDI device"; everything else goes on and is still recorded.

#include <cstdint>
#include <string>

#include "engine/NoteEvent.h"

namespace cantalo {

class MessagePresenter;
class MidiCapture;
class MidiDevice;

class MidiOutput
{
public:
    // The settings that belong to a preset, with the defaults they have until one is loaded:
    // the output's own copy of the panel's MIDI settings (app/PresetSettings builds it from a
    // Preset). The setters below change it; whoever holds the Preset changes that too.
    struct Settings
    {
        std::int32_t deviceId = -1; // -1 the default device, else 0 .. DeviceCount() - 1
        int channel = 0;            // 0..15, shown as 1..16
        int program = 30;           // General MIDI program 0..127
        int octave = 0;             // transposition, -5..+5
        bool midiOutEnabled = true;
        bool pitchBendEffect = true;
        bool volumeEffect = true;
        bool brightnessEffect = false;
        int volumeChangeMode = 0; // 0: Expression (11), 1: Channel Volume (7)
    };

    static constexpr int kMinOctave = -5;
    static constexpr int kMaxOctave = 5;
    static constexpr int kBendRangeSemitones = 12;

    // Any of the three may be null: no device service (messages are only recorded), no capture
    // store, nobody to show messages. None is owned; each must outlive this object.
    MidiOutput(MidiDevice* device, MidiCapture* capture, MessagePresenter* messages);
    MidiOutput(const MidiOutput&) = delete;
    MidiOutput& operator=(const MidiOutput&) = delete;

    // The devices of the service, read once when it was created; 0 and "" without a service.
    int DeviceCount() const;
    std::string DeviceName(int deviceId) const;

    // Sends status | channel with two data bytes to the device when it is open, then records
    // status, data1 and data2 in the capture store whether or not a device is open.
    void SendShort(std::uint8_t status, std::uint8_t channel, std::uint8_t data1,
                   std::uint8_t data2);
    // (Re)opens device deviceId and sends the set-up messages, also when opening failed.
    void OpenDevice();
    bool DeviceOpen() const;

    // Takes one note report; plays it when MIDI out is enabled.
    void ApplyEvent(const NoteEvent& report);
    // Sends what the current frame values call for.
    void PlayFrame();
    // Ends the sounding note and sends All Notes Off.
    void Silence();

    // Setting changes with the messages each one sends. Each sends the messages of the value it
    // sets, also when that value was already in force, so that applying a loaded preset sets the
    // device up again. Values out of range are ignored (octave: clamped).
    void SetMidiOutEnabled(bool enabled, bool converterRunning);
    void SetPitchBendEffect(bool on);
    void SetVolumeEffect(bool on);
    void SetBrightnessEffect(bool on);
    void SetProgram(int program);
    void SetOctave(int octave);
    void StepOctave(int step);
    // The Preference dialog's OK: a new device or channel silences the old one and opens the new
    // one; the same device and channel only store the volume-change mode.
    void ApplyPreference(std::int32_t deviceId, int channel, int volumeChangeMode);

    // Takes a loaded preset's settings as they are, without sending anything; the program and
    // octave also become those of the sounding note. Fields out of range keep their value.
    void TakeSettings(const Settings& settings);
    const Settings& GetSettings() const { return settings_; }

    // Frame values of the latest report and the note state.
    std::uint8_t Onset() const { return onset_; }
    int Note() const { return note_; }
    std::uint8_t Volume() const { return volume_; }
    std::uint8_t BendLsb() const { return bendLsb_; }
    std::uint8_t BendMsb() const { return bendMsb_; }
    std::uint8_t Brightness() const { return brightness_; }
    int SoundingNote() const { return soundingNote_; }
    std::uint8_t PreviousKind() const { return previousKind_; }

private:
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    void SendBendRange();
    std::uint8_t VolumeController() const;
    bool ValidDevice(std::int32_t deviceId) const;

    MidiDevice* device_;
    MidiCapture* capture_;
    MessagePresenter* messages_;
    Settings settings_;

    // Frame values.
    std::uint8_t onset_ = 0;
    int note_ = 0;
    std::uint8_t volume_ = 0;
    std::uint8_t bendLsb_ = 128;
    std::uint8_t bendMsb_ = 64;
    std::uint8_t brightness_ = 64;

    // Note state.
    int soundingNote_ = 0;
    int octaveAtNoteOn_ = 0;
    int programAtNoteOn_ = 30;
    std::uint8_t previousKind_ = 0;
};

} // namespace cantalo
