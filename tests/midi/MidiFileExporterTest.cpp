/*
 * Checks the MIDI files that MidiFileExporter makes from a MidiCapture, byte by byte and through
 * their length fields. A file is a prefix, the captured bytes and a three-byte end of track event.
 * The prefix holds the header, a first track with only the name, and the start of the second track
 * up to a zero delta; each captured record brings the delta for the event after it, and the last
 * one serves the end of track. BuildPrefix() must come before an export, and the capture must have
 * been started, though it may be empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "midi/MidiCapture.h"
#include "midi/MidiFileExporter.h"
#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kProgram = 30;

// Needs at + 3 to lie within bytes. Each byte is widened before its shift, since a plain uint8_t
// would be promoted to a signed int and 0x80 or more would reach the sign bit.
std::uint32_t BigEndian32(const Bytes& bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

class Exporter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.IsCreated());
        // Started here so that a test which records nothing still has an available, empty capture
        // to export.
        capture_.Start();
    }

    // A short run: a sounding note for two frames, one silent frame, the stop.
    void RecordShortRun()
    {
        // Adds 30 bytes: 3 for the program change, 4 for the note on, 5 for each bend, 4 for the
        // note off, 5 for the one-frame filler and 4 for All Notes Off.
        capture_.RecordMessage(0xC0, kProgram, 0);
        capture_.RecordMessage(0x90, 60, 127);
        capture_.RecordMessage(0xE0, 0, 64);
        capture_.RecordMessage(0xE0, 10, 64);
        capture_.RecordMessage(0x80, 60, 0);
        capture_.AddSilentFrame();
        capture_.RecordMessage(0xB0, 123, 0);
    }

    // The order of these members matters: dir_ is read from folder_, capture_ points to messages_,
    // and exporter_ uses both of them.
    const test::TemporaryDirectory folder_{"orc-export"};
    const fs::path dir_ = folder_.Path();
    test::RecordingPresenter messages_;
    MidiCapture capture_{&messages_};
    MidiFileExporter exporter_{capture_, &messages_};
};

} // namespace

TEST_F(Exporter, EmptyCaptureGivesTheFixedFileWithASecondTrackOf19Bytes)
{
    exporter_.BuildPrefix(kProgram, "ab");
    const fs::path path = dir_ / "empty.mid";
    ASSERT_TRUE(exporter_.ExportTo(path.string()));
    // The 19 bytes of the second track are 3 for the program change, 12 for the three bend range
    // controllers and 4 for the end of track with its delta.
    const Bytes expected = {
        'M',  'T',  'h',      'd',  0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02,
        0x2B, 0x11, 'M',      'T',  'r',  'k',  0x00, 0x00, 0x00, 0x0B,             // 3 + 8
        0x00, 0xFF, 0x03,     0x03, ' ',  'a',  'b',                                // track name
        0x00, 0xFF, 0x2F,     0x00,                                                 // end of track
        'M',  'T',  'r',      'k',  0x00, 0x00, 0x00, 0x13,                         // 19
        0x00, 0xC0, kProgram,                                                       // program
        0x00, 0xB0, 0x65,     0x00, 0x00, 0xB0, 0x64, 0x00, 0x00, 0xB0, 0x06, 0x0C, // bend range 12
        0x00, 0xFF, 0x2F,     0x00};
    EXPECT_EQ(test::ReadBytes(path), expected);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(Exporter, SecondTrackLengthIsCapturedBytesPlus19)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*record)(MidiCapture&);
    };
    const Case cases[] = {
        {"nothing", [](MidiCapture&) {}},
        {"a program change", [](MidiCapture& c) { c.RecordMessage(0xC0, 5, 0); }},
        {"a note with bends",
         [](MidiCapture& c) {
             c.RecordMessage(0x90, 60, 127);
             c.RecordMessage(0xE0, 0, 64);
             c.RecordMessage(0xB0, 11, 90);
             c.RecordMessage(0x80, 60, 0);
         }},
        {"a long silence",
         [](MidiCapture& c) {
             // 600000 frames are more than twice the 262143 of one silence block, so the length
             // must also hold when blocks repeat.
             for (int i = 0; i < 600000; ++i)
                 c.AddSilentFrame();
             c.RecordMessage(0xB0, 123, 0);
         }},
    };
    for (const Case& c : cases) {
        // Drops the bytes of the case before. Pending silence would survive this, but no case
        // leaves any: the long one ends with All Notes Off, which writes it.
        capture_.Start();
        c.record(capture_);
        exporter_.BuildPrefix(kProgram, "someone");
        const Bytes file = exporter_.BuildFile();
        const std::size_t nameLength = exporter_.TrackNameText().size();
        ASSERT_EQ(file.size(), exporter_.Prefix().size() + capture_.CapturedBytes() + 3);
        // The second track's length field follows 34 bytes besides the name: 14 of header, 8 + 4 +
        // 4 of first track around the name, and 4 of "MTrk". For the program change, " someone"
        // has 8 bytes, so the field is at 42 and holds 3 + 19 = 22.
        EXPECT_EQ(BigEndian32(file, nameLength + 34),
                  static_cast<std::uint32_t>(capture_.CapturedBytes()) + 19)
            << c.what;
        // The same number counted from the file's end: everything after the length field belongs
        // to the second track.
        EXPECT_EQ(BigEndian32(file, nameLength + 34), file.size() - (nameLength + 38)) << c.what;
    }
}

TEST_F(Exporter, FortyFourByteNamePlacesTheSecondTrackAtOffset74)
{
    // The exporter puts a space before the creator, so 43 characters give 44 bytes. The first
    // track is then 44 + 8 = 52 bytes (0x34), and the second starts at 22 + 52 = 74.
    exporter_.BuildPrefix(kProgram, std::string(43, 'n'));
    ASSERT_EQ(exporter_.TrackNameText().size(), 44u);
    const Bytes file = exporter_.BuildFile();
    EXPECT_EQ(BigEndian32(file, 18), 0x34u);
    EXPECT_EQ(std::string(file.begin() + 74, file.begin() + 78), "MTrk");
    EXPECT_EQ(file[21 + 4], 44); // the name event's length byte
}

// 127 is the largest length that fits in one byte of a MIDI variable-length number, which keeps
// the offsets after the name simple. Cutting inside a character would leave broken UTF-8.
TEST_F(Exporter, TrackNameStaysWithin127BytesOnACharacterBoundary)
{
    struct Case
    {
        std::string creator;
        std::size_t expectedBytes;
    };
    std::string euros;
    for (int i = 0; i < 50; ++i)
        euros += "\xE2\x82\xAC"; // three bytes each
    const Case cases[] = {
        {"", 1},
        {std::string(126, 'x'), 127},
        {std::string(200, 'x'), 127},
        {"a" + euros, 2 + 3 * 41}, // the 42nd euro would end at byte 128
    };
    for (const Case& c : cases) {
        const std::string text = MidiFileExporter::MakeTrackNameText(c.creator);
        EXPECT_EQ(text.size(), c.expectedBytes);
        EXPECT_EQ(text.front(), ' ');
        // Skips the leading space and compares the rest with the beginning of the creator.
        EXPECT_EQ(c.creator.compare(0, text.size() - 1, text, 1), 0); // a cut, not a change
        exporter_.BuildPrefix(kProgram, c.creator);
        const Bytes file = exporter_.BuildFile();
        EXPECT_EQ(file[21], text.size() + 8);
        EXPECT_EQ(file[25], text.size());
    }
    // By default the creator is the user running the program.
    exporter_.BuildPrefix(kProgram);
    EXPECT_EQ(exporter_.TrackNameText(),
              MidiFileExporter::MakeTrackNameText(MidiFileExporter::LoginName()));
}

TEST_F(Exporter, ExportingTwiceWritesIdenticalFilesAndKeepsTheCapture)
{
    exporter_.BuildPrefix(kProgram, "user");
    RecordShortRun();
    const std::int32_t captured = capture_.CapturedBytes();
    ASSERT_TRUE(exporter_.ExportTo((dir_ / "first.mid").string()));
    ASSERT_TRUE(exporter_.ExportTo((dir_ / "second.mid").string()));
    EXPECT_EQ(test::ReadBytes(dir_ / "first.mid"), test::ReadBytes(dir_ / "second.mid"));
    EXPECT_EQ(capture_.CapturedBytes(), captured);
    EXPECT_EQ(test::ReadBytes(dir_ / "first.mid").size(), exporter_.Prefix().size() + captured + 3);
}

TEST_F(Exporter, NothingIsWrittenWithoutPrefixOrCapture)
{
    // The capture is running here, so the absent prefix alone must stop the export; below it is
    // the other way round.
    EXPECT_FALSE(exporter_.ExportTo((dir_ / "no-prefix.mid").string()));

    MidiCapture neverStarted(&messages_);
    MidiFileExporter exporter(neverStarted, &messages_);
    exporter.BuildPrefix(kProgram, "user");
    EXPECT_FALSE(exporter.ExportTo((dir_ / "no-capture.mid").string()));
    EXPECT_EQ(folder_.EntryCount(), 0u);
}

TEST_F(Exporter, UnwritableLocationShowsThePrefixThePathAndAccessDenied)
{
    exporter_.BuildPrefix(kProgram, "user");
    RecordShortRun();
    const fs::path locked = dir_ / "locked";
    fs::create_directory(locked);
    // Others keep read and search rights on the outer folder, so the unprivileged child can reach
    // the locked one and fail there, not earlier.
    fs::permissions(dir_, fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const std::string path = (locked / "song.mid").string();
    const std::string expected =
        "Failed to save MIDI file:\n" + path + "\nThe file could not be accessed.";

    if (::geteuid() != 0) {
        EXPECT_FALSE(exporter_.ExportTo(path));
        ASSERT_EQ(messages_.shown.size(), 1u);
        EXPECT_EQ(messages_.shown[0].text, expected);
        return;
    }
    // Permissions do not bind the superuser: export as an unprivileged user in a child.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The child works on a copy of messages_, so its text has to come back through the pipe. Its
    // exit code tells the rest: 0 for a refused export, 1 for a reported success, 77 when it could
    // not drop its privileges.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The group goes first: once the user is changed, the process may no longer change its
        // group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(77);
        const bool exported = exporter_.ExportTo(path);
        const std::string text = messages_.shown.empty() ? "" : messages_.shown.back().text;
        (void)!::write(pipeEnds[1], text.data(), text.size());
        ::_exit(exported ? 1 : 0);
    }
    ::close(pipeEnds[1]);
    std::string shown;
    char buffer[512];
    // Ends at end of file, which comes only because the parent has closed its own write end.
    // Reading before waitpid also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        shown.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the export reported success";
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Exporter, WriteFailureIsShownWithItsCause)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    exporter_.BuildPrefix(kProgram, "user");
    // On Linux a write to this device fails as if the disk were full. Even an empty capture has a
    // prefix and an end to write, so the error is certain to occur.
    EXPECT_FALSE(exporter_.ExportTo("/dev/full"));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, "Failed to save MIDI file:\n/dev/full\nThe disk is full.");
}

TEST_F(Exporter, ExistingFileIsReplacedOnlyByACompleteFile)
{
    exporter_.BuildPrefix(kProgram, "user");
    RecordShortRun();
    const fs::path path = dir_ / "song.mid";
    test::WriteText(path, "old contents");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A file size limit smaller than the export makes the write fail half-way.
    bool exported = true;
    {
        // The whole file would be 92 bytes: 59 of prefix with the name " user", 30 captured and 3
        // at the end. The inner scope lifts the limit before the export is tried again below.
        const test::FileSizeLimit limit(40);
        ASSERT_TRUE(limit.IsSet());
        exported = exporter_.ExportTo(path.string());
    }

    EXPECT_FALSE(exported);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].cause, 13);
    const Bytes old = test::ReadBytes(path);
    EXPECT_EQ(std::string(old.begin(), old.end()), "old contents");
    EXPECT_EQ(folder_.EntryCount(), 1u); // no half-written file beside it

    ASSERT_TRUE(exporter_.ExportTo(path.string()));
    EXPECT_EQ(test::ReadBytes(path), exporter_.BuildFile());
    // The replacement has to take over the mode set above, not the default for a new file.
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder_.EntryCount(), 1u);
}
