#pragma once
// An audio file as the sound input, read as AudioFileReader reads it (any format and rate
// libsndfile reads, resampled to 44100 Hz mono 16-bit). Whole blocks go into the ring from a
// thread of the source's own,
// either paced like a live input (one block per 2048 / 44100 s) or as fast as the device reads
// them. In both modes the source waits rather than overwrite a block that has not been read,
// so no block is dropped or repeated; a tail shorter than a block is dropped. Failures leave a
// message in LastError().

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>

#include <vector>

#include "audio/AudioFileReader.h"
#include "audio/CaptureSource.h"
#include "audio/RingWriter.h"

namespace cantalo {

class FileSource final : public CaptureSource
{
public:
    enum class Pace
    {
        Live, // one block per block duration
        Fast, // as fast as the device reads
    };

    explicit FileSource(std::string path, Pace pace = Pace::Live);
    ~FileSource() override;

    // false: the file is missing or cannot be read.
    bool FindInput() override;
    // false: the resampler cannot be created.
    bool CreateCapture() override;
    // false: the file is not audio libsndfile can read, or its rate cannot be converted.
    bool CreateBuffer(const CaptureRing& ring) override;
    bool Start() override;
    bool GetCurrentPosition(unsigned& position) override;
    void BlocksRead(unsigned readOffset) override;
    void Release() override;
    std::string LastError() const override;

    static constexpr unsigned kLowestFileRate = AudioFileReader::kLowestFileRate;
    // What LastError says of a file at `rate` Hz, naming the rates that can be converted; empty
    // when `rate` can be.
    static std::string RateError(const std::string& path, unsigned rate);

    // Called once, on the source's thread, after the device has handed on the last whole block.
    // Set it before Start.
    void SetFinishedCallback(std::function<void()> callback);
    // True once the device has handed on every whole block of the file.
    bool AtEnd() const { return finished_.load(std::memory_order_acquire); }
    // Waits until AtEnd (true) or until the timeout passes or the source is released (false).
    bool WaitUntilFinished(std::chrono::milliseconds timeout);

    // Whole blocks the file gives, known after FindInput; -1 when the file does not say how long
    // it is. For a resampled file this is computed from its length and may be one block off.
    long long TotalBlocks() const { return totalBlocks_; }
    // Blocks written into the ring so far.
    std::uint64_t BlocksWritten() const { return blocksWritten_.load(std::memory_order_acquire); }

    const std::string& Path() const { return path_; }
    Pace GetPace() const { return pace_; }
    // The file's own format, known after FindInput.
    unsigned FileSampleRate() const { return reader_ ? reader_->FileSampleRate() : 0; }
    unsigned FileChannels() const { return reader_ ? reader_->FileChannels() : 0; }

private:
    void Produce();
    // Waits until `ready` holds, the deadline passes or the source is released; false when
    // released.
    template <typename Ready>
    bool WaitUntil(Ready ready, std::chrono::steady_clock::time_point deadline);
    void Finish();

    std::string path_;
    Pace pace_;
    std::string lastError_;
    std::unique_ptr<AudioFileReader> reader_;
    std::vector<short> block_; // the producer's
    RingWriter writer_;
    unsigned blockFrames_ = capture::kBlockFrames;
    unsigned ringBlocks_ = capture::kRingBlocks;
    long long totalBlocks_ = -1;

    std::thread producer_;
    std::atomic<bool> stopping_{false};
    std::counting_semaphore<> wake_{0}; // a block was read, or the source is being released
    std::atomic<std::uint64_t> blocksWritten_{0};
    std::atomic<std::uint64_t> blocksRead_{0};
    unsigned lastReadBlock_ = 0; // the capture thread's
    std::function<void()> finishedCallback_;

    std::atomic<bool> finished_{false};
    std::mutex finishedMutex_;
    std::condition_variable finishedChanged_;
};

} // namespace cantalo
