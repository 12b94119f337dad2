// The live input through RtAudio's JACK API, under a JACK server of the test's own with the dummy
// driver, fed by a JACK client that plays a tone.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "audio/CaptureDevice.h"
#include "audio/RtAudioSource.h"
#include "tests/audio/RecordingClient.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTonePlayer.h"

namespace cantalo::test {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kBlock = 2048;
constexpr double kTone = 441.0; // a whole frequency: the one-second loop is seamless
constexpr double kPeak = 0.5;

class RtAudioJackTest : public ::testing::Test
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
    void OpenDevice(RtAudioSource::Settings settings)
    {
        auto owned = std::make_unique<RtAudioSource>(settings);
        live = owned.get();
        device = std::make_unique<CaptureDevice>(std::move(owned));
        ASSERT_EQ(device->Open(&client, kBlock), 0) << live->LastError();
    }

    // Starts, connects the tone to the input ports matching `connectTo` (RtAudio's port shows
    // once its stream runs), waits for `blocks` blocks of which the last half hold the tone,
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
    RtAudioSource* live = nullptr;
};

TEST_F(RtAudioJackTest, ATonePlayedIntoTheJackInputArrivesInWholeBlocks)
{
    RtAudioSource::Settings settings; // no API named: JACK comes first when a server runs
    OpenDevice(settings);
    EXPECT_EQ(live->ApiName(), "jack");
    EXPECT_EQ(live->DeviceName(), "system");
    ExpectTheTone(20, "orcantalo:.*");
}

TEST_F(RtAudioJackTest, TheDeviceIsChosenByPartOfItsName)
{
    RtAudioSource::Settings settings;
    settings.api = "jack";
    settings.device = "ORC-TONE";
    settings.clientName = "orcantalo-named";
    OpenDevice(settings);
    EXPECT_EQ(live->DeviceName(), "orc-tone");
    // RtAudio connects the chosen client's output to its input by itself.
    ExpectTheTone(20);
}

} // namespace
} // namespace cantalo::test
