/*
 * Runs MachineSettingsFile::SetString on real files and compares their whole text afterwards, so a
 * lost, moved or added character shows. The table holds the rules for the text; the tests after it
 * cover missing folders, file mode, symbolic links, places that can't be written and the choice of
 * the default path. Fixture tests work in a temporary folder, whose entries are counted where a
 * leftover file could appear.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "installer/MachineSettingsFile.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo::instprobe;
namespace fs = std::filesystem;

namespace {

using cantalo::test::ReadText;
using cantalo::test::WriteText;

class MachineSettingsFileTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on without its
    // folder.
    void SetUp() override { ASSERT_TRUE(folder_.IsCreated()); }
    fs::path In(const char* name) const { return folder_.Path() / name; }

    const cantalo::test::TemporaryDirectory folder_{"instprobe"};
};

} // namespace

TEST_F(MachineSettingsFileTest, SetsOneValueAndKeepsEverythingElse)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> before; // nullopt: no file
        std::string after;
    };
    // An existing General value is replaced where it stands and later ones are dropped, even from
    // a repeated section: DXVER=1, 2 and 3 end as a single DXVER=0. A value not yet there goes
    // directly under the [General] header. Without General content, a new section goes to the top,
    // with a blank line before any text that follows.
    const Case cases[] = {
        {"no file", std::nullopt, "[General]\nDXVER=0\n"},
        {"empty file", "", "[General]\nDXVER=0\n"},
        {"other sections only", "[Tools]\nPath=/usr/bin\n",
         "[General]\nDXVER=0\n\n[Tools]\nPath=/usr/bin\n"},
        {"stale value among other keys", "[General]\nA=1\nDXVER=2048\nB=2\n\n[Tools]\nX=y\n",
         "[General]\nA=1\nDXVER=0\nB=2\n\n[Tools]\nX=y\n"},
        {"section without the value", "[Tools]\nX=y\n[General]\nA=1\n",
         "[Tools]\nX=y\n[General]\nDXVER=0\nA=1\n"},
        {"duplicates collapse to one", "[General]\nDXVER=1\nA=1\nDXVER=2\n[General]\nDXVER=3\n",
         "[General]\nDXVER=0\nA=1\n[General]\n"},
        {"spaced entry", "[General]\n  DXVER = 1792  \n", "[General]\nDXVER=0\n"},
        {"keys before any header are general", "DXVER=1536\n[Tools]\nDXVER=9\n",
         "DXVER=0\n[Tools]\nDXVER=9\n"},
        {"same name in another section stays", "[Other]\nDXVER=5\n",
         "[General]\nDXVER=0\n\n[Other]\nDXVER=5\n"},
        {"comments and look-alikes stay", "[General]\n; DXVER=5\n#DXVER=6\nDXVERSION=7\n",
         "[General]\nDXVER=0\n; DXVER=5\n#DXVER=6\nDXVERSION=7\n"},
        {"carriage returns kept", "[General]\r\nA=1\r\n", "[General]\r\nDXVER=0\r\nA=1\r\n"},
        {"carriage return on the replaced line", "[General]\r\nDXVER=5\r\n",
         "[General]\r\nDXVER=0\r\n"},
        {"section name in any case", "[general]\nDXVER=1\n[GENERAL]\nDXVER=2\n",
         "[general]\nDXVER=0\n[GENERAL]\n"},
        {"no final line break", "[General]\nA=1", "[General]\nDXVER=0\nA=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = In("Orvantis.conf");
        // The cases share one path, so the file left by the case before has to go first.
        fs::remove(path);
        // No value leaves the file absent, while an empty string creates an empty file; both
        // starts must give the same result.
        if (c.before)
            WriteText(path, *c.before);
        ASSERT_TRUE(MachineSettingsFile(path.string()).SetString("DXVER", "0"));
        EXPECT_EQ(ReadText(path), c.after);
        // Setting it again changes nothing: the write is idempotent.
        ASSERT_TRUE(MachineSettingsFile(path.string()).SetString("DXVER", "0"));
        EXPECT_EQ(ReadText(path), c.after);
        EXPECT_EQ(folder_.EntryCount(), 1u) << "a temporary file was left behind";
    }
}

TEST_F(MachineSettingsFileTest, CreatesMissingFoldersAndAReadableFile)
{
    const fs::path path = In("etc/xdg/Orvantis.conf");
    ASSERT_TRUE(MachineSettingsFile(path.string()).SetString("DXVER", "2048"));
    EXPECT_EQ(ReadText(path), "[General]\nDXVER=2048\n");
    // The mask drops the set-ID and sticky bits, leaving mode 0644 to compare: the owner writes,
    // everyone reads.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(MachineSettingsFileTest, KeepsTheFilesModeAndItsSymbolicLink)
{
    const fs::path real = In("real.conf");
    const fs::path link = In("Orvantis.conf");
    WriteText(real, "[General]\nDXVER=1\n");
    // Mode 0640 differs from the 0644 expected of a newly created file, so a rewrite that lost the
    // old mode would show.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, link);

    ASSERT_TRUE(MachineSettingsFile(link.string()).SetString("DXVER", "0"));
    // Renaming a new file over the link would turn it into a regular file and leave real.conf with
    // the old value; this check and the next rule that out.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadText(real), "[General]\nDXVER=0\n");
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The two entries are the real file and the link.
    EXPECT_EQ(folder_.EntryCount(), 2u);
}

TEST_F(MachineSettingsFileTest, UnwritableLocationFailsAndChangesNothing)
{
    // Locations that refuse a file even to root.
    WriteText(In("plain"), "not a folder\n");
    fs::create_directory(In("Orvantis.conf"));
    // In turn: a parent that is a regular file, a target that is itself a folder, and /proc, which
    // takes no new files.
    const fs::path places[] = {In("plain/Orvantis.conf"), In("Orvantis.conf"),
                               "/proc/Orvantis.conf"};
    for (const fs::path& place : places) {
        SCOPED_TRACE(place.string());
        EXPECT_FALSE(MachineSettingsFile(place.string()).SetString("DXVER", "0"));
    }
    EXPECT_EQ(ReadText(In("plain")), "not a folder\n");
    EXPECT_TRUE(fs::is_directory(In("Orvantis.conf")));
    EXPECT_TRUE(fs::is_empty(In("Orvantis.conf")));
    EXPECT_EQ(folder_.EntryCount(), 2u);
}

TEST(MachineSettingsFilePath, EnvironmentOverridesTheSystemLocation)
{
    const char* saved = std::getenv(MachineSettingsFile::kPathVariable);
    // The text is copied because later setenv and unsetenv calls may invalidate the pointer from
    // getenv; afterwards `saved` is only compared with null.
    const std::string restore = saved != nullptr ? saved : "";

    ::unsetenv(MachineSettingsFile::kPathVariable);
    EXPECT_EQ(MachineSettingsFile::DefaultPath(), "/etc/xdg/Orvantis.conf");
    ::setenv(MachineSettingsFile::kPathVariable, "", 1);
    // An empty variable counts as unset.
    EXPECT_EQ(MachineSettingsFile::DefaultPath(), "/etc/xdg/Orvantis.conf");
    ::setenv(MachineSettingsFile::kPathVariable, "/tmp/x/Orvantis.conf", 1);
    EXPECT_EQ(MachineSettingsFile::DefaultPath(), "/tmp/x/Orvantis.conf");

    // Unset and empty are different states, so a variable that was unset is removed again, not set
    // to "".
    if (saved != nullptr)
        ::setenv(MachineSettingsFile::kPathVariable, restore.c_str(), 1);
    else
        ::unsetenv(MachineSettingsFile::kPathVariable);
}
