#pragma once
// Reads an audio file as the converter hears it, block by block on the caller's thread: any
// format and rate libsndfile reads, other rates resampled to 44100 Hz with libsoxr (its high
// quality, SOXR_HQ), several channels averaged to mono, samples rounded and clamped to 16 bits; a
// 44100 Hz mono 16-bit file passes through unchanged. A tail shorter than a block is dropped.
// Opening reports false and LastError() says why; nothing here throws. The file source reads
// through it on a thread of its own; the window reads files through it directly.

#include <memory>
#include <string>

namespace cantalo {

class AudioFileReader
{
public:
    // What went wrong at opening.
    enum class Failure
    {
        kNone,
        kMissing,  // the file cannot be opened at all (not there, not readable)
        kNotAudio, // it is there, but no audio libsndfile reads, or without sound
        kResampler,
    };

    AudioFileReader();
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // Opens the file; false with LastError() and FailureKind() set when it cannot be read as
    // audio.
    bool Open(const std::string& path);
    // The next whole block of `frames` frames into `out`; false at the end of the file (a partial
    // block is dropped) or when the resampler fails.
    bool NextBlock(short* out, unsigned frames);

    const std::string& LastError() const { return lastError_; }
    Failure FailureKind() const { return failure_; }
    // The file's own format, known after Open (also one that failed on its rate or sound).
    unsigned FileSampleRate() const { return fileRate_; }
    unsigned FileChannels() const { return fileChannels_; }
    // Frames the file gives at 44100 Hz; -1 when the file does not say how long it is. For a
    // resampled file this is computed from its length and may be a frame or two off.
    long long TotalFrames() const { return totalFrames_; }

    // The lowest rate a file may have: libsoxr converts any positive rate to 44100 Hz, and
    // libsndfile reports none above what an int holds.
    static constexpr unsigned kLowestFileRate = 1;
    // What LastError says of a file at `rate` Hz, naming the rates that can be converted; empty
    // when `rate` can be.
    static std::string RateError(const std::string& path, unsigned rate);

private:
    struct Decoder; // libsndfile and libsoxr state

    bool Fail(Failure failure, std::string text);

    std::unique_ptr<Decoder> decoder_;
    std::string lastError_;
    Failure failure_ = Failure::kNone;
    unsigned fileRate_ = 0;
    unsigned fileChannels_ = 0;
    long long totalFrames_ = -1;
};

} // namespace cantalo
