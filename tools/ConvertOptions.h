#pragma once
// Command line of orcantalo-convert: what to convert, where to write it, and the settings the
// engine and the MIDI output run with. Unset values come from the preset given, else from the
// main panel's defaults.

#include <optional>
#include <string>
#include <vector>

namespace cantalo::convert {

struct ConvertOptions
{
    std::string input;
    std::string tracePath;  // empty: no trace; "-": standard output
    std::string outputPath; // Standard MIDI File; empty: none
    std::string presetPath; // ".set" file; empty: the panel's defaults
    std::string noisePath;  // background noise alone: noise reduction with its print

    // Engine settings.
    std::optional<double> minLevel, onsetLevel, maxLevel;
    std::optional<int> lowNote, highNote;
    std::optional<int> bendRange;
    std::optional<int> onsetControl;
    std::optional<int> method;
    std::optional<double> beta;

    // MIDI output settings.
    std::optional<int> program;          // 0 .. 127
    std::optional<int> octave;           // -5 .. 5
    std::optional<int> channel;          // 0 .. 15 (given as 1 .. 16)
    std::optional<bool> pitchBendEffect; // --no-pitch-bend
    std::optional<bool> volumeEffect;    // --no-volume
    std::optional<bool> brightnessEffect;
    std::optional<int> volumeChangeMode; // 0 expression, 1 channel volume
    std::optional<int> device;           // play through this device as well

    bool listDevices = false;
    bool quiet = false;
    bool help = false;
};

// The options, or nothing with `error` set to one line saying what is wrong: for a value out of
// range, the option and the range it allows. The engine's ranges (levels, notes, bend range,
// onset, method, beta) are checked here, so that the engine never refuses a value given. After
// "--" every argument is a file name.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args,
                                                  std::string& error);

std::string ConvertUsage();

} // namespace cantalo::convert
