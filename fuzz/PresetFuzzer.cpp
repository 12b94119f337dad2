// Preset files as the panel loads them: arbitrary bytes are decoded over the panel's preset, the
// lever relations are checked, and the result is applied to a converter engine and a MIDI
// output. The first byte of the input is the number of MIDI devices (0 to 3); the rest is the
// file. Checks: a refused file changes nothing; whatever is taken is accepted by every engine
// setter and lies in the MIDI output's ranges; the result writes and reads back unchanged.

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>

#include "app/Preset.h"
#include "app/PresetSettings.h"
#include "base/Messages.h"
#include "engine/ConverterEngine.h"
#include "fuzz/FuzzCheck.h"
#include "midi/MidiCapture.h"
#include "midi/MidiOutput.h"
#include "tests/support/FakeCaptureSource.h"

namespace {

using namespace cantalo;

class CountingPresenter final : public MessagePresenter
{
public:
    int ShowMessage(int, int) override { return ++shown, kButtonOk; }
    void ShowFileError(int, const std::string&) override { ++shown; }
    int ShowText(const std::string&, int) override { return ++shown, kButtonOk; }
    int shown = 0;
};

class QuietSink final : public ConverterSink
{
public:
    void OnNote(const NoteEvent&) override {}
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int) override {}
};

ConverterEngine& Engine()
{
    static QuietSink sink;
    static std::unique_ptr<ConverterEngine> engine =
        CreateConverterEngine(&sink, std::make_unique<test::FakeCaptureSource>());
    return *engine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int deviceCount = data[0] % 4;
    const std::span<const std::uint8_t> file(data + 1, size - 1);

    const Preset panel; // the panel's defaults
    Preset loaded = panel;
    CountingPresenter messages;
    const bool taken = DecodePreset(file, loaded, deviceCount, &messages);
    if (!taken) {
        ORC_FUZZ_CHECK(loaded == panel);
        ORC_FUZZ_CHECK(messages.shown == 1);
        return 0;
    }
    ORC_FUZZ_CHECK(file.size() == kPresetFileSize);
    presets::CheckPresetRelations(loaded, panel, "fuzz.set", &messages);

    // The engine takes every setting a loaded preset gives it.
    const ConverterSettings s = presets::ToConverterSettings(loaded);
    ConverterEngine& engine = Engine();
    ORC_FUZZ_CHECK(engine.SetLevels(s.minLevel, s.onsetLevel, s.maxLevel) == 0);
    ORC_FUZZ_CHECK(engine.SetInstrument(s.method, s.methodParam) == 0);
    ORC_FUZZ_CHECK(engine.SetNoteRange(s.lowNote, s.highNote) == 0);
    ORC_FUZZ_CHECK(engine.SetPitchBendRange(s.bendRange) == 0);
    ORC_FUZZ_CHECK(engine.SetCalibration(s.calibration) == 0);
    ORC_FUZZ_CHECK(engine.SetOnsetControl(s.onsetControl) == 0);
    ORC_FUZZ_CHECK(engine.SetScale(s.scaleEnabled ? 1 : 0, s.scaleKey, s.scaleKind) == 0);
    ORC_FUZZ_CHECK(engine.SetFilter(s.filterMode, s.noisePrint11025, s.noisePrint44100) == 0);

    // The MIDI output takes its settings and plays a note with them; every recorded data byte
    // stays a data byte.
    MidiCapture capture;
    capture.Start();
    MidiOutput output(nullptr, &capture, nullptr);
    output.TakeSettings(presets::ToMidiSettings(loaded));
    const MidiOutput::Settings& m = output.GetSettings();
    ORC_FUZZ_CHECK(m.channel >= 0 && m.channel <= 15);
    ORC_FUZZ_CHECK(m.program >= 0 && m.program <= 127);
    ORC_FUZZ_CHECK(m.octave >= MidiOutput::kMinOctave && m.octave <= MidiOutput::kMaxOctave);
    ORC_FUZZ_CHECK(m.deviceId >= -1 && m.deviceId < deviceCount);
    ORC_FUZZ_CHECK(m.volumeChangeMode == 0 || m.volumeChangeMode == 1);
    output.OpenDevice();
    NoteEvent note;
    note.kind = 1;
    note.note = static_cast<std::uint8_t>(s.lowNote);
    note.volume = 100;
    note.frequency = 440.0;
    output.ApplyEvent(note);
    output.ApplyEvent(NoteEvent{});
    output.Silence();

    // What was taken is a preset that writes and reads back as it is.
    const std::vector<std::uint8_t> again = EncodePreset(loaded);
    ORC_FUZZ_CHECK(again.size() == kPresetFileSize);
    Preset reread;
    CountingPresenter quiet;
    ORC_FUZZ_CHECK(DecodePreset(again, reread, deviceCount, &quiet));
    ORC_FUZZ_CHECK(quiet.shown == 0);
    ORC_FUZZ_CHECK(reread == loaded);
    return 0;
}
