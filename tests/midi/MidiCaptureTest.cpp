/*
 * Checks the byte stream that MidiCapture stores, reading it back after each short script of
 * messages and silent frames. A record is a MIDI message without its channel, followed by the
 * delta time to the next event, where one frame is 1024 ticks. Silent frames are only counted at
 * first; a later note on or All Notes Off writes them as a filler event, a note on for note 0 with
 * velocity 0, whose delta holds the gap. Recording needs Start() first, and the pending count
 * outlives a new Start() but not Discard().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sys/resource.h>
#include <vector>

#include "midi/MidiCapture.h"
#include "tests/support/RecordingPresenter.h"

using namespace cantalo;
using Bytes = std::vector<std::uint8_t>;

namespace {

class CaptureStore : public ::testing::Test
{
protected:
    // The expectations do not stop the test, so a failed read still returns its bytes for the
    // caller's comparison.
    Bytes Captured()
    {
        Bytes bytes;
        EXPECT_TRUE(capture_.ReadCaptured(bytes));
        EXPECT_EQ(bytes.size(), static_cast<std::size_t>(capture_.CapturedBytes()));
        return bytes;
    }

    void Silent(std::uint32_t frames)
    {
        for (std::uint32_t i = 0; i < frames; ++i)
            capture_.AddSilentFrame();
    }

    // Declared before capture_, which is given its address and so must be built after it and
    // destroyed before it.
    test::RecordingPresenter messages_;
    MidiCapture capture_{&messages_};
};

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

TEST_F(CaptureStore, NoteAfterTenSilentFramesIsPrecededByTheirDelta)
{
    capture_.Start();
    // 10 frames are 10240 ticks, or 80 * 128, which as a variable-length number is 0xD0 0x00.
    Silent(10);
    capture_.RecordMessage(0x90, 60, 127);
    EXPECT_EQ(Captured(), (Bytes{0x90, 0x00, 0x00, 0xD0, 0x00, 0x90, 60, 127, 0x00}));
    EXPECT_EQ(capture_.SilentFrames(), 0u);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(CaptureStore, DiscardLeavesNothingAvailableNorPending)
{
    capture_.Start();
    capture_.RecordMessage(0x90, 60, 127);
    // Seven frames are left pending on purpose: if Discard() kept them, the note 64 below would
    // come after a filler.
    Silent(7);
    capture_.Discard();
    EXPECT_FALSE(capture_.CaptureAvailable());
    EXPECT_EQ(capture_.SilentFrames(), 0u);
    capture_.Start();
    capture_.RecordMessage(0x90, 64, 127);
    EXPECT_EQ(Captured(), (Bytes{0x90, 64, 127, 0x00}));
}

TEST_F(CaptureStore, LongSilenceIsWrittenAsBlocksThenTheRest)
{
    capture_.Start();
    // 300000 frames are 307200000 ticks, more than the 268435455 that a four-byte MIDI delta can
    // hold, so the gap has to be split. A block closes with a note off for note 0 and a zero
    // delta; the last filler has no note off.
    Silent(300000);
    capture_.RecordMessage(0x90, 60, 127);
    // One block for 262143 frames, then the filler for the remaining 37857 (38765568 ticks).
    EXPECT_EQ(Captured(),
              (Bytes{0x90, 0x00, 0x00, 0xFF, 0xFF, 0xFE, 0x00, 0x80, 0x00, 0x00, 0x00,
                     0x90, 0x00, 0x00, 0x92, 0xBE, 0x88, 0x00, 0x90, 60,   127,  0x00}));
    EXPECT_EQ(capture_.SilentFrames(), 0u);
}

TEST_F(CaptureStore, SilenceOfExactlyOneBlockLengthLeavesAOneFrameFiller)
{
    capture_.Start();
    // 262144 * 1024 is 2^28, one tick too many for a four-byte delta. After the block for 262143
    // frames one frame is left: 1024 ticks, or 0x88 0x00.
    Silent(262144);
    capture_.RecordMessage(0xB0, 123, 0);
    EXPECT_EQ(Captured(), (Bytes{0x90, 0x00, 0x00, 0xFF, 0xFF, 0xFE, 0x00, 0x80, 0x00, 0x00,
                                 0x00, 0x90, 0x00, 0x00, 0x88, 0x00, 0xB0, 123,  0,    0x00}));
}

TEST_F(CaptureStore, ThreeFrameNoteCarriesItsTimeInThePitchBends)
{
    capture_.Start();
    // What the MIDI output sends for three sounding frames and the silent frame that ends them.
    capture_.RecordMessage(0x90, 64, 127);
    for (std::uint8_t frame = 0; frame < 3; ++frame) {
        capture_.RecordMessage(0xE0, frame, 64);
        capture_.RecordMessage(0xB0, 11, 100);
    }
    capture_.RecordMessage(0x80, 64, 0);
    // Nothing that writes a gap follows, so this frame stays in the count and adds no bytes. The
    // sounding time is the three bends' deltas, 3 * 1024 ticks; the other records have a delta of
    // zero.
    capture_.AddSilentFrame();
    EXPECT_EQ(Captured(), Concat({{0x90, 64, 127, 0x00},
                                  {0xE0, 0, 64, 0x88, 0x00},
                                  {0xB0, 11, 100, 0x00},
                                  {0xE0, 1, 64, 0x88, 0x00},
                                  {0xB0, 11, 100, 0x00},
                                  {0xE0, 2, 64, 0x88, 0x00},
                                  {0xB0, 11, 100, 0x00},
                                  {0x80, 64, 0, 0x00}}));
    EXPECT_EQ(capture_.SilentFrames(), 1u);
}

TEST_F(CaptureStore, OnlyNoteOnAndAllNotesOffWriteTheGap)
{
    capture_.Start();
    Silent(5);
    capture_.RecordMessage(0x80, 64, 0);  // note off: no filler
    capture_.RecordMessage(0xB0, 7, 127); // other controllers: no filler
    capture_.RecordMessage(0xC0, 30, 0);  // program change: no filler
    EXPECT_EQ(capture_.SilentFrames(), 5u);
    // The five frames are still pending after three other records, so the filler lands here, late
    // but once: 5120 ticks, or 40 * 128, gives 0xA8 0x00.
    capture_.RecordMessage(0xB0, 123, 0); // All Notes Off writes it
    EXPECT_EQ(Captured(), Concat({{0x80, 64, 0, 0x00},
                                  {0xB0, 7, 127, 0x00},
                                  {0xC0, 30, 0x00},
                                  {0x90, 0x00, 0x00, 0xA8, 0x00},
                                  {0xB0, 123, 0, 0x00}}));
    EXPECT_EQ(capture_.SilentFrames(), 0u);
}

TEST_F(CaptureStore, RecordsAreChannelFreeAndWellFormed)
{
    capture_.Start();
    capture_.RecordMessage(0x95, 60, 127); // channel bits are dropped
    capture_.RecordMessage(0xCF, 5, 99);   // a program change has one data byte
    capture_.RecordMessage(0xA0, 60, 10);  // statuses the output never sends: nothing
    capture_.RecordMessage(0xD0, 10, 0);
    capture_.RecordMessage(0xF0, 1, 2);
    // 128 & 0x7F is 0. With its high bit left on, the byte would read as a status byte and spoil
    // the rest of the track.
    capture_.RecordMessage(0xE0, 128, 64); // a data byte keeps 7 bits
    EXPECT_EQ(Captured(),
              Concat({{0x90, 60, 127, 0x00}, {0xC0, 5, 0x00}, {0xE0, 0, 64, 0x88, 0x00}}));
}

TEST_F(CaptureStore, WithoutCaptureFileSilentFramesGrowAndNothingIsWritten)
{
    Silent(7);
    capture_.RecordMessage(0x90, 60, 127);
    capture_.RecordMessage(0xB0, 123, 0);
    EXPECT_FALSE(capture_.CaptureAvailable());
    EXPECT_EQ(capture_.CapturedBytes(), 0);
    EXPECT_EQ(capture_.SilentFrames(), 7u);
    Silent(3);
    EXPECT_EQ(capture_.SilentFrames(), 10u);
    // Filled beforehand, so that the check below proves a failed read empties the vector rather
    // than leaving it alone.
    Bytes bytes{1, 2, 3};
    EXPECT_FALSE(capture_.ReadCaptured(bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(CaptureStore, StartDropsThePreviousRunButKeepsPendingSilence)
{
    capture_.Start();
    capture_.RecordMessage(0x90, 60, 127);
    Silent(2);
    // The two frames counted before this call belong to the new run's first gap: 2048 ticks, or
    // 0x90 0x00. A caller who wants no leading silence has to call Discard() first.
    capture_.Start();
    EXPECT_TRUE(capture_.CaptureAvailable());
    EXPECT_EQ(capture_.CapturedBytes(), 0);
    EXPECT_EQ(capture_.SilentFrames(), 2u);
    capture_.RecordMessage(0x90, 62, 127);
    EXPECT_EQ(Captured(), (Bytes{0x90, 0x00, 0x00, 0x90, 0x00, 0x90, 62, 127, 0x00}));
}

TEST_F(CaptureStore, RecordsAfterReadingGoOnAtTheEnd)
{
    capture_.Start();
    capture_.RecordMessage(0xC0, 30, 0);
    // Reading must not move the place where the next record goes, or the second program change
    // would overwrite the first.
    EXPECT_EQ(Captured(), (Bytes{0xC0, 30, 0x00}));
    // A program change while stopped, after an export, follows what was there.
    capture_.RecordMessage(0xC0, 31, 0);
    EXPECT_EQ(Captured(), (Bytes{0xC0, 30, 0x00, 0xC0, 31, 0x00}));
}

TEST_F(CaptureStore, TemporaryFileFailureIsShownAndNothingIsRecorded)
{
    capture_.Start();
    capture_.RecordMessage(0xC0, 30, 0);

    // With no file descriptors left the temporary file cannot be created.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit none = saved;
    // Only the soft limit drops, so it can be raised again without privileges. At zero, even a
    // descriptor freed by dropping the previous run cannot be used again. The limit is restored
    // before the first assertion, as later code may need to open files.
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    capture_.Start();
    ::setrlimit(RLIMIT_NOFILE, &saved);

    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].stringNumber, 61324);
    EXPECT_EQ(messages_.shown[0].kind, kMessageError);
    EXPECT_EQ(messages_.shown[0].text, "Could not open new temporary file");
    // The earlier run is gone too: a failed Start() does not fall back to the program change
    // recorded above.
    EXPECT_FALSE(capture_.CaptureAvailable());
    capture_.RecordMessage(0x90, 60, 127);
    EXPECT_EQ(capture_.CapturedBytes(), 0);

    // The next run records again.
    capture_.Start();
    EXPECT_TRUE(capture_.CaptureAvailable());
    EXPECT_EQ(messages_.shown.size(), 1u);
}
