/*
 * Turns the lever positions and switches of a Preset into the values the converter and the MIDI
 * output take, and repairs loaded presets whose fields do not fit together. The converter's levels
 * and notes go through LeverLevel and LeverNote, while the MIDI fields are copied as they are.
 * CheckPresetRelations changes the loaded preset in place, so it has to run before that preset is
 * applied, as PresetSession::Load does.
 */
#include "app/PresetSettings.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <string>

#include "base/Messages.h"

namespace cantalo::presets {

namespace {

// -220 / 111: 220 level units over the 111 rows of the level meter, as the panel rounds it.
constexpr double kLevelPerRow = -1.981981981981982;

} // namespace

double LeverLevel(int position)
{
    // Rows grow downwards, so a lower lever gives a more negative level: the default onset row 258
    // lies 46 rows below the top and gives about -91.2.
    return (position - kTopLevelPosition) * kLevelPerRow;
}

int LeverNote(int position)
{
    if (position < 0 || position > kHighestNotePosition)
        return 0;
    static constexpr int kWhiteSteps[7] = {0, 2, 4, 5, 7, 9, 11}; // C D E F G A B
    const int fromC0 = position + 5;                              // A0 is the 6th white key
    // Counting from a C makes the quotient the octave and the remainder the key within it.
    // Position 0 becomes 5 and gives 12 + 0 + 9 = 21; position 51 becomes 56 and gives 12 + 96 + 0
    // = 108.
    return 12 + 12 * (fromC0 / 7) + kWhiteSteps[fromC0 % 7];
}

ConverterSettings ToConverterSettings(const Preset& p)
{
    ConverterSettings s;
    s.minLevel = LeverLevel(p.minLevelPosition);
    s.onsetLevel = LeverLevel(p.onsetLevelPosition);
    s.maxLevel = LeverLevel(p.maxLevelPosition);
    s.method = kPanelMethod;
    s.methodParam = kPanelMethodParam;
    s.lowNote = LeverNote(p.lowNotePosition);
    s.highNote = LeverNote(p.highNotePosition);
    s.bendRange = p.bendRangeSetting;
    s.calibration = kPanelCalibration;
    s.onsetControl = p.onsetSensitivity;
    s.scaleEnabled = p.scaleEnabled ? 1 : 0;
    s.scaleKey = p.scaleKey;
    s.scaleKind = p.scaleKind;
    s.filterMode = p.noiseReduction ? 1 : 0;
    s.noisePrint11025 = p.noisePrint0.data();
    s.noisePrint44100 = p.noisePrint1.data();
    return s;
}

MidiOutput::Settings ToMidiSettings(const Preset& p)
{
    MidiOutput::Settings m;
    m.deviceId = p.deviceId;
    m.channel = p.channel;
    m.program = p.program;
    m.octave = p.octave;
    m.midiOutEnabled = p.midiOutEnabled;
    m.pitchBendEffect = p.pitchBendEffect;
    m.volumeEffect = p.volumeEffect;
    m.brightnessEffect = p.brightnessEffect;
    m.volumeChangeMode = p.volumeChangeMode;
    return m;
}

// The three checks are independent, so one preset can produce up to three messages. With a null
// presenter the fields are still put back, silently. The values in before are not checked, so the
// result keeps the relations only if before does.
bool CheckPresetRelations(Preset& loaded, const Preset& before,
                          const std::filesystem::path& presetFile, MessagePresenter* messages)
{
    bool kept = true;
    // The difference is signed, so levers in reverse order fail as well as levers too close: 9 and
    // 15 are refused, 9 and 16 pass.
    if (loaded.highNotePosition - loaded.lowNotePosition < kNoteLeverGap) {
        if (messages != nullptr)
            messages->ShowText(
                FormatText(strings::kPresetNoteLevers,
                           {presetFile.string(), std::to_string(loaded.lowNotePosition),
                            std::to_string(loaded.highNotePosition)}),
                kMessageError);
        // Both levers go back together, since one old and one loaded value could again be too
        // close. This follows the message, which names the rejected values.
        loaded.lowNotePosition = before.lowNotePosition;
        loaded.highNotePosition = before.highNotePosition;
        kept = false;
    }
    // The loudest lever has the smallest row. The defaults 218, 258 and 288 leave gaps of 40 and
    // 30.
    if (loaded.onsetLevelPosition - loaded.maxLevelPosition < kLevelLeverGap ||
        loaded.minLevelPosition - loaded.onsetLevelPosition < kLevelLeverGap) {
        if (messages != nullptr)
            messages->ShowText(
                FormatText(strings::kPresetVolumeLevers,
                           {presetFile.string(), std::to_string(loaded.maxLevelPosition),
                            std::to_string(loaded.onsetLevelPosition),
                            std::to_string(loaded.minLevelPosition)}),
                kMessageError);
        loaded.maxLevelPosition = before.maxLevelPosition;
        loaded.onsetLevelPosition = before.onsetLevelPosition;
        loaded.minLevelPosition = before.minLevelPosition;
        kept = false;
    }
    // One list of member pointers keeps the check and the restoring below on the same five fields.
    int Preset::*const zooms[] = {&Preset::zoomSetting, &Preset::envelopeZoom,
                                  &Preset::waveformZoom, &Preset::spectrumZoom,
                                  &Preset::autoZoomScale};
    if (!std::all_of(std::begin(zooms), std::end(zooms),
                     [&loaded](int Preset::*zoom) { return IsZoomValue(loaded.*zoom); })) {
        if (messages != nullptr)
            messages->ShowText(FormatText(strings::kPresetZooms,
                                          {presetFile.string(), std::to_string(loaded.zoomSetting),
                                           std::to_string(loaded.envelopeZoom),
                                           std::to_string(loaded.waveformZoom),
                                           std::to_string(loaded.spectrumZoom),
                                           std::to_string(loaded.autoZoomScale)}),
                               kMessageError);
        for (int Preset::*zoom : zooms)
            loaded.*zoom = before.*zoom;
        kept = false;
    }
    return kept;
}

bool IsZoomValue(int zoom)
{
    // Zero has no bit set and needs its own test; 32 has one and passes, 48 has two and fails.
    return zoom == 0 || (zoom <= kMaxZoom && std::has_single_bit(static_cast<unsigned>(zoom)));
}

} // namespace cantalo::presets
