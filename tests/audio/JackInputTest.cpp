// The live input from a JACK server through libjack, under a JACK server of the test's own with
// the dummy driver, fed by a JACK client that plays a tone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "audio/CaptureDevice.h"
#include "audio/LiveInputSource.h"
#include "tests/audio/RecordingClient.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTonePlayer.h"

namespace cantalo::test {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kBlock = 2048;
constexpr double kTone = 441.0; // a whole frequency: the one-second loop is seamless
constexpr double kPeak = 0.5;

class JackInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.IsRunning()) << server.Error();
        player = std::make_unique<JackTonePlayer>(
            "orc-tone", JackTonePlayer::Tone(kTone, 44100, 1.0, {1.0}, kPeak));
        ASSERT_TRUE(player->IsOpen()) << player->Error();
    }

    // Opens the device on `settings`.
    void OpenDevice(LiveInputSource::Settings settings)
    {
        auto owned = std::make_unique<LiveInputSource>(settings);
        live = owned.get();
        device = std::make_unique<CaptureDevice>(std::move(owned));
        ASSERT_EQ(device->Open(&client, kBlock), 0) << live->LastError();
    }

    // Starts, connects the tone to the input ports matching `connectTo` (our port shows
    // once the input runs), waits for `blocks` blocks of which the last half hold the tone,
    // then stops and closes.
    void ExpectTheTone(unsigned blocks, const std::string& connectTo = {})
    {
        ASSERT_EQ(device->Start(), 0) << live->LastError();
        if (!connectTo.empty()) {
            ASSERT_GE(player->ConnectTo(connectTo), 1);
        }
        ASSERT_TRUE(client.WaitForSamples(blocks * kBlock, 30s))
            << "only " << client.SampleCount() << " samples arrived";
        EXPECT_EQ(device->Stop(), 0);
        ASSERT_TRUE(client.WaitForCall("stopped", 2));
        EXPECT_EQ(device->Close(), 0);

        for (unsigned count : client.BlockCounts())
            EXPECT_EQ(count % kBlock, 0u);
        const std::vector<short> samples = client.Samples();
        // The first blocks may still be silent, before the connection was made.
        const std::size_t from = samples.size() / 2;
        short peak = 0;
        int rises = 0;
        for (std::size_t i = from; i < samples.size(); ++i) {
            peak = std::max<short>(peak, static_cast<short>(std::abs(samples[i])));
            if (i > from && samples[i - 1] < 0 && samples[i] >= 0)
                ++rises;
        }
        EXPECT_NEAR(peak, kPeak * 32767, 0.02 * 32767);
        const double seconds = static_cast<double>(samples.size() - from) / 44100.0;
        EXPECT_NEAR(rises / seconds, kTone, 0.02 * kTone);
        EXPECT_EQ(client.Names().front(), "started");
        EXPECT_EQ(client.Names().back(), "stopped");
    }

    JackServer server; // first in, last out
    std::unique_ptr<JackTonePlayer> player;
    RecordingClient client;
    std::unique_ptr<CaptureDevice> device;
    LiveInputSource* live = nullptr;
};

TEST_F(JackInputTest, ATonePlayedIntoTheJackInputArrivesInWholeBlocks)
{
    LiveInputSource::Settings settings; // no API named: JACK comes first when a server runs
    OpenDevice(settings);
    EXPECT_EQ(live->ApiName(), "jack");
    EXPECT_EQ(live->DeviceName(), "system");
    ExpectTheTone(20, "orcantalo:.*");
}

TEST_F(JackInputTest, TheDeviceIsChosenByPartOfItsName)
{
    LiveInputSource::Settings settings;
    settings.api = "jack";
    settings.device = "ORC-TONE";
    settings.clientName = "orcantalo-named";
    OpenDevice(settings);
    EXPECT_EQ(live->DeviceName(), "orc-tone");
    // The input connects the chosen client's first output to itself.
    ExpectTheTone(20);
}

TEST_F(JackInputTest, SixteenBitValuesPlayedAsFractionsArriveUnchangedAndLoudOnesClip)
{
    // Played as value / 32768; beyond full scale the input holds to the 16-bit range.
    const std::vector<float> played = {
        0.0f,  1.0f / 32768, -1.0f / 32768, 1000.0f / 32768, -12345.0f / 32768, 32767.0f / 32768,
        -1.0f, 1.5f,         -1.5f};
    const std::vector<short> heard = {0, 1, -1, 1000, -12345, 32767, -32768, 32767, -32768};
    player = std::make_unique<JackTonePlayer>("orc-values", played);
    ASSERT_TRUE(player->IsOpen()) << player->Error();
    LiveInputSource::Settings settings;
    settings.api = "jack";
    settings.device = "orc-values";
    OpenDevice(settings);
    ASSERT_EQ(device->Start(), 0) << live->LastError();
    ASSERT_TRUE(client.WaitForSamples(8 * kBlock, 30s));
    EXPECT_EQ(device->Stop(), 0);
    EXPECT_EQ(device->Close(), 0);

    // The loop, whole and in order, from wherever it stood when the input began.
    const std::vector<short> samples = client.Samples();
    const std::size_t from = samples.size() / 2;
    const auto first = std::find(samples.begin() + from, samples.end(), heard.front());
    ASSERT_NE(first, samples.end());
    std::size_t checked = 0;
    for (auto it = first; it != samples.end(); ++it, ++checked)
        ASSERT_EQ(*it, heard[checked % heard.size()]) << "sample " << checked;
    EXPECT_GT(checked, 4 * heard.size());
}

} // namespace
} // namespace cantalo::test
