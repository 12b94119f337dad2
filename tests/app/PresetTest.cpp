/*
 * Checks how presets are saved to and loaded from files, and which preset names are accepted. Most
 * tests take valid bytes from `EncodePreset`, damage one spot, write them to a temporary folder
 * and load them over a preset that already holds other values. Comparing whole presets afterwards
 * tells a refused file, which changes nothing, from a refused field, which keeps only its own old
 * value. The fixture's presenter gathers the messages shown during a test, so tests that loop over
 * cases clear it before each load.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Preset.h"
#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Presets.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo;
namespace fs = std::filesystem;

namespace {

// Copies one field of a preset, whatever its type.
template <auto Member> void CopyField(Preset& into, const Preset& from)
{
    // Naming the member as a template argument gives each field its own plain function with one
    // shared signature, so fields of different types fit into one table column of function
    // pointers.
    into.*Member = from.*Member;
}

using test::WriteBytes;

// The device count handed to the reader; it bounds `deviceId`, so id 1 loads and id 2 is refused.
constexpr int kDevices = 2;
constexpr std::size_t kChannelOffset = 86;
constexpr std::size_t kProgramOffset = 90;

Preset Different()
{
    return test::EveryFieldDifferent();
}

// Copies bytes instead of writing through an int pointer because the offsets, such as 30, are not
// multiples of four. The caller must keep `at + 4` within the vector.
void PutInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4); // the test machine is little-endian
}

std::int32_t GetInt(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

class PresetFile : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to write into a
    // folder that was not created.
    void SetUp() override { ASSERT_TRUE(folder_.IsCreated()); }

    fs::path Path(const char* name) const { return folder_.Path() / name; }

    // Loads the file over a preset holding `Different()` values.
    bool LoadOverDifferent(const fs::path& path, Preset& loaded)
    {
        // Filling the preset first makes both outcomes visible: a field the reader skips keeps its
        // `Different()` value instead of passing for a loaded default, and a rejected file must
        // leave all of them.
        loaded = Different();
        return ReadPresetFile(path, loaded, kDevices, &messages_);
    }

    // Counts only messages that match in number, kind and text. Tests pair it with `shown.size()`:
    // when both are 1, nothing else was shown.
    int InvalidContentMessages() const
    {
        int count = 0;
        for (const auto& shown : messages_.shown)
            count += shown.stringNumber == 61295 && shown.kind == kMessageError &&
                     shown.text == "Invalid preset content";
        return count;
    }

    const test::TemporaryDirectory folder_{"orc-preset"};
    test::RecordingPresenter messages_;
};

} // namespace

TEST_F(PresetFile, DefaultsRoundTripThroughA16554ByteFile)
{
    const fs::path path = Path("Default.set");
    ASSERT_TRUE(WritePresetFile(path, Preset{}, &messages_));
    // 170 bytes of header and integer fields, then two noise prints of 1024 doubles: 170 + 2 *
    // 8192 = 16554.
    EXPECT_EQ(fs::file_size(path), 16554u);

    Preset loaded;
    ASSERT_TRUE(LoadOverDifferent(path, loaded));
    EXPECT_TRUE(loaded == Preset{});
    EXPECT_TRUE(messages_.shown.empty());

    // And a preset with every field changed comes back as it was saved.
    ASSERT_TRUE(WritePresetFile(path, Different(), &messages_));
    // Starts from defaults this time, so a field the reader left out would differ from the saved
    // preset.
    Preset again;
    ASSERT_TRUE(ReadPresetFile(path, again, kDevices, &messages_));
    EXPECT_TRUE(again == Different());
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(PresetFile, FieldsSitAtTheirOffsetsLittleEndian)
{
    const std::vector<std::uint8_t> bytes = EncodePreset(Different());
    ASSERT_EQ(bytes.size(), 16554u);
    // The explicit length keeps the final zero in the comparison: 16 characters of text, the
    // newline and the zero make 18 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 18),
              std::string("Orvantis Cantalo\n\0", 18));
    EXPECT_EQ(GetInt(bytes, 18), 0);
    // The header is 18 bytes of signature, 4 of format number and 8 of version, which puts the
    // first field at 30.
    double version;
    std::memcpy(&version, bytes.data() + 22, 8);
    EXPECT_EQ(version, 1.0);

    const Preset p = Different();
    // The offsets are spelled out rather than taken from the encoder: a field that moved in both
    // the writer and the reader would still survive a round trip, but fails here. The integers
    // follow each other without gaps, four bytes each, so the one at 166 ends where the first
    // print begins, at 170.
    const std::pair<std::size_t, int> fields[] = {
        {30, p.lowNotePosition},
        {34, p.highNotePosition},
        {38, p.minLevelPosition},
        {42, p.onsetLevelPosition},
        {46, p.maxLevelPosition},
        {50, p.bendRangeSetting},
        {54, p.onsetSensitivity},
        {58, p.scaleEnabled},
        {62, p.scaleKey},
        {66, p.scaleKind},
        {70, p.noiseReduction},
        {74, p.reservedFlag},
        {78, p.reservedLevel},
        {82, p.volumeChangeMode},
        {86, p.channel},
        {90, p.program},
        {94, p.octave},
        {98, static_cast<int>(p.displayMode)},
        {102, p.zoomSetting},
        {106, p.envelopeZoom},
        {110, p.waveformZoom},
        {114, p.spectrumZoom},
        {118, p.autoZoomScale},
        {122, p.micBoost},
        {126, p.micSelected},
        {130, p.lineInSelected},
        {134, p.inputLevelPosition},
        {138, p.pitchBendEffect},
        {142, p.volumeEffect},
        {146, p.brightnessEffect},
        {150, p.noisePrintCaptured},
        {154, p.deviceId},
        {158, p.midiOutEnabled},
        {162, static_cast<int>(p.halfNoteMode)},
        {166, static_cast<int>(p.syllableStyle)},
    };
    for (const auto& [offset, value] : fields)
        EXPECT_EQ(GetInt(bytes, offset), value) << "offset " << offset;
    // One value inside the first print and the last of the second fix both start offsets and the
    // 8-byte stride. The last value starts at 8362 + 8184 = 16546 and ends with the file at 16554.
    double print0, print1;
    std::memcpy(&print0, bytes.data() + 170 + 8 * 3, 8);
    std::memcpy(&print1, bytes.data() + 8362 + 8 * 1023, 8);
    EXPECT_EQ(print0, p.noisePrint0[3]);
    EXPECT_EQ(print1, p.noisePrint1[1023]);
}

TEST_F(PresetFile, WrongSizeIsRejectedWithoutReadingAnyField)
{
    const std::vector<std::uint8_t> valid = EncodePreset(Preset{});
    for (std::size_t size : {std::size_t{16553}, std::size_t{16555}, std::size_t{0}}) {
        std::vector<std::uint8_t> bytes = valid;
        // One byte short, one zero byte too many, or empty. The bytes that remain are still valid,
        // so only the size can cause the rejection.
        bytes.resize(size, 0);
        const fs::path path = Path("Sized.set");
        WriteBytes(path, bytes);
        messages_.shown.clear();
        Preset loaded;
        EXPECT_FALSE(LoadOverDifferent(path, loaded)) << size;
        // The file holds defaults, so even one field copied before the size check would break this
        // equality.
        EXPECT_TRUE(loaded == Different()) << size;
        EXPECT_EQ(messages_.shown.size(), 1u) << size;
        EXPECT_EQ(InvalidContentMessages(), 1) << size;
    }
}

TEST_F(PresetFile, WrongHeaderIsRejectedWithoutReadingAnyField)
{
    // `bytes` replaces the content of a valid file from offset `at` onwards.
    struct Case
    {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> versionTwo(8);
    const double two = 2.0;
    std::memcpy(versionTwo.data(), &two, 8);
    // Each case breaks one part of the header. A zero at 16 replaces the newline, so the text ends
    // one character early; `{1, 0, 0, 0}` is the number 1 in little-endian order.
    const Case cases[] = {
        {"signature letter", 0, {'o'}},         {"signature without its zero", 17, {'!'}},
        {"signature cut short", 16, {0}},       {"format number 1", 18, {1, 0, 0, 0}},
        {"format version 2.0", 22, versionTwo},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = EncodePreset(Preset{});
        // Overwrites in place, so the file keeps its valid size and only the header check can
        // reject it.
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.at);
        const fs::path path = Path("Header.set");
        WriteBytes(path, bytes);
        messages_.shown.clear();
        Preset loaded;
        EXPECT_FALSE(LoadOverDifferent(path, loaded)) << c.what;
        EXPECT_TRUE(loaded == Different()) << c.what;
        EXPECT_EQ(InvalidContentMessages(), 1) << c.what;
        EXPECT_EQ(messages_.shown.size(), 1u) << c.what;
    }
    // Bytes after the signature's terminating zero are not part of the text.
    std::vector<std::uint8_t> bytes = EncodePreset(Preset{});
    const fs::path path = Path("Tail.set");
    WriteBytes(path, bytes);
    messages_.shown.clear();
    Preset loaded;
    EXPECT_TRUE(LoadOverDifferent(path, loaded));
}

TEST_F(PresetFile, FieldOutOfRangeKeepsItsValueWhileTheRestLoads)
{
    // Loaded over Different(); each case breaks one field of a defaults file.
    struct Case
    {
        const char* field;
        std::size_t offset;
        std::int32_t stored;
        void (*keep)(Preset& into, const Preset& from); // the field's value from `from`
    };
    // Several values lie one step past a value that another test loads: 45 against 44 for
    // `lowNotePosition`, 64 against 63 for `inputLevelPosition`, and device 2 against 1.
    const Case cases[] = {
        {"channel 16", kChannelOffset, 16, &CopyField<&Preset::channel>},
        {"channel -1 (unsigned)", kChannelOffset, -1, &CopyField<&Preset::channel>},
        {"program 128", kProgramOffset, 128, &CopyField<&Preset::program>},
        {"reservedLevel -1 (unsigned)", 78, -1, &CopyField<&Preset::reservedLevel>},
        {"inputLevelPosition 64", 134, 64, &CopyField<&Preset::inputLevelPosition>},
        {"lowNotePosition 45", 30, 45, &CopyField<&Preset::lowNotePosition>},
        {"highNotePosition 6", 34, 6, &CopyField<&Preset::highNotePosition>},
        {"maxLevelPosition 211", 46, 211, &CopyField<&Preset::maxLevelPosition>},
        {"bendRangeSetting 0", 50, 0, &CopyField<&Preset::bendRangeSetting>},
        {"scaleKey 33", 62, 33, &CopyField<&Preset::scaleKey>},
        {"zoomSetting 65", 102, 65, &CopyField<&Preset::zoomSetting>},
        {"deviceId 2 of two devices", 154, 2, &CopyField<&Preset::deviceId>},
        {"deviceId -2", 154, -2, &CopyField<&Preset::deviceId>},
        {"halfNoteMode 3", 162, 3, &CopyField<&Preset::halfNoteMode>},
        {"syllableStyle 8", 166, 8, &CopyField<&Preset::syllableStyle>},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = EncodePreset(Preset{});
        PutInt(bytes, c.offset, c.stored);
        const fs::path path = Path("Field.set");
        WriteBytes(path, bytes);
        messages_.shown.clear();

        Preset loaded;
        // A refused field does not fail the load; the caller learns of it only through the
        // message.
        EXPECT_TRUE(LoadOverDifferent(path, loaded)) << c.field;
        EXPECT_EQ(messages_.shown.size(), 1u) << c.field;
        EXPECT_EQ(InvalidContentMessages(), 1) << c.field;
        // The broken field keeps the value it had; every other field is the file's.
        Preset expected = Preset{};
        // For "channel 16", `expected` is all defaults except `channel`, which comes from
        // `Different()`. The whole comparison therefore also catches damage to neighbouring
        // fields.
        c.keep(expected, Different());
        EXPECT_TRUE(loaded == expected) << c.field;
    }
}

TEST_F(PresetFile, EveryBadFieldShowsItsOwnMessage)
{
    // Three broken fields must give three messages, so the reader may not stop at the first one it
    // refuses.
    std::vector<std::uint8_t> bytes = EncodePreset(Preset{});
    PutInt(bytes, kChannelOffset, 16);
    PutInt(bytes, kProgramOffset, 200);
    PutInt(bytes, 98, 3); // displayMode
    const fs::path path = Path("Three.set");
    WriteBytes(path, bytes);
    Preset loaded;
    EXPECT_TRUE(LoadOverDifferent(path, loaded));
    EXPECT_EQ(InvalidContentMessages(), 3);
    EXPECT_EQ(loaded.channel, Different().channel);
    EXPECT_EQ(loaded.program, Different().program);
    EXPECT_EQ(loaded.displayMode, Different().displayMode);
    EXPECT_EQ(loaded.scaleKey, Preset{}.scaleKey);
}

TEST_F(PresetFile, NoisePrintThatIsNotFiniteIsRefusedWhileTheRestLoads)
{
    // A print with one value that is not a number would silence every note it filters.
    constexpr std::size_t kPrint0 = 170;
    // The second print follows 1024 doubles of 8 bytes: 170 + 8192 = 8362.
    constexpr std::size_t kPrint1 = 8362;
    struct Case
    {
        const char* what;
        std::size_t at;
        double value;
        NoisePrint Preset::*broken;
        NoisePrint Preset::*intact;
    };
    // The bad values sit inside a print, at its very start and at its very end, so a check that
    // skips the first or last value is caught.
    const Case cases[] = {
        {"NaN in the first print", kPrint0 + 8 * 5, std::nan(""), &Preset::noisePrint0,
         &Preset::noisePrint1},
        {"+inf in the second print", kPrint1, HUGE_VAL, &Preset::noisePrint1, &Preset::noisePrint0},
        {"-inf as the last value", kPrint1 + 8 * 1023, -HUGE_VAL, &Preset::noisePrint1,
         &Preset::noisePrint0},
    };
    for (const Case& c : cases) {
        Preset stored;
        // Known values show what came from the file, and a different number in each print would
        // reveal the two being swapped.
        stored.channel = 3;
        for (std::size_t i = 0; i < kPresetNoisePrintLength; ++i) {
            stored.noisePrint0[i] = 0.25;
            stored.noisePrint1[i] = 0.75;
        }
        std::vector<std::uint8_t> bytes = EncodePreset(stored);
        // Patches the encoded bytes, so the bad value reaches the file without passing through
        // `EncodePreset`.
        std::memcpy(bytes.data() + c.at, &c.value, 8);
        const fs::path path = Path("Print.set");
        WriteBytes(path, bytes);
        messages_.shown.clear();

        Preset loaded;
        EXPECT_TRUE(LoadOverDifferent(path, loaded)) << c.what;
        EXPECT_EQ(InvalidContentMessages(), 1) << c.what;
        // The print is refused as a whole: a NaN at index 5 leaves all of `noisePrint0` as it was,
        // with none of the file's 0.25 values mixed in.
        EXPECT_TRUE(loaded.*c.broken == Different().*c.broken) << c.what;
        EXPECT_TRUE(loaded.*c.intact == stored.*c.intact) << c.what;
        EXPECT_EQ(loaded.channel, 3) << c.what;
    }
}

TEST_F(PresetFile, UncheckedAndEdgeValuesLoad)
{
    std::vector<std::uint8_t> bytes = EncodePreset(Preset{});
    PutInt(bytes, 94, 9);   // octave: clamped where it is applied, not here
    PutInt(bytes, 154, 1);  // the last of two devices
    PutInt(bytes, 30, 44);  // lowNotePosition at its top
    PutInt(bytes, 134, 63); // inputLevelPosition at its top
    const fs::path path = Path("Edges.set");
    WriteBytes(path, bytes);
    Preset loaded;
    ASSERT_TRUE(LoadOverDifferent(path, loaded));
    // No message may appear: limits are inclusive, and an octave of 9 is not reported either.
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(loaded.octave, 9);
    EXPECT_EQ(loaded.deviceId, 1);
    EXPECT_EQ(loaded.lowNotePosition, 44);
    EXPECT_EQ(loaded.inputLevelPosition, 63);
}

TEST_F(PresetFile, UnreadableFileShowsTheFileErrorAndChangesNothing)
{
    struct Case
    {
        fs::path path;
        int cause;
        const char* text;
    };
    // A folder with a preset's name exists but cannot be read as a file, which must give a
    // different error from a missing path.
    fs::create_directory(Path("Folder.set"));
    const Case cases[] = {
        {Path("Missing.set"), 2, "The file could not be located."},
        {Path("Folder.set"), 5, "The file could not be accessed."},
    };
    for (const Case& c : cases) {
        messages_.shown.clear();
        Preset loaded;
        EXPECT_FALSE(LoadOverDifferent(c.path, loaded));
        EXPECT_TRUE(loaded == Different());
        // Must be fatal, because the next lines index the first message.
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].cause, c.cause);
        EXPECT_EQ(messages_.shown[0].text,
                  "Failed to control preset:\n" + c.path.string() + "\n" + c.text);
    }
}

TEST_F(PresetFile, SaveIntoMissingFolderShowsTheFileError)
{
    // The folder is not created first, and saving must report that instead of creating it.
    const fs::path path = Path("no-such-folder") / "Voice.set";
    EXPECT_FALSE(WritePresetFile(path, Preset{}, &messages_));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Failed to control preset:\n" + path.string() +
                                           "\nAll or part of the path is invalid.");
}

TEST_F(PresetFile, FailedSaveLeavesTheOldPresetWhole)
{
    const fs::path path = Path("Kept.set");
    ASSERT_TRUE(WritePresetFile(path, Different(), &messages_));

    // A file size limit below the preset's size makes the write itself fail.
    bool written = true;
    {
        // The limit of 1000 bytes is far below the 16554 a preset needs. The inner block ends the
        // limit's lifetime before the file is read back.
        const test::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.IsSet());
        written = WritePresetFile(path, Preset{}, &messages_);
    }

    EXPECT_FALSE(written);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].cause, 13);
    Preset loaded;
    ASSERT_TRUE(ReadPresetFile(path, loaded, kDevices, &messages_));
    EXPECT_TRUE(loaded == Different());
    // No half-written file is left beside it.
    EXPECT_EQ(folder_.EntryCount(), 1u);
}

TEST(PresetName, NamesThatCouldLeaveTheFolderOrTheListAreRejected)
{
    // The explicit length in `std::string("a\0b", 3)` keeps the embedded zero; without it the
    // string would be the acceptable name "a". The limit counts bytes: 251 plus the 4 of ".set"
    // makes 255, so 252 is too long even when it is only 251 letters.
    const std::string rejected[] = {
        "", ".", "..", "a/b", "../up", "/abs", "a\\b", "..\\up", std::string("a\0b", 3),
        // Saved, but never listed: the list reads everything after the first dot as extension.
        "a.b", "..a", "Voice.", "x.set",
        // With ".set" longer than a file name may be.
        std::string(252, 'v'), std::string(250, 'v') + "\xC3\xB6", // 251 letters, 252 bytes
    };
    for (const std::string& name : rejected) {
        EXPECT_FALSE(IsValidPresetName(name)) << name;
        // The path builder must refuse the same names by itself, so a caller that skips the name
        // check still gets no path.
        EXPECT_FALSE(PresetFilePath("/presets", name).has_value()) << name;
    }
    const std::string accepted[] = {"Voice",       "my preset", "Flöte",
                                    "Rock & Roll", "~a",        std::string(251, 'v')};
    for (const std::string& name : accepted) {
        EXPECT_TRUE(IsValidPresetName(name)) << name;
        const auto path = PresetFilePath("/presets", name);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(path->string(), "/presets/" + name + ".set");
        // The name must add no folder level of its own.
        EXPECT_EQ(path->parent_path(), fs::path("/presets"));
    }
}
