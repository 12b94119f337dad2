#include "audio/FileSource.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace cantalo {

namespace {

constexpr unsigned kReadFrames = 4096; // frames read from the file at a time
constexpr unsigned kResampledFrames = 8192;
// libsoxr's 20-bit linear-phase filter: it keeps 91 % of the narrower band (20 kHz going down to
// 44100 Hz), its aliasing lies 120 dB down, below a 16-bit step, and its output is aligned in
// time with the input.
constexpr unsigned long kResampleRecipe = SOXR_HQ;
constexpr double kFullScale = 32768.0;

// A sample scaled to ±1 as a 16-bit value: rounded half away from zero, clamped, NaN as 0.
short ToSample(double value)
{
    const double scaled = std::round(value * kFullScale);
    if (!(scaled == scaled))
        return 0;
    return static_cast<short>(std::clamp(scaled, -32768.0, 32767.0));
}

} // namespace

struct FileSource::Decoder
{
    SNDFILE* file = nullptr;
    SF_INFO info{};
    soxr_t resampler = nullptr;

    std::vector<double> frames; // interleaved, as read
    std::vector<float> mono;    // resampler input
    unsigned monoCount = 0;
    unsigned monoUsed = 0;
    bool inputEnded = false;
    std::vector<float> resampled; // resampler output
    unsigned resampledCount = 0;
    unsigned resampledUsed = 0;
    bool resamplerDone = false;
    std::vector<short> block;

    ~Decoder()
    {
        if (resampler != nullptr)
            soxr_delete(resampler);
        if (file != nullptr)
            sf_close(file);
    }

    bool Resampling() const { return resampler != nullptr; }

    // Up to `count` file frames averaged to mono into `out`; 0 at the end of the file.
    template <typename T> unsigned ReadMono(T* out, unsigned count)
    {
        const sf_count_t got =
            sf_readf_double(file, frames.data(), std::min<sf_count_t>(count, kReadFrames));
        if (got <= 0)
            return 0;
        const unsigned channels = static_cast<unsigned>(info.channels);
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0.0;
            for (unsigned c = 0; c < channels; ++c)
                sum += frames[static_cast<std::size_t>(i) * channels + c];
            out[i] = static_cast<T>(sum / channels);
        }
        return static_cast<unsigned>(got);
    }

    // Fills `block` with the next whole block; false when the file ends first (the partial
    // block is dropped) or the resampler fails.
    bool NextBlock()
    {
        const unsigned blockFrames = static_cast<unsigned>(block.size());
        unsigned filled = 0;
        if (!Resampling()) {
            std::vector<double>& mixed = scratch;
            while (filled < blockFrames) {
                const unsigned got = ReadMono(mixed.data(), blockFrames - filled);
                if (got == 0)
                    return false;
                for (unsigned i = 0; i < got; ++i)
                    block[filled + i] = ToSample(mixed[i]);
                filled += got;
            }
            return true;
        }
        while (filled < blockFrames) {
            if (resampledUsed < resampledCount) {
                const unsigned take =
                    std::min(resampledCount - resampledUsed, blockFrames - filled);
                for (unsigned i = 0; i < take; ++i)
                    block[filled + i] = ToSample(resampled[resampledUsed + i]);
                resampledUsed += take;
                filled += take;
                continue;
            }
            if (resamplerDone)
                return false;
            if (monoUsed == monoCount && !inputEnded) {
                monoCount = ReadMono(mono.data(), kReadFrames);
                monoUsed = 0;
                inputEnded = monoCount == 0;
            }
            // No input at all tells the resampler the file has ended; it then gives out what it
            // holds until it has nothing left.
            std::size_t used = 0;
            std::size_t generated = 0;
            const soxr_error_t error = soxr_process(
                resampler, inputEnded ? nullptr : mono.data() + monoUsed, monoCount - monoUsed,
                &used, resampled.data(), resampled.size(), &generated);
            if (error != nullptr)
                return false;
            monoUsed += static_cast<unsigned>(used);
            resampledCount = static_cast<unsigned>(generated);
            resampledUsed = 0;
            if (inputEnded && resampledCount == 0)
                resamplerDone = true;
        }
        return true;
    }

    std::vector<double> scratch; // mono samples of the direct path
};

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
    totalFrames_ = -1;
    totalBlocks_ = -1;
    fileRate_ = 0;
    fileChannels_ = 0;

    decoder_ = std::make_unique<Decoder>();
    decoder_->file = sf_open(path_.c_str(), SFM_READ, &decoder_->info);
    if (decoder_->file == nullptr) {
        const int code = sf_error(nullptr);
        lastError_ = "Cannot read \"" + path_ + "\": " + sf_strerror(nullptr);
        // A file that is there but is no audio is an input that cannot be opened; that is
        // reported when the buffer is set up.
        return code != SF_ERR_SYSTEM;
    }
    const SF_INFO& info = decoder_->info;
    fileRate_ = info.samplerate > 0 ? static_cast<unsigned>(info.samplerate) : 0;
    fileChannels_ = info.channels > 0 ? static_cast<unsigned>(info.channels) : 0;
    if (fileRate_ > 0 && info.frames > 0 && info.frames < SF_COUNT_MAX) {
        const double frames =
            fileRate_ == capture::kSampleRate
                ? static_cast<double>(info.frames)
                : std::floor(static_cast<double>(info.frames) * capture::kSampleRate / fileRate_);
        totalFrames_ = static_cast<long long>(frames);
        totalBlocks_ = totalFrames_ / capture::kBlockFrames;
    }
    return true;
}

bool FileSource::CreateCapture()
{
    if (!decoder_ || decoder_->file == nullptr)
        return true; // the file is no audio: CreateBuffer says so
    if (fileChannels_ == 0) {
        lastError_ = "\"" + path_ + "\" has no sound (no channels)";
        return true;
    }
    lastError_ = RateError(path_, fileRate_);
    if (!lastError_.empty())
        return true;
    if (fileRate_ == capture::kSampleRate)
        return true;
    soxr_error_t error = nullptr;
    const soxr_quality_spec_t quality = soxr_quality_spec(kResampleRecipe, 0);
    decoder_->resampler =
        soxr_create(fileRate_, capture::kSampleRate, 1, &error, nullptr, &quality, nullptr);
    if (decoder_->resampler == nullptr) {
        lastError_ = std::string("Cannot create the resampler: ") + soxr_strerror(error);
        return false;
    }
    return true;
}

std::string FileSource::RateError(const std::string& path, unsigned rate)
{
    if (rate >= kLowestFileRate)
        return {};
    return "\"" + path + "\" has a sample rate of " + std::to_string(rate) +
           " Hz, which cannot be converted to 44100 Hz; any rate from " +
           std::to_string(kLowestFileRate) + " Hz up can be";
}

bool FileSource::CreateBuffer(const CaptureRing& ring)
{
    if (!decoder_ || decoder_->file == nullptr || fileRate_ == 0 || fileChannels_ == 0 ||
        (fileRate_ != capture::kSampleRate && decoder_->resampler == nullptr)) {
        if (lastError_.empty())
            lastError_ = "Cannot read \"" + path_ + "\"";
        return false;
    }
    if (ring.samples == nullptr || ring.blockFrames == 0 || ring.blockCount < 2) {
        lastError_ = "The capture ring is unusable";
        return false;
    }
    blockFrames_ = ring.blockFrames;
    ringBlocks_ = ring.blockCount;
    if (totalFrames_ >= 0)
        totalBlocks_ = totalFrames_ / blockFrames_;

    Decoder& decoder = *decoder_;
    decoder.frames.assign(static_cast<std::size_t>(kReadFrames) * fileChannels_, 0.0);
    decoder.scratch.assign(kReadFrames, 0.0);
    decoder.mono.assign(kReadFrames, 0.0f);
    decoder.resampled.assign(kResampledFrames, 0.0f);
    decoder.block.assign(blockFrames_, 0);

    writer_.Attach(ring);
    blocksWritten_.store(0, std::memory_order_release);
    blocksRead_.store(0, std::memory_order_release);
    lastReadBlock_ = 0;
    return true;
}

bool FileSource::Start()
{
    if (!decoder_ || decoder_->block.empty()) {
        lastError_ = "The file is not open";
        return false;
    }
    if (producer_.joinable())
        return true;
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
    const unsigned advance = (block + ringBlocks_ - lastReadBlock_) % ringBlocks_;
    lastReadBlock_ = block;
    if (advance == 0)
        return;
    blocksRead_.fetch_add(advance, std::memory_order_acq_rel);
    wake_.release();
}

void FileSource::Release()
{
    stopping_.store(true, std::memory_order_release);
    if (producer_.joinable()) {
        wake_.release();
        producer_.join();
    }
    writer_.Detach();
    decoder_.reset();
    {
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
    Decoder& decoder = *decoder_;
    auto deadline = Clock::now() + blockDuration;

    while (decoder.NextBlock()) {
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
            if (!WaitUntil([] { return false; }, deadline))
                return;
            deadline += blockDuration;
        }
        writer_.Write(decoder.block.data(), blockFrames_);
        blocksWritten_.fetch_add(1, std::memory_order_acq_rel);
    }

    // The end: report it once the device has handed on every block written.
    const auto allRead = [&] {
        return blocksRead_.load(std::memory_order_acquire) >=
               blocksWritten_.load(std::memory_order_relaxed);
    };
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
    if (finishedCallback_)
        finishedCallback_();
}

} // namespace cantalo
