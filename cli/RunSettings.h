#pragma once
// The settings one run of a tool works with: the preset given (or the panel's defaults) with
// the command line's options on top, as the converter and the MIDI output take them. Problems
// with the preset are shown through the message presenter.

#include "app/Preset.h"
#include "engine/ConverterEngine.h"
#include "midi/MidiOutput.h"
#include "cli/ConvertOptions.h"

namespace cantalo {
class MessagePresenter;
}

namespace cantalo::convert {

struct RunSettings
{
    RunSettings() = default;
    // The converter's settings point into the preset's noise prints.
    RunSettings(const RunSettings&) = delete;
    RunSettings& operator=(const RunSettings&) = delete;

    Preset preset;            // the settings in force, with their noise prints
    NoisePrint noiseLevel0{}; // the levels of the prints, when a noise file gave them
    NoisePrint noiseLevel1{};
    ConverterSettings engine;
    bool noiseRobust = false; // the engine's noise-robust mode
    MidiOutput::Settings midi;
};

// Reads --preset and puts the options on top. The MIDI device is the one --device names, else
// `defaultDevice`; the preset's device is not used. `deviceCount` is how many devices the
// machine lists (the synthesizer -1 not counted). False after showing why.
bool PrepareRunSettings(const ConvertOptions& options, int deviceCount, int defaultDevice,
                        MessagePresenter& messages, RunSettings& settings);

// Noise reduction with the given prints and their levels, as a noise print file gives them.
void UseNoisePrint(RunSettings& settings, const NoisePrint& print11025,
                   const NoisePrint& print44100, const NoisePrint& level11025,
                   const NoisePrint& level44100);

} // namespace cantalo::convert
