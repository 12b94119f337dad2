// The parts a live input is built of, without a sound service: the ring writer an audio callback
// writes through, and the watch that notices an input that has ended.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "audio/CaptureSource.h"
#include "audio/EventGroup.h"
#include "audio/InputWatch.h"
#include "audio/RingWriter.h"

namespace cantalo::test {
namespace {

using namespace std::chrono_literals;

// A ring of four blocks of 64 frames, 256 samples in all. It owns the samples and events that the
// CaptureRing only points at, so a copied Ring would still point into the original.
struct Ring
{
    Ring() : samples(4 * 64, 0)
    {
        ring.samples = samples.data();
        ring.blockFrames = 64;
        ring.blockCount = 4;
        ring.events = &events;
        ring.notifyEvent = 0;
    }
    std::vector<short> samples;
    EventGroup events;
    CaptureRing ring;
};

TEST(RingWriterTest, NothingIsWrittenOnceDetachReturnsThoughACallbackKeepsWriting)
{
    Ring memory;
    RingWriter writer;
    writer.Attach(memory.ring);
    std::atomic<bool> writing{true};
    std::thread callback([&] {
        std::array<short, 48> samples{};
        // 48 does not divide 64, so writes also run across block ends. The value goes from 1 to
        // 1000 and round again, never 0, so a late write would differ from what it overwrites.
        for (short value = 1; writing.load(); value = static_cast<short>(value % 1000 + 1)) {
            samples.fill(value);
            writer.Write(samples.data(), static_cast<unsigned>(samples.size()));
        }
    });
    // 10000 frames are some 39 laps of the ring, so Detach meets a callback in full swing.
    while (writer.FramesWritten() < 10000)
        std::this_thread::yield();
    writer.Detach();
    const std::vector<short> atDetach = memory.samples;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(memory.samples, atDetach);
    EXPECT_EQ(writer.Position(), 0u);
    writing = false;
    // The checks above are EXPECT, not ASSERT: returning before the join would destroy a running
    // thread, which ends the program.
    callback.join();
}

TEST(InputWatchTest, AnInputThatSaysItHasEndedIsGoneAndTheCaptureThreadIsWoken)
{
    Ring memory;
    RingWriter writer;
    writer.Attach(memory.ring);
    std::atomic<bool> ended{false};
    InputWatch watch;
    watch.Start(writer, memory.ring, &ended);
    EXPECT_FALSE(watch.IsGone());
    ended = true;
    // The watch notices in its own time; the deadline turns a missed end into a failure instead of
    // a hang.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!watch.IsGone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(watch.IsGone());
    EXPECT_TRUE(memory.events.IsSet(memory.ring.notifyEvent));
    watch.Stop();
    EXPECT_TRUE(watch.IsGone()); // until the next start
}

} // namespace
} // namespace cantalo::test
