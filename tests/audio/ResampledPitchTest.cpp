// Files at other rates than 44100 Hz keep their pitch through the resampler: the same steady
// harmonic tone written at several rates is converted by orcantalo-convert, and the pitch the
// engine reports for every block of the steady part stays within a cent of the pitch it reports
// for the 44100 Hz mono file. The engine has a small bias of its own for pure tones, so the
// 44100 Hz conversion, not the nominal frequency, is the reference.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/SoundFile.h"
#include "tests/support/TemporaryDirectory.h"

namespace cantalo::test {
namespace {

namespace fs = std::filesystem;

constexpr double kSeconds = 3.0;
constexpr int kSettleBlocks = 4; // the note's start, and the resampler's edges at both ends
constexpr double kMostCents = 1.0;

// A steady tone of five harmonics at `frequency`, written at `rate` with `channels` channels
// whose average is the tone.
void WriteTone(const fs::path& path, double frequency, int rate, int channels)
{
    const auto frames = static_cast<std::size_t>(kSeconds * rate);
    std::vector<double> samples;
    samples.reserve(frames * channels);
    for (std::size_t n = 0; n < frames; ++n) {
        double x = 0.0;
        for (int h = 1; h <= 5; ++h)
            x += 0.3 / h * std::sin(2.0 * std::numbers::pi * frequency * h * n / rate);
        // Louder on the left than on the right, so that one channel alone is not the mix.
        for (int c = 0; c < channels; ++c)
            samples.push_back(channels == 1 ? x : x * (c == 0 ? 1.5 : 0.5));
    }
    ASSERT_TRUE(WriteSoundFile(path, samples, rate, channels)) << sf_strerror(nullptr);
}

// The frequency column of the trace orcantalo-convert writes for `input`, one value per block;
// empty when the conversion fails.
std::vector<double> BlockFrequencies(const fs::path& input, const fs::path& trace)
{
    const std::string command = std::string(ORC_CONVERT_PATH) + " " + input.string() + " --trace " +
                                trace.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[1024];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << output;

    std::vector<double> frequencies;
    std::ifstream in(trace);
    std::string line;
    std::getline(in, line);
    const std::size_t column = static_cast<std::size_t>(
        std::count(line.begin(), line.begin() + static_cast<long>(line.find("frequency")), ','));
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        for (std::size_t i = 0; i <= column; ++i)
            std::getline(fields, field, ',');
        frequencies.push_back(std::stod(field));
    }
    return frequencies;
}

class ResampledPitchTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(directory.IsCreated()); }

    const TemporaryDirectory directory{"orc-resampled-pitch"};
    const fs::path folder = directory.Path();
};

TEST_F(ResampledPitchTest, EveryBlockOfASteadyToneKeepsItsPitchWithinACent)
{
    struct Format
    {
        int rate;
        int channels;
    };
    // Down and up by small and large ratios, a rate of no simple ratio to 44100 Hz, and a
    // stereo file.
    const Format formats[] = {{48000, 2}, {22050, 1}, {96000, 1}, {32000, 1}, {44056, 1}};
    // A4, and a note between semitones low in the voice's range.
    const double tones[] = {440.0, 146.0};

    for (const double tone : tones) {
        SCOPED_TRACE(testing::Message() << tone << " Hz");
        const fs::path reference = folder / "reference.wav";
        WriteTone(reference, tone, 44100, 1);
        const std::vector<double> expected = BlockFrequencies(reference, folder / "reference.csv");
        const std::size_t blocks = static_cast<std::size_t>(kSeconds * 44100) / 2048;
        ASSERT_EQ(expected.size(), blocks);

        for (const Format& format : formats) {
            SCOPED_TRACE(testing::Message()
                         << format.rate << " Hz, " << format.channels << " channel(s)");
            const fs::path input = folder / "resampled.wav";
            WriteTone(input, tone, format.rate, format.channels);
            const std::vector<double> heard = BlockFrequencies(input, folder / "resampled.csv");
            // The resampled length is rounded; it may end a block earlier or later.
            ASSERT_NEAR(static_cast<double>(heard.size()), static_cast<double>(blocks), 1.0);

            double mostCents = 0.0;
            for (std::size_t b = kSettleBlocks; b + kSettleBlocks < blocks; ++b) {
                ASSERT_GT(expected[b], 0.0) << "block " << b << " of the 44100 Hz file is silent";
                ASSERT_GT(heard[b], 0.0) << "block " << b << " is silent";
                const double cents = 1200.0 * std::log2(heard[b] / expected[b]);
                mostCents = std::max(mostCents, std::abs(cents));
                EXPECT_LE(std::abs(cents), kMostCents)
                    << "block " << b << ": " << heard[b] << " Hz against " << expected[b] << " Hz";
            }
            RecordProperty("cents_" + std::to_string(static_cast<int>(tone)) + "_" +
                               std::to_string(format.rate),
                           std::to_string(mostCents));
        }
    }
}

} // namespace
} // namespace cantalo::test
