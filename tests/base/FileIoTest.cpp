// Complete-file replacement: a new version stays beside the old file until it is committed,
// links are followed to the file they name, and nothing is left behind by a failure.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileIo.h"
#include "base/Messages.h"
#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

class FileReplacement : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder_.IsCreated()); }
    fs::path Path(const std::string& name) const { return folder_.Path() / name; }

    // Every test runs on a fixture object of its own and so starts with a new folder, which lets
    // the tests compare EntryCount() with exact numbers.
    const test::TemporaryDirectory folder_{"orc-fileio"};
};

} // namespace

TEST_F(FileReplacement, TheOldFileStaysUntilTheNewVersionIsCommitted)
{
    const fs::path path = Path("song.mid");
    test::WriteText(path, "old");
    // Mode 0640 is neither the 0600 of a private temporary file nor the 0644 that a common umask
    // gives, so finding it after the commit shows that it was taken over from the old file.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    files::StagedFile file;
    ASSERT_EQ(file.Create(path), 0);
    // A sibling in the same folder is on the same file system, the condition for putting one file
    // in another's place by a rename.
    EXPECT_EQ(file.TemporaryPath().parent_path(), path.parent_path());
    EXPECT_EQ(folder_.EntryCount(), 2u);
    ASSERT_EQ(file.Write(Bytes("new contents")), 0);
    EXPECT_EQ(test::ReadText(path), "old");

    ASSERT_EQ(file.Commit(), 0);
    EXPECT_EQ(test::ReadText(path), "new contents");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(folder_.EntryCount(), 1u);
}

TEST_F(FileReplacement, AVersionNotCommittedLeavesNothingBehind)
{
    const fs::path path = Path("kept.csv");
    test::WriteText(path, "old");
    {
        files::StagedFile discarded;
        ASSERT_EQ(discarded.Create(path), 0);
        discarded.Discard();
        EXPECT_FALSE(discarded.IsCreated());
        EXPECT_EQ(folder_.EntryCount(), 1u);

        // Written, but neither committed nor discarded: the destructor at the end of the scope has
        // to remove the file.
        files::StagedFile abandoned;
        ASSERT_EQ(abandoned.Create(path), 0);
        ASSERT_EQ(abandoned.Write(Bytes("new")), 0);
    }
    EXPECT_EQ(folder_.EntryCount(), 1u);

    // A write past the file size limit fails with its cause and takes its file with it.
    files::StagedFile tooLong;
    ASSERT_EQ(tooLong.Create(path), 0);
    {
        // The 100 characters written cannot fit under a limit of 10. The limit object lives for
        // this one write only.
        const test::FileSizeLimit limit(10);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_EQ(tooLong.Write(Bytes(std::string(100, 'x'))), filecause::kDiskFull);
    }
    // EFBIG and a full disk share one cause, so only the system error still tells them apart.
    EXPECT_EQ(tooLong.SystemError(), EFBIG);
    EXPECT_FALSE(tooLong.IsCreated());
    EXPECT_NE(tooLong.Commit(), 0);
    EXPECT_EQ(test::ReadText(path), "old");
    EXPECT_EQ(folder_.EntryCount(), 1u);
}

TEST_F(FileReplacement, LinksAreFollowedToTheFileTheyName)
{
    fs::create_directory(Path("real"));
    test::WriteText(Path("real") / "a.mid", "old");
    // A relative link target counts from the folder that holds the link, not from the working
    // directory. The third link names a file that does not exist yet.
    fs::create_symlink("real/a.mid", Path("link.mid"));
    fs::create_symlink("link.mid", Path("chain.mid"));
    fs::create_symlink(Path("real") / "new.mid", Path("dangling.mid"));
    struct Case
    {
        const char* link;
        fs::path named;
    };
    const Case cases[] = {
        {"link.mid", Path("real") / "a.mid"},
        {"chain.mid", Path("real") / "a.mid"},
        {"dangling.mid", Path("real") / "new.mid"},
    };
    for (const Case& c : cases) {
        fs::path target;
        ASSERT_EQ(files::ResolveTarget(Path(c.link), target), 0) << c.link;
        // fs::equivalent needs existing files, and new.mid is not there yet, so the folders are
        // compared by identity and the last part by name.
        EXPECT_TRUE(fs::equivalent(target.parent_path(), c.named.parent_path())) << c.link;
        EXPECT_EQ(target.filename(), c.named.filename()) << c.link;

        // The contents are the link's own name. The first two cases write to the same a.mid, and
        // different contents show that the second one really replaced it.
        ASSERT_EQ(files::ReplaceFile(Path(c.link), Bytes(c.link)), 0) << c.link;
        EXPECT_TRUE(fs::is_symlink(Path(c.link)));
        EXPECT_EQ(test::ReadText(c.named), c.link);
    }
    // The folder and the three links; the files inside the folder are not counted.
    EXPECT_EQ(folder_.EntryCount(), 4u);
}

TEST_F(FileReplacement, TargetsThatCannotBeReplacedAreRefusedAtCreation)
{
    fs::create_directory(Path("folder"));
    // Opening a pipe for writing normally waits for a reader. There is none here, so an attempt to
    // open it could hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    // Each link names the other, so following them never reaches a file.
    fs::create_symlink("loop-b", Path("loop-a"));
    fs::create_symlink("loop-a", Path("loop-b"));
    struct Case
    {
        fs::path path;
        int cause;
    };
    const Case cases[] = {
        {Path("folder"), filecause::kAccessDenied},
        {Path("pipe"), filecause::kAccessDenied}, // refused without opening it
        {Path("no-such-folder") / "x.mid", filecause::kBadPath},
        {Path("loop-a"), filecause::kBadPath},
        {"", filecause::kBadPath},
    };
    for (const Case& c : cases) {
        files::StagedFile file;
        EXPECT_EQ(file.Create(c.path), c.cause) << c.path;
        EXPECT_FALSE(file.IsCreated());
    }
    EXPECT_EQ(folder_.EntryCount(), 4u);

    // Replacing still writes a device directly.
    EXPECT_EQ(files::ReplaceFile("/dev/null", Bytes("x")), 0);
}
