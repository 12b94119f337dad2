// The built library as the setup program sees it: loaded with dlopen, its one export called.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TemporaryFolder.h"

namespace fs = std::filesystem;

namespace {

using ProbeFunction = std::int32_t (*)();

// This system has no DirectDraw at all.
constexpr std::int32_t kExpectedCode = 0;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstProbeLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.Valid());
        handle_ = ::dlopen(INSTPROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << ::dlerror();
        probe_ = reinterpret_cast<ProbeFunction>(::dlsym(handle_, "ISDLL4ORVKIT200"));
        ASSERT_NE(probe_, nullptr) << ::dlerror();
    }
    void TearDown() override
    {
        ::unsetenv("ORC_INSTPROBE_STORE");
        ::unsetenv("ORC_INSTPROBE_DEBUG");
        if (handle_ != nullptr)
            ::dlclose(handle_);
    }
    void UseStore(const fs::path& path) { ::setenv("ORC_INSTPROBE_STORE", path.c_str(), 1); }

    cantalo::testing::TemporaryFolder folder_;
    void* handle_ = nullptr;
    ProbeFunction probe_ = nullptr;
};

} // namespace

TEST_F(InstProbeLibrary, EveryCallReturnsTheCodeAndRewritesTheOneValue)
{
    const fs::path store = folder_.Path() / "Orvantis.conf";
    {
        std::ofstream(store) << "[General]\nDXVER=2048\nInstallDir=/opt/orvantis\n\n[Tools]\nX=y\n";
    }
    UseStore(store);

    EXPECT_EQ(probe_(), kExpectedCode);
    EXPECT_EQ(probe_(), kExpectedCode);

    const std::string expected = "[General]\nDXVER=" + std::to_string(kExpectedCode) +
                                 "\nInstallDir=/opt/orvantis\n\n[Tools]\nX=y\n";
    EXPECT_EQ(ReadFile(store), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);
}

TEST_F(InstProbeLibrary, CreatesTheStoreWhenItIsMissing)
{
    const fs::path store = folder_.Path() / "xdg" / "Orvantis.conf";
    UseStore(store);
    EXPECT_EQ(probe_(), kExpectedCode);
    EXPECT_EQ(ReadFile(store), "[General]\nDXVER=" + std::to_string(kExpectedCode) + "\n");
}

TEST_F(InstProbeLibrary, UnwritableStoreStillReturnsTheCode)
{
    const fs::path notAFolder = folder_.Path() / "plain";
    std::ofstream(notAFolder) << "x\n";
    UseStore(notAFolder / "Orvantis.conf");
    EXPECT_EQ(probe_(), kExpectedCode);
    EXPECT_EQ(ReadFile(notAFolder), "x\n");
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
