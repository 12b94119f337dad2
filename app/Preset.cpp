/*
 * Turns a Preset into a file image of fixed size and back, and builds the path of such a file.
 * Writing and reading walk the same table of field rules, so the order of its rows is the file
 * layout: signature, format number, format version, integer fields, two noise prints. A read goes
 * from the file's bytes through the header check into a copy of the caller's preset, where each
 * value is checked by itself, and the copy replaces the original at the end. A bad header refuses
 * the whole file, while a bad field keeps the value the caller's preset already had.
 */
#include "app/Preset.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "base/FileIo.h"
#include "base/Messages.h"

namespace cantalo {

namespace {

constexpr char kSignature[] = "Orvantis Cantalo\n"; // stored with its terminating zero
constexpr std::size_t kSignatureSize = sizeof(kSignature);
constexpr std::int32_t kFormatNumber = 0;
constexpr double kFormatVersion = 1.0;
// The offsets follow from the signature's 18 bytes: the number lies at 18, the version at 22 and
// the first field at 30. Nothing is aligned, so values are moved byte by byte and not through a
// cast pointer.
constexpr std::size_t kNumberOffset = kSignatureSize;
constexpr std::size_t kVersionOffset = kNumberOffset + 4;
constexpr std::size_t kFirstFieldOffset = kVersionOffset + 8;

enum class Check
{
    kRange,  // low to high
    // The upper bound is known only at run time, so the low and high of such a row are not read.
    kDevice, // -1 to the device count - 1
    kNone,
};

// One stored field: how it is read from and written into a Preset as the file's integer, and
// the values the file may hold.
struct FieldRule
{
    // Plain function pointers, so that the whole table can be constexpr.
    int (*get)(const Preset&);
    void (*set)(Preset&, int);
    Check check;
    int low;
    int high;
};

// Builds the rule from a member pointer; the casts let int, bool and enum members share one table.
// The setter does not check, so InRange must have accepted the value first.
template <auto Member> constexpr FieldRule Field(Check check, int low = 0, int high = 0)
{
    return {[](const Preset& p) { return static_cast<int>(p.*Member); },
            [](Preset& p, int value) {
                using Type = std::remove_cvref_t<decltype(p.*Member)>;
                p.*Member = static_cast<Type>(value);
            },
            check, low, high};
}

// The integer fields in file order, 4 bytes each from kFirstFieldOffset. Ranges that start at
// 0 also refuse every negative value, as the unsigned fields require.
constexpr FieldRule kFields[] = {
    Field<&Preset::lowNotePosition>(Check::kRange, 0, 44),
    Field<&Preset::highNotePosition>(Check::kRange, 7, 51),
    Field<&Preset::minLevelPosition>(Check::kRange, 212, 323),
    Field<&Preset::onsetLevelPosition>(Check::kRange, 212, 323),
    Field<&Preset::maxLevelPosition>(Check::kRange, 212, 323),
    Field<&Preset::bendRangeSetting>(Check::kRange, 1, 36),
    Field<&Preset::onsetSensitivity>(Check::kRange, 0, 26),
    Field<&Preset::scaleEnabled>(Check::kRange, 0, 1),
    Field<&Preset::scaleKey>(Check::kRange, 21, 32),
    Field<&Preset::scaleKind>(Check::kRange, 0, 3),
    Field<&Preset::noiseReduction>(Check::kRange, 0, 1),
    Field<&Preset::reservedFlag>(Check::kRange, 0, 1),
    Field<&Preset::reservedLevel>(Check::kRange, 0, 127),
    Field<&Preset::volumeChangeMode>(Check::kRange, 0, 1),
    Field<&Preset::channel>(Check::kRange, 0, 15),
    Field<&Preset::program>(Check::kRange, 0, 127),
    Field<&Preset::octave>(Check::kNone, 0, 0), // clamped to -5 .. +5 where it is applied
    Field<&Preset::displayMode>(Check::kRange, 0, 2),
    Field<&Preset::zoomSetting>(Check::kRange, 0, 64),
    Field<&Preset::envelopeZoom>(Check::kRange, 0, 64),
    Field<&Preset::waveformZoom>(Check::kRange, 0, 64),
    Field<&Preset::spectrumZoom>(Check::kRange, 0, 64),
    Field<&Preset::autoZoomScale>(Check::kRange, 0, 64),
    Field<&Preset::micBoost>(Check::kRange, 0, 1),
    Field<&Preset::micSelected>(Check::kRange, 0, 1),
    Field<&Preset::lineInSelected>(Check::kRange, 0, 1),
    Field<&Preset::inputLevelPosition>(Check::kRange, 0, 63),
    Field<&Preset::pitchBendEffect>(Check::kRange, 0, 1),
    Field<&Preset::volumeEffect>(Check::kRange, 0, 1),
    Field<&Preset::brightnessEffect>(Check::kRange, 0, 1),
    Field<&Preset::noisePrintCaptured>(Check::kRange, 0, 1),
    Field<&Preset::deviceId>(Check::kDevice, -1, 0),
    Field<&Preset::midiOutEnabled>(Check::kRange, 0, 1),
    // The note displays index their glyphs by these two, so they are checked like the rest.
    Field<&Preset::halfNoteMode>(Check::kRange, 0, 2),
    Field<&Preset::syllableStyle>(Check::kRange, 0, 7),
};

// With the 35 rows above, the first print starts at 30 + 4 * 35 = 170. Adding or removing a row
// moves both prints, and the assertion below then fails until kPresetFileSize agrees; files of the
// former size would no longer be read.
constexpr std::size_t kNoisePrint0Offset = kFirstFieldOffset + 4 * std::size(kFields);
constexpr std::size_t kNoisePrint1Offset = kNoisePrint0Offset + 8 * kPresetNoisePrintLength;
static_assert(kNoisePrint1Offset + 8 * kPresetNoisePrintLength == kPresetFileSize);

// Lowest byte first, whatever the machine's own byte order: 513 (0x0201) is stored as 01 02 00 00.
void PutU32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutU64(std::uint8_t* out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* in)
{
    std::uint32_t value = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: 01 02 00 00
    // gives 0x0201, 513.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

std::uint64_t GetU64(const std::uint8_t* in)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

void PutInt(std::uint8_t* out, int value)
{
    PutU32(out, static_cast<std::uint32_t>(value));
}
// The unsigned pattern wraps to the signed value, so FF FF FF FF reads as -1, which a device field
// may hold.
std::int32_t GetInt(const std::uint8_t* in)
{
    return static_cast<std::int32_t>(GetU32(in));
}
void PutDouble(std::uint8_t* out, double value)
{
    // The bit pattern is stored, so a double comes back exactly, including NaN and infinity;
    // DecodePreset has to test for those itself.
    PutU64(out, std::bit_cast<std::uint64_t>(value));
}
double GetDouble(const std::uint8_t* in)
{
    return std::bit_cast<double>(GetU64(in));
}

// The stored signature is compared as a zero-terminated text; one without a terminating zero
// within its 18 bytes does not match.
bool SignatureMatches(const std::uint8_t* stored)
{
    const void* end = std::memchr(stored, 0, kSignatureSize);
    if (end == nullptr)
        return false;
    const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - stored);
    // The length is compared first, so a stored text that ends early is refused: a zero at index 5
    // gives length 5, not 17.
    return length == kSignatureSize - 1 && std::memcmp(stored, kSignature, length) == 0;
}

bool InRange(const FieldRule& rule, std::int32_t value, int deviceCount)
{
    switch (rule.check) {
    case Check::kRange:
        return value >= rule.low && value <= rule.high;
    case Check::kDevice:
        // With no devices the count is 0 and only -1 passes; with two, -1, 0 and 1 pass.
        return value >= -1 && value < deviceCount;
    case Check::kNone:
        return true;
    }
    return false;
}

void ShowInvalidContent(MessagePresenter* messages)
{
    if (messages != nullptr)
        messages->ShowMessage(strings::kInvalidPresetContent, kMessageError);
}

void ShowPresetFileError(MessagePresenter* messages, int cause, const std::filesystem::path& path)
{
    if (messages != nullptr)
        messages->ShowFileError(cause, StringText(strings::kPresetPrefix) + path.string() + "\n");
}

} // namespace

// Values are written as they stand, without a range check; the ranges are applied on reading.
std::vector<std::uint8_t> EncodePreset(const Preset& preset)
{
    std::vector<std::uint8_t> bytes(kPresetFileSize, 0);
    std::memcpy(bytes.data(), kSignature, kSignatureSize);
    PutInt(bytes.data() + kNumberOffset, kFormatNumber);
    PutDouble(bytes.data() + kVersionOffset, kFormatVersion);
    std::size_t offset = kFirstFieldOffset;
    for (const FieldRule& rule : kFields) {
        PutInt(bytes.data() + offset, rule.get(preset));
        offset += 4;
    }
    for (std::size_t i = 0; i < kPresetNoisePrintLength; ++i) {
        PutDouble(bytes.data() + kNoisePrint0Offset + 8 * i, preset.noisePrint0[i]);
        PutDouble(bytes.data() + kNoisePrint1Offset + 8 * i, preset.noisePrint1[i]);
    }
    return bytes;
}

// Returns false, with the preset untouched, only when the size or header does not match. Refused
// fields or prints still give true, with one message for each, so true does not mean that every
// value came from the file.
bool DecodePreset(std::span<const std::uint8_t> bytes, Preset& preset, int deviceCount,
                  MessagePresenter* messages)
{
    // The size must be tested first: it keeps every later read within the buffer. The version can
    // be compared exactly because its bits were stored unchanged.
    if (bytes.size() != kPresetFileSize || !SignatureMatches(bytes.data()) ||
        GetInt(bytes.data() + kNumberOffset) != kFormatNumber ||
        GetDouble(bytes.data() + kVersionOffset) != kFormatVersion) {
        ShowInvalidContent(messages);
        return false;
    }

    Preset loaded = preset;
    std::size_t offset = kFirstFieldOffset;
    for (const FieldRule& rule : kFields) {
        const std::int32_t value = GetInt(bytes.data() + offset);
        // Advances before the check, so a refused field does not shift those after it. A stored
        // micBoost of 2 keeps the preset's former value, and micSelected is still read from its
        // own four bytes.
        offset += 4;
        if (InRange(rule, value, deviceCount))
            rule.set(loaded, value);
        else
            ShowInvalidContent(messages);
    }
    // Each noise print is one field: a value that is not finite would turn every spectrum it is
    // subtracted from into NaN or infinity, and nothing would sound.
    const std::pair<std::size_t, NoisePrint Preset::*> prints[] = {
        {kNoisePrint0Offset, &Preset::noisePrint0},
        {kNoisePrint1Offset, &Preset::noisePrint1},
    };
    for (const auto& [printOffset, member] : prints) {
        NoisePrint print{};
        for (std::size_t i = 0; i < kPresetNoisePrintLength; ++i)
            print[i] = GetDouble(bytes.data() + printOffset + 8 * i);
        // A print is taken whole or not at all; one bad value keeps the former print, so old and
        // new values never mix.
        if (IsFiniteNoisePrint(print))
            loaded.*member = print;
        else
            ShowInvalidContent(messages);
    }
    preset = loaded;
    return true;
}

// A file that cannot be read is reported with its cause and path, one of another size as invalid
// content. Either way the preset stays as it was.
bool ReadPresetFile(const std::filesystem::path& path, Preset& preset, int deviceCount,
                    MessagePresenter* messages)
{
    std::vector<std::uint8_t> bytes;
    const files::ReadResult result = files::ReadExactly(path, kPresetFileSize, bytes);
    switch (result.status) {
    case files::ReadStatus::kFailed:
        ShowPresetFileError(messages, result.cause, path);
        return false;
    case files::ReadStatus::kWrongSize:
        ShowInvalidContent(messages);
        return false;
    case files::ReadStatus::kOk:
        break;
    }
    return DecodePreset(bytes, preset, deviceCount, messages);
}

bool WritePresetFile(const std::filesystem::path& path, const Preset& preset,
                     MessagePresenter* messages)
{
    const std::vector<std::uint8_t> bytes = EncodePreset(preset);
    // A cause of 0 means success; any other value goes to the message as it is.
    if (const int cause = files::ReplaceFile(path, bytes); cause != 0) {
        ShowPresetFileError(messages, cause, path);
        return false;
    }
    return true;
}

bool IsFiniteNoisePrint(std::span<const double> print)
{
    return std::all_of(print.begin(), print.end(), [](double v) { return std::isfinite(v); });
}

bool IsValidPresetName(std::string_view name)
{
    // The limit counts bytes, not characters, so a name with multi-byte letters reaches it sooner.
    if (name.empty() || name.size() > kMaxPresetNameBytes)
        return false;
    // The length 4 is given explicitly because the set contains a zero byte, at which a plain C
    // string would end, losing the dot. Refusing dots also rules out ".." as a name.
    return name.find_first_of(std::string_view("/\\\0.", 4)) == std::string_view::npos;
}

std::optional<std::filesystem::path> PresetFilePath(const std::filesystem::path& folder,
                                                    std::string_view name)
{
    // Checked before joining: a name starting with a slash would replace the folder, since joining
    // an absolute path discards the left side.
    if (!IsValidPresetName(name))
        return std::nullopt;
    return folder / (std::string(name) + std::string(kPresetExtension));
}

} // namespace cantalo
