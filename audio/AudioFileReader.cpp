/*
 * Turns a sound file into whole blocks of 16-bit mono samples at the capture rate. Open reads the
 * file's format and chooses between two paths: a file already at that rate goes straight from
 * averaging to rounding, any other passes through a resampler in between. The Decoder keeps unread
 * samples between calls, so the block size need not match the read size. A failed Open is
 * remembered and stops NextBlock until another Open succeeds.
 */
#include "audio/AudioFileReader.h"

#include <sndfile.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/CaptureSource.h"

namespace cantalo {

namespace {

constexpr unsigned kReadFrames = 4096; // frames read from the file at a time
// Room for one resampler call's output, not for a whole input read: 4096 frames at 8000 Hz become
// about 22579, which takes several calls.
constexpr unsigned kResampledFrames = 8192;
// libsoxr's 20-bit linear-phase filter: it keeps 91 % of the narrower band (20 kHz going down to
// 44100 Hz), its aliasing lies 120 dB down, below a 16-bit step, and its output is aligned in
// time with the input.
constexpr unsigned long kResampleRecipe = SOXR_HQ;
// A 16-bit sample n is read as n / 32768, so this factor gives back exactly n. Full positive
// scale, 1.0, becomes 32768 and is clamped to 32767.
constexpr double kFullScale = 32768.0;

// A sample scaled to ±1 as a 16-bit value: rounded half away from zero, clamped, NaN as 0.
short ToSample(double value)
{
    const double scaled = std::round(value * kFullScale);
    // Only NaN differs from itself. It must be caught here, as clamp would let it through to a
    // cast with no defined result.
    if (!(scaled == scaled))
        return 0;
    return static_cast<short>(std::clamp(scaled, -32768.0, 32767.0));
}

} // namespace

// Owns both library handles. Each count and used pair marks the part of its buffer not yet taken,
// which carries over to the next call.
struct AudioFileReader::Decoder
{
    SNDFILE* file = nullptr;
    SF_INFO info{};
    soxr_t resampler = nullptr;

    std::vector<double> frames;  // interleaved, as read
    std::vector<double> scratch; // mono samples of the direct path
    std::vector<float> mono;     // resampler input
    unsigned monoCount = 0;
    unsigned monoUsed = 0;
    bool inputEnded = false;
    std::vector<float> resampled; // resampler output
    unsigned resampledCount = 0;
    unsigned resampledUsed = 0;
    bool resamplerDone = false;

    ~Decoder()
    {
        // Open can fail between creating the two handles, so either may be null.
        if (resampler != nullptr)
            soxr_delete(resampler);
        if (file != nullptr)
            sf_close(file);
    }

    bool Resampling() const { return resampler != nullptr; }

    // Up to `count` file frames averaged to mono into `out`; 0 at the end of the file.
    template <typename T> unsigned ReadMono(T* out, unsigned count)
    {
        // The limit is the size of `frames`, so a larger request is met only in part and callers
        // must loop. A read error counts as the end of the file.
        const sf_count_t got =
            sf_readf_double(file, frames.data(), std::min<sf_count_t>(count, kReadFrames));
        if (got <= 0)
            return 0;
        const unsigned channels = static_cast<unsigned>(info.channels);
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0.0;
            for (unsigned c = 0; c < channels; ++c)
                sum += frames[static_cast<std::size_t>(i) * channels + c];
            // Dividing by the channel count keeps the mix in range: 0.5 and -0.25 give 0.125.
            out[i] = static_cast<T>(sum / channels);
        }
        return static_cast<unsigned>(got);
    }

    // True only for a full block. On false, the start of `block` may already be overwritten.
    bool NextBlock(short* block, unsigned blockFrames)
    {
        unsigned filled = 0;
        if (!Resampling()) {
            while (filled < blockFrames) {
                // A block of 6000 frames takes two reads, 4096 and then 1904.
                const unsigned got = ReadMono(scratch.data(), blockFrames - filled);
                if (got == 0)
                    return false;
                for (unsigned i = 0; i < got; ++i)
                    block[filled + i] = ToSample(scratch[i]);
                filled += got;
            }
            return true;
        }
        while (filled < blockFrames) {
            // Output left from the last resampler call goes first, since the next call overwrites
            // the buffer. With 100 samples left and 1024 wanted, those 100 are copied before the
            // resampler runs again.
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
            // Read only when the resampler has taken all earlier input, or samples it left would
            // be lost.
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
            // The resampler may take just part of the input when its output room is full; the rest
            // is offered next time round.
            monoUsed += static_cast<unsigned>(used);
            resampledCount = static_cast<unsigned>(generated);
            resampledUsed = 0;
            // No output before the end of input only means that the filter needs more samples, so
            // the loop goes on.
            if (inputEnded && resampledCount == 0)
                resamplerDone = true;
        }
        return true;
    }
};

AudioFileReader::AudioFileReader() = default;
// Defined here because the header knows Decoder only by name, and deleting it needs the full type.
AudioFileReader::~AudioFileReader() = default;

// Returns false so that Open can record a failure and leave in one statement.
bool AudioFileReader::Fail(Failure failure, std::string text)
{
    failure_ = failure;
    lastError_ = std::move(text);
    return false;
}

bool AudioFileReader::Open(const std::string& path)
{
    // Replacing the decoder closes the file of an earlier Open, and the resets below keep its
    // format and error from showing for this one.
    decoder_ = std::make_unique<Decoder>();
    lastError_.clear();
    failure_ = Failure::kNone;
    fileRate_ = 0;
    fileChannels_ = 0;
    totalFrames_ = -1;

    Decoder& decoder = *decoder_;
    decoder.file = sf_open(path.c_str(), SFM_READ, &decoder.info);
    if (decoder.file == nullptr) {
        // No handle exists after a failed open, so the library's global error is asked. A system
        // error means the file could not be opened; other codes mean its content was not accepted.
        const int code = sf_error(nullptr);
        return Fail(code == SF_ERR_SYSTEM ? Failure::kMissing : Failure::kNotAudio,
                    "Cannot read \"" + path + "\": " + sf_strerror(nullptr));
    }
    const SF_INFO& info = decoder.info;
    fileRate_ = info.samplerate > 0 ? static_cast<unsigned>(info.samplerate) : 0;
    fileChannels_ = info.channels > 0 ? static_cast<unsigned>(info.channels) : 0;
    // SF_COUNT_MAX stands for an unknown length and leaves the total at -1. Otherwise the length
    // is scaled and rounded down: 1000 frames at 48000 Hz give 918.
    if (fileRate_ > 0 && info.frames > 0 && info.frames < SF_COUNT_MAX) {
        totalFrames_ = static_cast<long long>(
            fileRate_ == capture::kSampleRate
                ? static_cast<double>(info.frames)
                : std::floor(static_cast<double>(info.frames) * capture::kSampleRate / fileRate_));
    }
    if (fileChannels_ == 0)
        return Fail(Failure::kNotAudio, "\"" + path + "\" has no sound (no channels)");
    // Must come before the resampler is created, which needs a positive input rate.
    if (std::string problem = RateError(path, fileRate_); !problem.empty())
        return Fail(Failure::kNotAudio, std::move(problem));
    if (fileRate_ != capture::kSampleRate) {
        soxr_error_t error = nullptr;
        const soxr_quality_spec_t quality = soxr_quality_spec(kResampleRecipe, 0);
        // One channel is enough because ReadMono averages first. Without an I/O setting libsoxr
        // takes and gives floats, matching `mono` and `resampled`.
        decoder.resampler =
            soxr_create(fileRate_, capture::kSampleRate, 1, &error, nullptr, &quality, nullptr);
        if (decoder.resampler == nullptr)
            return Fail(Failure::kResampler,
                        std::string("Cannot create the resampler: ") + soxr_strerror(error));
    }
    // Sized for the file's channels: a stereo file needs 8192 values for 4096 frames.
    decoder.frames.assign(static_cast<std::size_t>(kReadFrames) * fileChannels_, 0.0);
    decoder.scratch.assign(kReadFrames, 0.0);
    decoder.mono.assign(kReadFrames, 0.0f);
    decoder.resampled.assign(kResampledFrames, 0.0f);
    return true;
}

bool AudioFileReader::NextBlock(short* out, unsigned frames)
{
    // A file refused for its rate or channels is still open in the decoder, so the failure has to
    // be tested as well as the handle.
    if (!decoder_ || failure_ != Failure::kNone || decoder_->file == nullptr)
        return false;
    return decoder_->NextBlock(out, frames);
}

std::string AudioFileReader::RateError(const std::string& path, unsigned rate)
{
    // With a lowest rate of 1, only 0 is refused, which is also what Open stores for a rate that
    // is not positive.
    if (rate >= kLowestFileRate)
        return {};
    return "\"" + path + "\" has a sample rate of " + std::to_string(rate) +
           " Hz, which cannot be converted to 44100 Hz; any rate from " +
           std::to_string(kLowestFileRate) + " Hz up can be";
}

} // namespace cantalo
