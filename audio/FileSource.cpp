/*
 * Feeds an audio file into the capture ring from a producer thread. FindInput opens the reader,
 * CreateBuffer attaches the ring and zeroes the counters, and Start launches Produce, which reads
 * a block, waits for room and, at live pace, for its time, then writes it. BlocksRead raises the
 * count that makes room and wakes the producer, so the gap between blocks written and blocks read
 * is the flow control. Release stops and joins the producer before dropping the reader and block
 * it uses.
 */
#include "audio/FileSource.h"

#include <utility>

namespace cantalo {

FileSource::FileSource(std::string path, Pace pace) : path_(std::move(path)), pace_(pace) {}

FileSource::~FileSource()
{
    Release();
}

bool FileSource::FindInput()
{
    Release();
    lastError_.clear();
    finished_.store(false, std::memory_order_release);
    totalBlocks_ = -1;
    reader_ = std::make_unique<AudioFileReader>();
    const bool opened = reader_->Open(path_);
    // Copied because Release destroys the reader, while LastError must still answer afterwards.
    lastError_ = reader_->LastError();
    // Counted in default-size blocks until CreateBuffer knows the ring's own: 100000 frames give
    // 48 blocks, and the last 1696 frames are dropped.
    if (reader_->TotalFrames() >= 0)
        totalBlocks_ = reader_->TotalFrames() / capture::kBlockFrames;
    // A file that is there but is no audio is an input that cannot be opened; that is reported
    // when the buffer is set up.
    return opened || reader_->FailureKind() != AudioFileReader::Failure::kMissing;
}

bool FileSource::CreateCapture()
{
    // Other reader failures pass here on purpose; CreateBuffer turns them down, so each failure
    // belongs to its own opening step.
    return reader_ && reader_->FailureKind() != AudioFileReader::Failure::kResampler;
}

std::string FileSource::RateError(const std::string& path, unsigned rate)
{
    return AudioFileReader::RateError(path, rate);
}

bool FileSource::CreateBuffer(const CaptureRing& ring)
{
    if (!reader_ || reader_->FailureKind() != AudioFileReader::Failure::kNone) {
        if (lastError_.empty())
            lastError_ = "Cannot read \"" + path_ + "\"";
        return false;
    }
    // Produce keeps one block free, so a ring of a single block would never have room.
    if (ring.samples == nullptr || ring.blockFrames == 0 || ring.blockCount < 2) {
        lastError_ = "The capture ring is unusable";
        return false;
    }
    blockFrames_ = ring.blockFrames;
    ringBlocks_ = ring.blockCount;
    if (reader_->TotalFrames() >= 0)
        totalBlocks_ = reader_->TotalFrames() / blockFrames_;
    block_.assign(blockFrames_, 0);

    writer_.Attach(ring);
    blocksWritten_.store(0, std::memory_order_release);
    blocksRead_.store(0, std::memory_order_release);
    lastReadBlock_ = 0;
    return true;
}

bool FileSource::Start()
{
    if (!reader_ || block_.empty()) {
        lastError_ = "The file is not open";
        return false;
    }
    // A producer that has reached the end stays joinable until Release, so a second Start succeeds
    // without reading the file again.
    if (producer_.joinable())
        return true;
    // Release leaves this flag set, and FindInput calls Release; uncleared, it would end the new
    // producer at its first wait.
    stopping_.store(false, std::memory_order_release);
    try {
        producer_ = std::thread(&FileSource::Produce, this);
    } catch (const std::system_error& error) {
        lastError_ = std::string("Cannot start reading the file: ") + error.what();
        return false;
    }
    return true;
}

bool FileSource::GetCurrentPosition(unsigned& position)
{
    position = writer_.Position();
    return true;
}

void FileSource::BlocksRead(unsigned readOffset)
{
    // The source never lets a whole ring go unread, so the distance is unambiguous.
    const unsigned block = readOffset / (blockFrames_ * capture::kBytesPerFrame);
    // Adding ringBlocks_ keeps the unsigned difference from wrapping below zero: in a ring of 16,
    // going from block 14 to block 1 gives (1 + 16 - 14) % 16 = 3.
    const unsigned advance = (block + ringBlocks_ - lastReadBlock_) % ringBlocks_;
    lastReadBlock_ = block;
    if (advance == 0)
        return;
    blocksRead_.fetch_add(advance, std::memory_order_acq_rel);
    wake_.release();
}

void FileSource::Release()
{
    // The flag goes up before the wake-up, so a producer roused from its wait sees it and returns,
    // and the join can finish.
    stopping_.store(true, std::memory_order_release);
    if (producer_.joinable()) {
        wake_.release();
        producer_.join();
    }
    writer_.Detach();
    reader_.reset();
    block_.clear();
    {
        // The empty locked section keeps the notification from falling between a waiter's check of
        // stopping_ and its sleep.
        std::lock_guard lock(finishedMutex_);
    }
    finishedChanged_.notify_all();
}

std::string FileSource::LastError() const
{
    return lastError_;
}

void FileSource::SetFinishedCallback(std::function<void()> callback)
{
    finishedCallback_ = std::move(callback);
}

bool FileSource::WaitUntilFinished(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(finishedMutex_);
    finishedChanged_.wait_for(lock, timeout, [this] {
        return finished_.load(std::memory_order_acquire) ||
               stopping_.load(std::memory_order_acquire);
    });
    return finished_.load(std::memory_order_acquire);
}

template <typename Ready>
bool FileSource::WaitUntil(Ready ready, std::chrono::steady_clock::time_point deadline)
{
    const bool forever = deadline == std::chrono::steady_clock::time_point::max();
    // Wake-ups can be left over from blocks read while nobody waited, so the condition is tested
    // again after each one; a stale one costs only another turn.
    while (!stopping_.load(std::memory_order_acquire) && !ready() &&
           (forever || std::chrono::steady_clock::now() < deadline)) {
        if (forever)
            wake_.acquire();
        else
            wake_.try_acquire_until(deadline);
    }
    return !stopping_.load(std::memory_order_acquire);
}

void FileSource::Produce()
{
    using Clock = std::chrono::steady_clock;
    const auto blockDuration = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(blockFrames_) / capture::kSampleRate));
    const auto forever = Clock::time_point::max();
    const std::uint64_t mostUnread = ringBlocks_ - 1; // a full ring would look empty
    auto deadline = Clock::now() + blockDuration;

    while (reader_->NextBlock(block_.data(), blockFrames_)) {
        // Wait for room: the device reads at least one block before this one is written.
        const auto hasRoom = [&] {
            return blocksWritten_.load(std::memory_order_relaxed) -
                       blocksRead_.load(std::memory_order_acquire) <
                   mostUnread;
        };
        if (!WaitUntil(hasRoom, forever))
            return;
        if (pace_ == Pace::Live) {
            // After a long wait for room, go on from now instead of catching up in a burst.
            if (Clock::now() > deadline + blockDuration)
                deadline = Clock::now();
            // The condition never holds, so only the deadline or a release ends this wait.
            if (!WaitUntil([] { return false; }, deadline))
                return;
            // Stepping from the previous deadline, not from now, keeps small delays from adding
            // up; 2048 frames last about 46.4 ms.
            deadline += blockDuration;
        }
        writer_.Write(block_.data(), blockFrames_);
        blocksWritten_.fetch_add(1, std::memory_order_acq_rel);
    }

    // The end: report it once the device has handed on every block written.
    const auto allRead = [&] {
        return blocksRead_.load(std::memory_order_acquire) >=
               blocksWritten_.load(std::memory_order_relaxed);
    };
    // If no block was written, 0 >= 0 holds and the end is reported at once.
    if (!WaitUntil(allRead, forever))
        return;
    Finish();
}

void FileSource::Finish()
{
    {
        std::lock_guard lock(finishedMutex_);
        finished_.store(true, std::memory_order_release);
    }
    finishedChanged_.notify_all();
    // Runs on the producer thread with the mutex free. The callback must not call Release, which
    // would join the very thread it runs on.
    if (finishedCallback_)
        finishedCallback_();
}

} // namespace cantalo
