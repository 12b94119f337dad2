#pragma once
// Writes test sound as a sound file with libsndfile: interleaved frames of 16-bit samples,
// written as they are, or of doubles, which libsndfile converts to the file's format. Header
// only: a test that uses it links libsndfile.

#include <sndfile.h>

#include <filesystem>
#include <span>
#include <vector>

namespace cantalo::test {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

namespace detail {
inline sf_count_t WriteFrames(SNDFILE* file, const short* samples, sf_count_t frames)
{
    return sf_writef_short(file, samples, frames);
}
inline sf_count_t WriteFrames(SNDFILE* file, const double* samples, sf_count_t frames)
{
    return sf_writef_double(file, samples, frames);
}
} // namespace detail

// True when the file was made and every frame written.
template <typename Sample>
bool WriteSoundFile(const std::filesystem::path& path, std::span<const Sample> samples, int rate,
                    int channels = 1, int format = kWav16)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const auto frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool written = detail::WriteFrames(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

template <typename Sample>
bool WriteSoundFile(const std::filesystem::path& path, const std::vector<Sample>& samples, int rate,
                    int channels = 1, int format = kWav16)
{
    return WriteSoundFile(path, std::span<const Sample>(samples), rate, channels, format);
}

} // namespace cantalo::test
