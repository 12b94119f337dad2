#pragma once
// The complete set of the panel's settings that a preset file holds, with the panel's defaults,
// and the fixed 16554-byte ".set" file that stores one. Reading and writing report failures
// through the message catalogue and return false; nothing here throws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cantalo {

class MessagePresenter;

constexpr std::size_t kPresetFileSize = 16554;
constexpr std::size_t kPresetNoisePrintLength = 1024; // values kept per analysis unit
constexpr std::string_view kPresetExtension = ".set";

using NoisePrint = std::array<double, kPresetNoisePrintLength>;

// What the scope display shows.
enum class DisplayMode
{
    kEnvelope = 0,
    kWaveform = 1,
    kSpectrum = 2,
};
constexpr int kDisplayModes = 3;

// How a black key's note is written: as the panel thinks best, always as a sharp, always as a
// flat.
enum class HalfNoteMode
{
    kAutomatic = 0,
    kSharp = 1,
    kFlat = 2,
};

// The names the note name display gives notes.
enum class SyllableStyle
{
    kNoteKey = 0,   // C D E F G A B
    kSolfeggio = 1, // Do Re Mi Fa Sol La Si
    kSolfege = 2,   // Do Re Mi Fa So La Ti
    kJapaneseDoReMi = 3,
    kJapaneseIroha = 4, // Ha Ni Ho He To I Ro
    kKoreanDoReMi = 5,
    kKoreanGanada = 6, // Da La Ma Ba Sa Ga Na
    kDeutschKey = 7,   // C D E F G A H
};

// The stored file holds every field as a 32-bit integer: flags as 0 and 1, the modes by their
// numbers above.
struct Preset
{
    // Note range levers, as white-key indices counted from A0.
    int lowNotePosition = 9;
    int highNotePosition = 51;
    // Volume levers, pixel rows 212 (top, loudest) to 323.
    int minLevelPosition = 288;
    int onsetLevelPosition = 258;
    int maxLevelPosition = 218;
    int bendRangeSetting = 12;
    int onsetSensitivity = 13;
    bool scaleEnabled = false;
    int scaleKey = 24;
    int scaleKind = 0;
    bool noiseReduction = false;
    bool reservedFlag = true; // only stored and loaded
    int reservedLevel = 127;  // only stored and loaded
    // MIDI output.
    int volumeChangeMode = 0; // 0 Expression (controller 11), 1 Channel Volume (controller 7)
    int channel = 0;
    int program = 30;
    int octave = 0;
    // Displays.
    DisplayMode displayMode = DisplayMode::kEnvelope;
    int zoomSetting = 0; // 0 automatic
    int envelopeZoom = 0;
    int waveformZoom = 0;
    int spectrumZoom = 1;
    int autoZoomScale = 0;
    // Recording input as last read from the mixer.
    bool micBoost = false;
    bool micSelected = false;
    bool lineInSelected = false;
    int inputLevelPosition = 0;
    // MIDI effects and device.
    bool pitchBendEffect = true;
    bool volumeEffect = true;
    bool brightnessEffect = false;
    bool noisePrintCaptured = false;
    int deviceId = -1; // -1 the built-in synthesizer, 0 to N-1 the system's MIDI outputs
    bool midiOutEnabled = true;
    HalfNoteMode halfNoteMode = HalfNoteMode::kAutomatic;
    SyllableStyle syllableStyle = SyllableStyle::kNoteKey;
    // Noise prints of the 11025 Hz and the 44100 Hz analysis units.
    NoisePrint noisePrint0{};
    NoisePrint noisePrint1{};

    bool operator==(const Preset&) const = default;
};

// The file's bytes for preset.
std::vector<std::uint8_t> EncodePreset(const Preset& preset);

// Takes the settings from a preset file's bytes into preset. A wrong size, signature, format
// number or version shows "Invalid preset content" once and changes nothing. Otherwise every
// field in its range is taken; a field out of range shows "Invalid preset content" and keeps
// its value in preset; returns true. deviceId is valid from -1 to deviceCount - 1; a noise
// print is valid when every value is finite.
bool DecodePreset(std::span<const std::uint8_t> bytes, Preset& preset, int deviceCount,
                  MessagePresenter* messages);

// Reads the preset file at path as DecodePreset does. A file that cannot be opened or read
// shows "Failed to control preset:\n", the path, a line break and the cause, changes nothing
// and returns false.
bool ReadPresetFile(const std::filesystem::path& path, Preset& preset, int deviceCount,
                    MessagePresenter* messages);

// Writes preset as the file at path; an existing file is replaced only by a complete new one.
// A failure shows the file error as for reading and returns false.
bool WritePresetFile(const std::filesystem::path& path, const Preset& preset,
                     MessagePresenter* messages);

// True when every value of a noise print is a finite number.
bool IsFiniteNoisePrint(std::span<const double> print);

// The longest name, in bytes of UTF-8, whose file name with ".set" still fits a file name of the
// system (255 bytes).
constexpr std::size_t kMaxPresetNameBytes = 255 - kPresetExtension.size();

// A name names a file inside the preset folder that the preset list shows: not empty, at most
// kMaxPresetNameBytes long, and without a path separator ('/' or '\\'), a zero byte or a dot (the
// list takes everything after a name's first dot for its extension).
bool IsValidPresetName(std::string_view name);
// folder/name.set, or nothing for a name that IsValidPresetName rejects.
std::optional<std::filesystem::path> PresetFilePath(const std::filesystem::path& folder,
                                                    std::string_view name);

} // namespace cantalo
