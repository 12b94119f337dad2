// The built library as the setup program sees it: loaded with dlopen, its one export called.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/FileContents.h"
#include "tests/support/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace {

using cantalo::test::ReadText;
using cantalo::test::WriteText;
using ProbeFunction = std::int32_t (*)();

// This system has no DirectDraw at all.
constexpr std::int32_t kExpectedCode = 0;

// SetUp opens the library and looks up its export before each test. TearDown clears both
// environment variables, so one test's store path or debug switch doesn't reach the next.
class InstProbeLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.IsCreated());
        // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here with
        // a dlerror text and not in the middle of a probe call.
        handle_ = ::dlopen(INSTPROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << ::dlerror();
        probe_ = reinterpret_cast<ProbeFunction>(::dlsym(handle_, "ISDLL4ORVKIT200"));
        ASSERT_NE(probe_, nullptr) << ::dlerror();
    }
    void TearDown() override
    {
        ::unsetenv("ORC_INSTPROBE_STORE");
        ::unsetenv("ORC_INSTPROBE_DEBUG");
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the handle can still
        // be null here.
        if (handle_ != nullptr)
            ::dlclose(handle_);
    }
    void UseStore(const fs::path& path) { ::setenv("ORC_INSTPROBE_STORE", path.c_str(), 1); }

    const cantalo::test::TemporaryDirectory folder_{"instprobe"};
    void* handle_ = nullptr;
    ProbeFunction probe_ = nullptr;
};

} // namespace

TEST_F(InstProbeLibrary, EveryCallReturnsTheCodeAndRewritesTheOneValue)
{
    const fs::path store = folder_.Path() / "Orvantis.conf";
    {
        WriteText(store, "[General]\nDXVER=2048\nInstallDir=/opt/orvantis\n\n[Tools]\nX=y\n");
    }
    UseStore(store);

    // The second call meets the file the first one wrote and must replace the value again, not add
    // another DXVER line.
    EXPECT_EQ(probe_(), kExpectedCode);
    EXPECT_EQ(probe_(), kExpectedCode);

    const std::string expected = "[General]\nDXVER=" + std::to_string(kExpectedCode) +
                                 "\nInstallDir=/opt/orvantis\n\n[Tools]\nX=y\n";
    EXPECT_EQ(ReadText(store), expected);
    // One entry means that nothing but the store itself is left in the folder.
    EXPECT_EQ(folder_.EntryCount(), 1u);
}

TEST_F(InstProbeLibrary, CreatesTheStoreWhenItIsMissing)
{
    // The "xdg" folder doesn't exist yet, so the call has to create it as well as the file.
    const fs::path store = folder_.Path() / "xdg" / "Orvantis.conf";
    UseStore(store);
    EXPECT_EQ(probe_(), kExpectedCode);
    EXPECT_EQ(ReadText(store), "[General]\nDXVER=" + std::to_string(kExpectedCode) + "\n");
}

TEST_F(InstProbeLibrary, UnwritableStoreStillReturnsTheCode)
{
    // A regular file stands where the store's folder would be, so the store can't be created
    // there, whatever the user's rights.
    const fs::path notAFolder = folder_.Path() / "plain";
    WriteText(notAFolder, "x\n");
    UseStore(notAFolder / "Orvantis.conf");
    EXPECT_EQ(probe_(), kExpectedCode);
    EXPECT_EQ(ReadText(notAFolder), "x\n");
}

TEST_F(InstProbeLibrary, WritesNoDebugLineWhenDirectDrawIsMissing)
{
    // The only failing test here is the missing DirectDraw library, which has no debug line.
    UseStore(folder_.Path() / "Orvantis.conf");
    ::setenv("ORC_INSTPROBE_DEBUG", "1", 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(probe_(), kExpectedCode);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
