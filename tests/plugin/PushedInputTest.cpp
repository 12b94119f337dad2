// The engine fed by pushes: the same records as orcantalo-convert for the same file, whatever
// the sizes of the pushes, and nothing allocated on the way once it is set up.

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/StderrPresenter.h"
#include "cli/ConvertOptions.h"
#include "cli/FileConversion.h"
#include "cli/RunSettings.h"
#include "engine/PushedInput.h"
#include "tests/plugin/Melody.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/SoundFile.h"
#include "tests/support/TemporaryDirectory.h"

// Allocations made by this program while counting is on. The replaced operators pair malloc
// with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// On only round the measured stretch, since building the engine, the strings and the test macros
// may allocate too. Atomic, so that allocations on other threads are counted without a race.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

// Replaces the global operator for the whole test program, so the engine's own use of new is
// counted as well; direct calls of malloc are not.
void* operator new(std::size_t size)
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a lack of memory here, while new must
    // give a valid pointer even for size 0. Hence at least one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The compiler may call this sized form instead of the plain one, so it has to free what malloc
// gave in the same way.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace cantalo::test {
namespace {

// Builds in memory the text the tool prints with --trace: the header, then one line per record, so
// that the two can be compared as whole strings.
class TraceSink : public ConverterSink
{
public:
    std::string trace = convert::FileConversion::TraceHeader();
    long long blocks = 0;
    int errors = 0;

    void OnNote(const NoteEvent& e) override
    {
        // The line gets the number before the increment: the first record is block 0, and blocks
        // ends as the number of records.
        trace += convert::FileConversion::TraceLine(blocks++, e);
    }
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int) override { ++errors; }
};

// The settings orcantalo-convert runs with for these arguments (the input file aside).
void ApplyToolSettings(const std::vector<std::string>& args, ConverterEngine& engine)
{
    std::string error;
    // The file name only fills the place of the input argument; the samples come through Push.
    std::vector<std::string> all = {"in.wav", "--trace", "-"};
    all.insert(all.end(), args.begin(), args.end());
    const auto options = convert::ParseConvertOptions(all, error);
    ASSERT_TRUE(options) << error;
    StderrPresenter messages;
    convert::RunSettings run;
    ASSERT_TRUE(convert::PrepareRunSettings(*options, 0, -1, messages, run));
    engine.ApplySettings(run.engine);
    engine.SetNoiseRobust(run.noiseRobust);
}

std::vector<short> MelodySamples()
{
    std::vector<MelodyNote> melody = TestMelody();
    // Note 0 is a rest and must stay 0 when the others are shifted: 60 becomes 48, but 0 does not
    // become -12.
    for (const MelodyNote& m : TestMelody()) // again an octave lower, and a fifth higher
        melody.push_back({m.note ? m.note - 12 : 0, m.seconds});
    for (const MelodyNote& m : TestMelody())
        melody.push_back({m.note ? m.note + 7 : 0, m.seconds * 0.7});
    return ToShorts(RenderMelody(melody, 44100));
}

// Pushes in sizes that cross block boundaries anywhere: a cycle of uneven counts.
template <typename Sample> void PushUneven(PushedInput& input, std::span<const Sample> samples)
{
    // One cycle is 7797 samples, 1653 more than three blocks of 2048, so each cycle starts at
    // another place within a block. With even one sample held, the push of 4095 completes two
    // blocks.
    static constexpr unsigned kSizes[] = {64, 256, 1000, 1, 2048, 4095, 333};
    std::size_t at = 0;
    for (std::size_t i = 0; at < samples.size(); ++i) {
        // The last push is cut to what is left, so nothing is read past the end; a tail shorter
        // than a block stays held in the input.
        const std::size_t n =
            std::min<std::size_t>(kSizes[i % std::size(kSizes)], samples.size() - at);
        input.Push(samples.data() + at, static_cast<unsigned>(n));
        at += n;
    }
}

TEST(PushedInput, GivesTheConvertToolsTraceForEveryMethodAndMode)
{
    TemporaryDirectory dir;
    const std::vector<short> samples = MelodySamples();
    const std::filesystem::path wav = dir.Path() / "melody.wav";
    ASSERT_TRUE(WriteSoundFile(wav, std::span<const short>(samples), 44100));

    const std::vector<std::vector<std::string>> cases = {{"--method", "0"},
                                                         {"--method", "1"},
                                                         {"--method", "2"},
                                                         {"--method", "0", "--noise-robust"},
                                                         {"--method", "1", "--noise-robust"},
                                                         {"--method", "2", "--noise-robust"}};
    for (const auto& args : cases) {
        std::string command = std::string(ORC_CONVERT_PATH) + " --quiet --trace - " + wav.string();
        for (const std::string& a : args)
            command += " " + a;
        // Only standard output is taken, so messages on standard error cannot get into the
        // compared trace.
        const std::string expected = CommandOutput(command);

        // A new sink and engine for each case, so no history carries over, and the settings are
        // applied before the first push.
        TraceSink sink;
        auto input = PushedInput::Create(&sink);
        ASSERT_TRUE(input);
        ApplyToolSettings(args, input->Engine());
        PushUneven(*input, std::span<const short>(samples));

        // What follows the file name, such as " --method 1 --noise-robust"; 4 is the length of
        // ".wav".
        const std::string label = command.substr(command.rfind(".wav") + 4);
        // Two traces that are equal because nothing happened must not pass, hence this check and
        // the next.
        EXPECT_GT(sink.blocks, 100) << label;
        EXPECT_NE(expected.find(",1,6"), std::string::npos) << label << ": no attack of a note";
        EXPECT_EQ(sink.trace, expected) << label;
        EXPECT_EQ(sink.errors, 0) << label;
    }
}

TEST(PushedInput, ReportsWhereInThePushTheBlockCompleted)
{
    // CompletedAt is asked within the callback, while the block in question is being reported. The
    // sink must exist before Create, so its pointer to the input is set afterwards.
    struct Sink : ConverterSink
    {
        PushedInput* input = nullptr;
        std::vector<unsigned> at;
        void OnNote(const NoteEvent&) override { at.push_back(input->CompletedAt()); }
        void OnConverterStopped() override {}
        void OnNoisePrintCaptured(const double*, const double*) override {}
        void OnConverterError(int) override {}
    } sink;
    auto input = PushedInput::Create(&sink);
    ASSERT_TRUE(input);
    sink.input = input.get();
    const std::vector<float> zeros(5000, 0.0f);
    input->Push(zeros.data(), 1000); // 1000 held
    input->Push(zeros.data(), 5000); // blocks end at 1047 and 3095; 1904 held
    input->Push(zeros.data(), 144);  // completes at 143
    // Indexes count from 0 within the current push: 2048 - 1000 - 1 = 1047, then 1047 + 2048 =
    // 3095, and 2048 - 1904 - 1 = 143. The pushes add up to 6144, exactly three blocks, so nothing
    // is pending.
    EXPECT_EQ(sink.at, (std::vector<unsigned>{1047, 3095, 143}));
    EXPECT_EQ(input->Pending(), 0u);
}

TEST(PushedInput, FloatSamplesRoundAsTheLiveInputDoes)
{
    // Scaled by 32768, rounded to nearest (1.6 gives 2, not 1) and clipped: 1.0 would be 32768,
    // one too many for a short. NaN becomes 0.
    const struct
    {
        float value;
        short sample;
    } cases[] = {{0.0f, 0},          {0.5f, 16384},     {-1.0f, -32768},
                 {1.0f, 32767},      {2.0f, 32767},     {-3.0f, -32768},
                 {0.25f / 32768, 0}, {1.6f / 32768, 2}, {std::nanf(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PushedInput::ToSample(c.value), c.sample) << c.value;
}

TEST(PushedInput, AllocatesNothingOverALongRun)
{
    // Only adds to a number, because a sink that builds text, as TraceSink does, would allocate
    // while counting is on.
    struct Counter : ConverterSink
    {
        long notes = 0;
        void OnNote(const NoteEvent& e) override { notes += e.note != 0; }
        void OnConverterStopped() override {}
        void OnNoisePrintCaptured(const double*, const double*) override {}
        void OnConverterError(int) override {}
    };
    // The counter itself sees an allocation.
    counting = true;
    auto probe = std::make_unique<int>(1);
    counting = false;
    ASSERT_EQ(allocations.exchange(0), 1);

    const std::vector<float> melody = RenderMelody(TestMelody(), 44100);
    for (int method = 0; method <= 2; ++method) {
        Counter sink;
        auto input = PushedInput::Create(&sink);
        ASSERT_TRUE(input);
        std::vector<std::string> args = {"--method", std::to_string(method)};
        if (method == 1)
            args.push_back("--noise-robust");
        ApplyToolSettings(args, input->Engine());
        // One pass to settle, then about five minutes of sound counted.
        PushUneven(*input, std::span<const float>(melody));
        // Starts from zero after the settling pass; counting goes off again before the checks,
        // which may allocate themselves.
        allocations = 0;
        counting = true;
        for (int pass = 0; pass < 50; ++pass)
            PushUneven(*input, std::span<const float>(melody));
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "method " << method;
        // Shows that the engine was finding notes during the run, not idling without allocations.
        EXPECT_GT(sink.notes, 1000) << "method " << method;
    }
}

} // namespace
} // namespace cantalo::test
