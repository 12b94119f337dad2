// The live input's choice of API and device when there is nothing to open. The live runs under a
// JACK server are in JackInputTest.cpp.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "audio/CaptureDevice.h"
#include "audio/LiveInputSource.h"
#include "base/ConverterErrors.h"
#include "tests/audio/RecordingClient.h"

namespace cantalo::test {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment
{
public:
    void Set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name, it->value.c_str(), 1);
            else
                unsetenv(it->name);
        }
    }

private:
    struct Saved
    {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(LiveInputSourceTest, NoInputDeviceGivesMinus9AndSaysWhy)
{
    // A JACK server that does not exist, and no other API asked for.
    ScopedEnvironment environment;
    environment.Set("JACK_DEFAULT_SERVER", "orc-absent-" + std::to_string(getpid()));
    environment.Set("JACK_NO_START_SERVER", "1");

    struct Case
    {
        std::string api;
        const char* says;
    };
    const Case cases[] = {
        {"jack", "No sound input device found (tried jack)"},
        {"beos", "Unknown audio API \"beos\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        LiveInputSource::Settings settings;
        settings.api = c.api;
        auto owned = std::make_unique<LiveInputSource>(settings);
        LiveInputSource* live = owned.get();
        RecordingClient client;
        CaptureDevice device(std::move(owned));
        EXPECT_EQ(device.Open(&client, 2048), errors::kNoInputDevice);
        EXPECT_NE(live->LastError().find(c.says), std::string::npos) << live->LastError();
        EXPECT_EQ(device.Start(), errors::kCaptureStart);
        EXPECT_TRUE(client.Names().empty());
    }
}

TEST(LiveInputSourceTest, SettingsComeFromTheEnvironment)
{
    ScopedEnvironment environment;
    environment.Set("ORC_AUDIO_API", "JACK");
    environment.Set("ORC_AUDIO_DEVICE", "USB Mic");
    const LiveInputSource::Settings settings = LiveInputSource::SettingsFromEnvironment();
    EXPECT_EQ(settings.api, "jack");
    EXPECT_EQ(settings.device, "USB Mic");
}

} // namespace
} // namespace cantalo::test
