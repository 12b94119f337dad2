#pragma once
// Command lines of orcantalo-convert and orcantalo-live: what to convert (a file, or the live
// sound input), where to write it, and the settings the engine and the MIDI output run with.
// Unset values come from the preset given, else from the main panel's defaults.

#include <optional>
#include <string>
#include <vector>

namespace cantalo::convert {

enum class Tool
{
    kConvert, // orcantalo-convert: an audio file
    kLive,    // orcantalo-live: the live sound input
};

struct ConvertOptions
{
    std::string input;       // the audio file (orcantalo-convert)
    std::string inputApi;    // --input API[:DEVICE] (orcantalo-live): jack, pulse or alsa
    std::string inputDevice; // part of the input device's name
    std::string tracePath;   // empty: no trace; "-": standard output
    std::string outputPath;  // Standard MIDI File; empty: none
    std::string scorePath;   // the score as a Standard MIDI File; empty: none
    std::string presetPath;  // ".set" file; empty: the panel's defaults
    std::string noisePath;   // background noise alone: noise reduction with its print

    // Engine settings.
    std::optional<double> minLevel, onsetLevel, maxLevel;
    std::optional<int> lowNote, highNote;
    std::optional<int> bendRange;
    std::optional<int> onsetControl;
    std::optional<int> method;
    std::optional<double> beta;
    bool noiseRobust = false; // --noise-robust

    // MIDI output settings.
    std::optional<int> program;          // 0 .. 127
    std::optional<int> octave;           // -5 .. 5
    std::optional<int> channel;          // 0 .. 15 (given as 1 .. 16)
    std::optional<bool> pitchBendEffect; // --no-pitch-bend
    std::optional<bool> volumeEffect;    // --no-volume
    std::optional<bool> brightnessEffect;
    std::optional<int> volumeChangeMode; // 0 expression, 1 channel volume
    std::optional<int> device;           // play through this device (orcantalo-convert: as well)

    // Score settings (--score only).
    std::optional<double> tempo;  // quarter notes a minute
    std::optional<int> gridTicks; // --quantize 1/N as ticks of the score file

    bool listDevices = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The options, or nothing with `error` set to one line saying what is wrong: for a value out of
// range, the option and the range it allows. The engine's ranges (levels, notes, bend range,
// onset, method, beta) are checked here, so that the engine never refuses a value given. After
// "--" every argument is a file name. orcantalo-live takes no input file, no trace and no score,
// and -o (its take) is optional.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args,
                                                  std::string& error, Tool tool = Tool::kConvert);

std::string ConvertUsage();
std::string LiveUsage();

} // namespace cantalo::convert
