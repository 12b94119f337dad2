/*
 * Builds the settings of one run in layers: a preset read over what the caller's RunSettings
 * holds, the converter and MIDI settings derived from it, then the options that were given.
 * PrepareRunSettings has to come before UseNoisePrint, because it assigns the engine settings as a
 * whole and would replace the print pointers and filter mode set there. Both work on the same
 * RunSettings, which must outlive any use of those pointers.
 */
#include "cli/RunSettings.h"

#include <limits>

#include "app/PresetSettings.h"
#include "base/Messages.h"

namespace cantalo::convert {

bool PrepareRunSettings(const ConvertOptions& o, int deviceCount, int defaultDevice,
                        MessagePresenter& messages, RunSettings& settings)
{
    Preset& p = settings.preset;
    if (!o.presetPath.empty()) {
        // The preset's device is not used; any number passes its check.
        const Preset before = p;
        if (!ReadPresetFile(o.presetPath, p, std::numeric_limits<int>::max(), &messages))
            return false;
        presets::CheckPresetRelations(p, before, o.presetPath, &messages);
    }
    const int device = o.device.value_or(defaultDevice);
    // Only the upper end is checked: with no devices listed, 0 is refused while the synthesizer's
    // -1 passes.
    if (device >= deviceCount) {
        messages.ShowText("there is no MIDI device " + std::to_string(device) +
                              " (see --list-devices)",
                          kMessageError);
        return false;
    }

    // The preset's settings as the panel would apply them, with the options given on top.
    ConverterSettings& e = settings.engine;
    e = presets::ToConverterSettings(p);
    // The three levels come as a set: only minLevel is tested, so the other two must hold values
    // whenever it does.
    if (o.minLevel) {
        e.minLevel = *o.minLevel;
        e.onsetLevel = *o.onsetLevel;
        e.maxLevel = *o.maxLevel;
    }
    e.method = o.method.value_or(e.method);
    e.methodParam = o.beta.value_or(e.methodParam);
    e.lowNote = o.lowNote.value_or(e.lowNote);
    e.highNote = o.highNote.value_or(e.highNote);
    e.bendRange = o.bendRange.value_or(e.bendRange);
    e.onsetControl = o.onsetControl.value_or(e.onsetControl);
    settings.noiseRobust = o.noiseRobust;

    MidiOutput::Settings& m = settings.midi;
    m = presets::ToMidiSettings(p);
    // Replaces whatever device number the conversion from the preset left here.
    m.deviceId = device;
    m.channel = o.channel.value_or(m.channel);
    m.program = o.program.value_or(m.program);
    m.octave = o.octave.value_or(m.octave);
    m.pitchBendEffect = o.pitchBendEffect.value_or(m.pitchBendEffect);
    m.volumeEffect = o.volumeEffect.value_or(m.volumeEffect);
    m.brightnessEffect = o.brightnessEffect.value_or(m.brightnessEffect);
    m.volumeChangeMode = o.volumeChangeMode.value_or(m.volumeChangeMode);
    return true;
}

void UseNoisePrint(RunSettings& settings, const NoisePrint& print11025,
                   const NoisePrint& print44100, const NoisePrint& level11025,
                   const NoisePrint& level44100)
{
    settings.preset.noisePrint0 = print11025;
    settings.preset.noisePrint1 = print44100;
    settings.noiseLevel0 = level11025;
    settings.noiseLevel1 = level44100;
    // The pointers go to the copies just made in settings, not to the parameters, so the caller's
    // prints may be gone afterwards.
    settings.engine.noisePrint11025 = settings.preset.noisePrint0.data();
    settings.engine.noisePrint44100 = settings.preset.noisePrint1.data();
    settings.engine.noiseLevel11025 = settings.noiseLevel0.data();
    settings.engine.noiseLevel44100 = settings.noiseLevel1.data();
    settings.engine.filterMode = 1;
}

} // namespace cantalo::convert
