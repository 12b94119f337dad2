// Audio files through the capture device: exact pass-through, resampling and mix-down, rounding,
// errors, and the two paces. Files are written with libsndfile into a temporary folder.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <random>
#include <thread>

#include "audio/CaptureDevice.h"
#include "audio/FileSource.h"
#include "base/ConverterErrors.h"
#include "tests/audio/RecordingClient.h"
#include "tests/support/SoundFile.h"
#include "tests/support/TemporaryDirectory.h"

namespace cantalo::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr unsigned kBlock = 2048;

class FileSourceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(directory.IsCreated()); }

    // Writes interleaved frames; shorts are written as they are, doubles as libsndfile converts
    // them to `format`.
    template <typename Sample>
    std::string Write(const std::string& name, int format, int rate, int channels,
                      const std::vector<Sample>& samples)
    {
        const std::string path = (folder / name).string();
        EXPECT_TRUE(WriteSoundFile(path, samples, rate, channels, format)) << sf_strerror(nullptr);
        return path;
    }

    // Runs the whole file through a capture device; returns the device's Open code.
    int Run(const std::string& path, FileSource::Pace pace = FileSource::Pace::Fast)
    {
        auto owned = std::make_unique<FileSource>(path, pace);
        source = owned.get();
        source->SetFinishedCallback([this] {
            ++finishedCalls;
            samplesAtFinish = client.SampleCount();
        });
        device = std::make_unique<CaptureDevice>(std::move(owned));
        const int opened = device->Open(&client, kBlock);
        if (opened != 0)
            return opened;
        totalBlocks = source->TotalBlocks();
        EXPECT_EQ(device->Start(), 0);
        EXPECT_TRUE(source->WaitUntilFinished(20s)) << "the file did not finish";
        device->Stop();
        device->Close();
        return 0;
    }

    const TemporaryDirectory directory{"orc-filesource"};
    const fs::path folder = directory.Path();
    RecordingClient client;
    std::unique_ptr<CaptureDevice> device;
    FileSource* source = nullptr;
    std::atomic<int> finishedCalls{0};
    std::atomic<std::size_t> samplesAtFinish{0};
    long long totalBlocks = -2;
};

TEST_F(FileSourceTest, MonoFileAt44100PassesThroughUnchangedWithoutItsTail)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::vector<short> samples(5 * kBlock + 1000);
    for (short& sample : samples)
        sample = static_cast<short>(value(random));
    samples[0] = -32768;
    samples[1] = 32767;
    const std::string path = Write("mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, samples);

    ASSERT_EQ(Run(path), 0);
    EXPECT_EQ(totalBlocks, 5);
    const std::vector<short> expected(samples.begin(), samples.begin() + 5 * kBlock);
    EXPECT_EQ(client.Samples(), expected);
    for (unsigned count : client.BlockCounts())
        EXPECT_EQ(count % kBlock, 0u);
    // The end is reported once, after the last block was handed on.
    EXPECT_EQ(finishedCalls.load(), 1);
    EXPECT_EQ(samplesAtFinish.load(), 5 * kBlock);
    EXPECT_TRUE(source->AtEnd());
}

// The first and the last upward zero crossing in a stretch of samples, each placed between its
// two samples by straight-line interpolation, and the whole cycles between them.
struct Cycles
{
    double first = 0.0;
    double last = 0.0;
    int count = 0;
};

Cycles WholeCycles(const std::vector<short>& samples, std::size_t first, std::size_t count)
{
    Cycles cycles;
    int rises = 0;
    for (std::size_t i = first + 1; i < first + count; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            const double before = samples[i - 1];
            cycles.last = static_cast<double>(i - 1) + before / (before - samples[i]);
            if (rises == 0)
                cycles.first = cycles.last;
            ++rises;
        }
    }
    cycles.count = std::max(rises - 1, 0);
    return cycles;
}

// Cycles per second of a stretch of samples at 44100 Hz.
double CrossingFrequency(const std::vector<short>& samples, std::size_t first, std::size_t count)
{
    const Cycles cycles = WholeCycles(samples, first, count);
    return cycles.count == 0 ? 0.0 : cycles.count * 44100.0 / (cycles.last - cycles.first);
}

// Root mean square over the whole cycles of a stretch of samples, full scale 1.
double Level(const std::vector<short>& samples, std::size_t first, std::size_t count)
{
    const Cycles cycles = WholeCycles(samples, first, count);
    const auto begin = static_cast<std::size_t>(std::ceil(cycles.first));
    const auto end = static_cast<std::size_t>(std::ceil(cycles.last));
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) / 32768.0 : 0.0;
}

TEST_F(FileSourceTest, StereoFileAt48000IsResampledAndMixedDown)
{
    // 1000 Hz at 0.6 on the left and 0.2 on the right: 1000 Hz at 0.4 in mono. Left alone it
    // would peak at 0.6, and unresampled it would sound at 918.75 Hz.
    const int rate = 48000;
    const int frames = 2 * rate;
    std::vector<double> samples;
    for (int i = 0; i < frames; ++i) {
        const double wave = std::sin(2.0 * std::numbers::pi * 1000.0 * i / rate);
        samples.push_back(0.6 * wave);
        samples.push_back(0.2 * wave);
    }
    const std::string path =
        Write("stereo.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 2, samples);

    ASSERT_EQ(Run(path), 0);
    const std::vector<short> out = client.Samples();
    const long long expectedBlocks = 2 * 44100 / kBlock; // 43
    EXPECT_NEAR(static_cast<double>(out.size()) / kBlock, expectedBlocks, 1.0);
    EXPECT_NEAR(static_cast<double>(totalBlocks), expectedBlocks, 1.0);
    ASSERT_GE(out.size(), 40u * kBlock);

    EXPECT_NEAR(CrossingFrequency(out, 4096, 30 * kBlock), 1000.0, 1.0);
    short peak = 0;
    for (std::size_t i = 4096; i < 30 * kBlock; ++i)
        peak = std::max<short>(peak, static_cast<short>(std::abs(out[i])));
    EXPECT_NEAR(peak, 0.4 * 32768, 0.01 * 32768);
}

TEST_F(FileSourceTest, FilesAtRatesNearAndFarFrom44100KeepTheirFrequencyAndLevel)
{
    struct Case
    {
        int rate;
        double frequency;
    };
    const Case cases[] = {
        {100, 20.0}, // the lowest rates go up more than four-hundredfold
        {8000, 440.0},     {22050, 1000.0},
        {44056, 1000.0}, // close to 44100 Hz and in no simple ratio to it
        {96000, 1000.0},   {192000, 1000.0},
        {1000000, 1000.0},
    };
    const double seconds = 3.0;
    const double amplitude = 0.4;
    // The resampler's filter rings after the tone starts and before it stops, for up to a second
    // at the lowest rate.
    const std::size_t edge = 22 * kBlock;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz");
        const auto frames = static_cast<std::size_t>(seconds * c.rate);
        std::vector<double> samples(frames);
        for (std::size_t i = 0; i < frames; ++i)
            samples[i] = amplitude * std::sin(2.0 * std::numbers::pi * c.frequency * i / c.rate);
        const std::string path = Write("rate" + std::to_string(c.rate) + ".wav",
                                       SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.rate, 1, samples);
        // The one client records every case; this case's samples follow the earlier ones.
        const auto earlier = static_cast<long>(client.SampleCount());

        ASSERT_EQ(Run(path), 0);
        const std::vector<short> all = client.Samples();
        const std::vector<short> out(all.begin() + earlier, all.end());
        const double expectedBlocks = std::floor(seconds * 44100 / kBlock);
        EXPECT_NEAR(static_cast<double>(out.size() / kBlock), expectedBlocks, 1.0);
        EXPECT_NEAR(static_cast<double>(totalBlocks), expectedBlocks, 1.0);
        ASSERT_GT(out.size(), 2 * edge);

        const std::size_t stretch = out.size() - 2 * edge;
        const double cents =
            1200.0 * std::log2(CrossingFrequency(out, edge, stretch) / c.frequency);
        EXPECT_NEAR(cents, 0.0, 0.01);
        const double decibels =
            20.0 * std::log10(Level(out, edge, stretch) * std::sqrt(2.0) / amplitude);
        EXPECT_NEAR(decibels, 0.0, 0.01);
    }
}

TEST_F(FileSourceTest, ARateThatCannotBeConvertedIsRefusedNamingTheRatesThatCan)
{
    // libsndfile opens no file with a rate below 1 Hz, so the refusal is checked as the source
    // words it.
    const std::string refusal = FileSource::RateError("/music/hum.wav", 0);
    EXPECT_NE(refusal.find("\"/music/hum.wav\" has a sample rate of 0 Hz"), std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find("any rate from 1 Hz up"), std::string::npos) << refusal;

    // The lowest rate it names does convert: three samples at 1 Hz are three seconds of sound.
    const std::vector<double> samples = {0.5, -0.5, 0.25};
    const std::string path = Write("slowest.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 1, samples);
    EXPECT_EQ(FileSource::RateError(path, 1), "");
    ASSERT_EQ(Run(path), 0) << source->LastError();
    EXPECT_NEAR(static_cast<double>(client.SampleCount() / kBlock), 3 * 44100 / kBlock, 1.0);
}

TEST_F(FileSourceTest, FloatSamplesAreRoundedAndClamped)
{
    struct Case
    {
        double in;
        short out;
    };
    const double step = 1.0 / 32768.0;
    const Case cases[] = {
        {0.0, 0},
        {1.0, 32767},
        {-1.0, -32768},
        {1.5, 32767},
        {-1.5, -32768},
        {0.5 * step, 1},
        {-0.5 * step, -1},
        {100.4 * step, 100},
        {100.6 * step, 101},
        {-100.6 * step, -101},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    std::vector<double> samples(kBlock, 0.0);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        samples[i] = cases[i].in;
    const std::string path = Write("float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, samples);

    ASSERT_EQ(Run(path), 0);
    const std::vector<short> out = client.Samples();
    ASSERT_EQ(out.size(), kBlock);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(out[i], cases[i].out) << "input " << cases[i].in;
}

TEST_F(FileSourceTest, AFileThatCannotBeReadFailsWithAClearMessage)
{
    {
        std::ofstream text(folder / "notes.txt");
        text << "This is not a sound file, just some words in a text file.\n";
    }
    std::ofstream(folder / "empty.wav").close();
    struct Case
    {
        std::string name;
        int code;
        const char* says; // part of the message
    };
    const Case cases[] = {
        {"missing.wav", errors::kNoInputDevice, "No such file"},
        {"notes.txt", errors::kCaptureSetup, "notes.txt"},
        {"empty.wav", errors::kCaptureSetup, "empty.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        auto owned = std::make_unique<FileSource>(path);
        FileSource* file = owned.get();
        CaptureDevice failing(std::move(owned));
        EXPECT_EQ(failing.Open(&client, kBlock), c.code);
        EXPECT_NE(file->LastError().find(path), std::string::npos) << file->LastError();
        EXPECT_NE(file->LastError().find(c.says), std::string::npos) << file->LastError();
        EXPECT_EQ(failing.Start(), errors::kCaptureStart);
    }
    EXPECT_TRUE(client.Names().empty());
}

// Every sample of block b holds b, so that a dropped or repeated block shows.
std::vector<short> NumberedBlocks(int count)
{
    std::vector<short> samples;
    for (int b = 0; b < count; ++b)
        samples.insert(samples.end(), kBlock, static_cast<short>(b));
    return samples;
}

std::vector<short> BlockNumbers(const std::vector<short>& samples)
{
    std::vector<short> numbers;
    for (std::size_t i = 0; i + kBlock <= samples.size(); i += kBlock) {
        numbers.push_back(samples[i]);
        for (std::size_t j = i; j < i + kBlock; ++j)
            if (samples[j] != samples[i])
                return {}; // a torn block
    }
    return numbers;
}

TEST_F(FileSourceTest, FastPaceHandsOnEveryBlockExactlyOnceToASlowReader)
{
    const int blocks = 100; // the ring wraps six times
    const std::string path =
        Write("numbered.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, NumberedBlocks(blocks));
    // A reader that now and then takes its time, so the file runs ahead and has to wait.
    std::atomic<int> deliveries{0};
    client.onBlock = [&deliveries](const short*, unsigned) {
        if (++deliveries % 5 == 0)
            std::this_thread::sleep_for(3ms);
    };

    ASSERT_EQ(Run(path, FileSource::Pace::Fast), 0);
    std::vector<short> expected(blocks);
    for (int b = 0; b < blocks; ++b)
        expected[b] = static_cast<short>(b);
    EXPECT_EQ(BlockNumbers(client.Samples()), expected);
    EXPECT_EQ(source->BlocksWritten(), static_cast<std::uint64_t>(blocks));
}

TEST_F(FileSourceTest, LivePaceTakesTheFilesDurationAndLosesNothing)
{
    const int blocks = 10;
    const std::string path =
        Write("paced.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, NumberedBlocks(blocks));
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(path, FileSource::Pace::Live), 0);
    const auto took = std::chrono::steady_clock::now() - begin;

    EXPECT_GE(took, std::chrono::duration<double>(blocks * kBlock / 44100.0) - 5ms);
    std::vector<short> expected(blocks);
    for (int b = 0; b < blocks; ++b)
        expected[b] = static_cast<short>(b);
    EXPECT_EQ(BlockNumbers(client.Samples()), expected);
}

} // namespace
} // namespace cantalo::test
