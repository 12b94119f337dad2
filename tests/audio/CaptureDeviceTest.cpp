// The capture device's read rule, lifecycle and codes, driven through a hand-operated source.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "audio/CaptureDevice.h"
#include "base/ConverterErrors.h"
#include "tests/audio/RecordingClient.h"
#include "tests/support/FakeCaptureSource.h"

namespace cantalo::test {
namespace {

using namespace std::chrono_literals;

constexpr unsigned kBlockFrames = 2048;
constexpr unsigned kBlockBytes = 4096;
constexpr unsigned kRingFrames = 16 * kBlockFrames;

short RingValue(unsigned index)
{
    return static_cast<short>(index % 30011);
}

bool WaitForCount(const std::atomic<int>& counter, int target,
                  std::chrono::milliseconds timeout = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (counter.load() < target) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class CaptureDeviceTest : public ::testing::Test
{
protected:
    CaptureDeviceTest()
    {
        auto fake = std::make_unique<FakeCaptureSource>();
        source = fake.get();
        calls = fake->GetCalls();
        device = std::make_unique<CaptureDevice>(std::move(fake));
    }

    void OpenAndStart()
    {
        ASSERT_EQ(device->Open(&client, kBlockFrames), 0);
        source->Fill(0, kRingFrames, RingValue);
        ASSERT_EQ(device->Start(), 0);
    }

    // Moves the capture position, signals a block boundary and waits until the capture thread
    // has read the position.
    void CaptureUpTo(unsigned byteOffset)
    {
        const int reads = calls->position.load();
        source->SetPosition(byteOffset);
        source->Notify();
        ASSERT_TRUE(WaitForCount(calls->position, reads + 1));
    }

    std::vector<short> RingRange(unsigned first, unsigned count)
    {
        std::vector<short> expected;
        for (unsigned i = first; i < first + count; ++i)
            expected.push_back(RingValue(i % kRingFrames));
        return expected;
    }

    RecordingClient client;
    FakeCaptureSource* source = nullptr;
    std::shared_ptr<FakeCaptureSource::Calls> calls;
    std::unique_ptr<CaptureDevice> device;
};

TEST_F(CaptureDeviceTest, DeliversOnlyWholeBlocksAndSplitsARangeThatWrapsTheRing)
{
    OpenAndStart();

    // Less than a block since the read offset: nothing.
    CaptureUpTo(kBlockBytes / 2);
    // 14 blocks in one call.
    CaptureUpTo(14 * kBlockBytes + 10);
    ASSERT_TRUE(client.WaitForSamples(14 * kBlockFrames));
    // 3 blocks ending one block past the end of the ring: two calls, 4096 and 2048 samples.
    CaptureUpTo(kBlockBytes);
    ASSERT_TRUE(client.WaitForSamples(17 * kBlockFrames));

    EXPECT_EQ(client.BlockCounts(), (std::vector<unsigned>{14 * kBlockFrames, 4096, 2048}));
    std::vector<short> expected = RingRange(0, 17 * kBlockFrames);
    EXPECT_EQ(client.Samples(), expected);
    EXPECT_EQ(source->ReadOffsets(), (std::vector<unsigned>{14 * kBlockBytes, 0, kBlockBytes}));
    for (const auto& call : client.Calls()) {
        if (call.what.starts_with("block")) {
            EXPECT_FALSE(call.onOwnerThread);
        }
    }
}

TEST_F(CaptureDeviceTest, OpenReportsTheStepThatFailed)
{
    struct Case
    {
        const char* step;
        void (*fail)(FakeCaptureSource&);
        int code;
    };
    const Case cases[] = {
        {"no input", [](FakeCaptureSource& s) { s.failFindInput = true; }, errors::kNoInputDevice},
        {"capture object", [](FakeCaptureSource& s) { s.failCreateCapture = true; },
         errors::kSoundServiceInit},
        {"buffer", [](FakeCaptureSource& s) { s.failCreateBuffer = true; }, errors::kCaptureSetup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto fake = std::make_unique<FakeCaptureSource>();
        c.fail(*fake);
        auto fakeCalls = fake->GetCalls();
        RecordingClient failing;
        {
            CaptureDevice failed(std::move(fake));
            EXPECT_EQ(failed.Open(&failing, kBlockFrames), c.code);
            EXPECT_FALSE(failed.IsOpen());
            EXPECT_EQ(failed.Start(), errors::kCaptureStart);
            EXPECT_EQ(failed.Close(), 0);
        }
        EXPECT_EQ(fakeCalls->start.load(), 0);
        EXPECT_TRUE(failing.Names().empty());
    }

    CaptureDevice sourceless(nullptr);
    EXPECT_EQ(sourceless.Open(&client, kBlockFrames), errors::kNoInputDevice);
}

TEST_F(CaptureDeviceTest, StartThatCannotStartTheInputLeavesTheDeviceIdle)
{
    source->failStart = true;
    ASSERT_EQ(device->Open(&client, kBlockFrames), 0);
    EXPECT_EQ(device->Start(), errors::kCaptureStart);
    EXPECT_FALSE(device->IsRunning());
    EXPECT_TRUE(client.Names().empty());
}

TEST_F(CaptureDeviceTest, StopWhileIdleCallsNothing)
{
    ASSERT_EQ(device->Open(&client, kBlockFrames), 0);
    EXPECT_EQ(device->Stop(), 0);
    EXPECT_TRUE(client.Names().empty());

    ASSERT_EQ(device->Start(), 0);
    ASSERT_EQ(device->Stop(), 0);
    ASSERT_TRUE(client.WaitForCall("stopped", 2));
    EXPECT_EQ(device->Stop(), 0);
    EXPECT_EQ(client.Names(), (std::vector<std::string>{"started", "stopped", "stopped"}));
}

TEST_F(CaptureDeviceTest, StopReportsTwiceAndEndsDelivery)
{
    OpenAndStart();
    CaptureUpTo(kBlockBytes);
    ASSERT_TRUE(client.WaitForSamples(kBlockFrames));

    ASSERT_EQ(device->Stop(), 0);
    ASSERT_TRUE(client.WaitForCall("stopped", 2));
    const auto calls = client.Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].what, "stopped");
    EXPECT_TRUE(calls[2].onOwnerThread); // from Stop
    EXPECT_EQ(calls[3].what, "stopped");
    EXPECT_FALSE(calls[3].onOwnerThread); // from the ending capture thread

    // The input keeps filling the ring, but nothing is delivered until the next start.
    source->SetPosition(3 * kBlockBytes);
    source->Notify();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(client.SampleCount(), kBlockFrames);
    EXPECT_EQ(calls.size(), client.Calls().size());
}

TEST_F(CaptureDeviceTest, RestartHandsOnWhatWasCapturedWhileStopped)
{
    OpenAndStart();
    CaptureUpTo(kBlockBytes);
    ASSERT_TRUE(client.WaitForSamples(kBlockFrames));
    ASSERT_EQ(device->Stop(), 0);
    source->SetPosition(4 * kBlockBytes);

    ASSERT_EQ(device->Start(), 0);
    CaptureUpTo(4 * kBlockBytes);
    ASSERT_TRUE(client.WaitForSamples(4 * kBlockFrames));
    // The old thread's final report came before the new start, and the new thread handed on
    // the three blocks that were waiting in one delivery.
    EXPECT_EQ(client.Names(), (std::vector<std::string>{"started", "block 2048", "stopped",
                                                        "stopped", "started", "block 6144"}));
    EXPECT_EQ(client.BlockCounts(), (std::vector<unsigned>{2048, 3 * 2048}));
    EXPECT_EQ(client.Samples(), RingRange(0, 4 * kBlockFrames));
    EXPECT_EQ(calls->start.load(), 2);
}

TEST_F(CaptureDeviceTest, RestartReadsWhatIsReadyWithoutWaitingForTheNextBlockBoundary)
{
    // A source that filled the ring while stopped and now waits for room sends no further
    // notification: the new run must not wait for one.
    OpenAndStart();
    CaptureUpTo(kBlockBytes);
    ASSERT_TRUE(client.WaitForSamples(kBlockFrames));
    ASSERT_EQ(device->Stop(), 0);
    ASSERT_TRUE(client.WaitForCall("stopped", 2));
    source->SetPosition(4 * kBlockBytes); // no notification

    ASSERT_EQ(device->Start(), 0);
    ASSERT_TRUE(client.WaitForSamples(4 * kBlockFrames));
    EXPECT_EQ(client.Samples(), RingRange(0, 4 * kBlockFrames));
}

TEST_F(CaptureDeviceTest, CloseWhileRunningReportsAndKeepsCapturing)
{
    OpenAndStart();
    EXPECT_EQ(device->Close(), 0);
    ASSERT_EQ(client.Names(), (std::vector<std::string>{"started", "error -14"}));
    EXPECT_TRUE(client.Calls()[1].onOwnerThread);
    EXPECT_TRUE(device->IsOpen());
    EXPECT_EQ(calls->release.load(), 0);

    CaptureUpTo(2 * kBlockBytes);
    ASSERT_TRUE(client.WaitForSamples(2 * kBlockFrames));
    EXPECT_EQ(client.Samples(), RingRange(0, 2 * kBlockFrames));
}

TEST_F(CaptureDeviceTest, DestructionWhileRunningStopsWaitsAndReleases)
{
    OpenAndStart();
    CaptureUpTo(kBlockBytes);
    ASSERT_TRUE(client.WaitForSamples(kBlockFrames));

    device.reset();

    // Both reports arrived before the destructor returned: the thread has ended. The stop's own
    // report and the ending thread's may come in either order.
    const auto calls_ = client.Calls();
    ASSERT_EQ(calls_.size(), 4u);
    EXPECT_EQ(calls_[2].what, "stopped");
    EXPECT_EQ(calls_[3].what, "stopped");
    EXPECT_NE(calls_[2].onOwnerThread, calls_[3].onOwnerThread);
    EXPECT_EQ(calls->release.load(), 1);
    EXPECT_EQ(calls->destroyed.load(), 1);
}

TEST_F(CaptureDeviceTest, AFailedReadReportsTheErrorAndEndsTheThread)
{
    // The converter stops the device when capture ends.
    client.onStopped = [this] { device->Stop(); };
    OpenAndStart();
    source->failPosition = true;
    source->Notify();
    ASSERT_TRUE(client.WaitForCall("stopped", 2));
    const auto calls_ = client.Calls();
    ASSERT_EQ(calls_.size(), 4u);
    EXPECT_EQ(calls_[1].what, "error -12");
    EXPECT_FALSE(calls_[1].onOwnerThread);
    EXPECT_FALSE(calls_[2].onOwnerThread);
    EXPECT_FALSE(calls_[3].onOwnerThread);
    EXPECT_FALSE(device->IsRunning());

    // The device can run again.
    source->failPosition = false;
    ASSERT_EQ(device->Start(), 0);
    CaptureUpTo(kBlockBytes);
    ASSERT_TRUE(client.WaitForSamples(kBlockFrames));
}

// The block function blocks until the test lets it go, like a synchronous hand-off to a thread
// that is busy closing the device.
class BlockedClientTest : public CaptureDeviceTest
{
protected:
    struct Gate
    {
        std::atomic<bool> entered{false};
        std::atomic<bool> letGo{false};
    };

    BlockedClientTest()
    {
        // The gate lives as long as the hook, which the client keeps until after the device.
        client.onBlock = [gate = gate](const short*, unsigned) {
            gate->entered = true;
            const auto limit = std::chrono::steady_clock::now() + 20s;
            while (!gate->letGo && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(1ms);
        };
    }
    ~BlockedClientTest() override { gate->letGo = true; }

    void StartAndBlockTheThread()
    {
        OpenAndStart();
        source->SetPosition(kBlockBytes);
        source->Notify();
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!gate->entered && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(gate->entered);
    }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_F(BlockedClientTest, DestructionGivesUpWaitingAndTheThreadCallsNothingMore)
{
    StartAndBlockTheThread();
    const auto begin = std::chrono::steady_clock::now();
    device.reset();
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, 1100ms);
    EXPECT_EQ(calls->release.load(), 1);
    const auto names = client.Names();
    EXPECT_EQ(names, (std::vector<std::string>{"started", "block 2048", "stopped"}));

    gate->letGo = true;
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(client.Names(), names);
}

TEST_F(BlockedClientTest, StartRefusesWhileTheOldThreadIsStillBusy)
{
    StartAndBlockTheThread();
    ASSERT_EQ(device->Stop(), 0);
    EXPECT_EQ(device->Start(), errors::kCaptureStart);
    EXPECT_FALSE(device->IsRunning());

    gate->letGo = true;
    ASSERT_TRUE(client.WaitForCall("stopped", 2));
    client.onBlock = nullptr;
    ASSERT_EQ(device->Start(), 0);
    EXPECT_EQ(client.Names(),
              (std::vector<std::string>{"started", "block 2048", "stopped", "stopped", "started"}));
}

} // namespace
} // namespace cantalo::test
