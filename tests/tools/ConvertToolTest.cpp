// orcantalo-convert as a user runs it: options, the trace it writes, and its failures.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tools/ConvertOptions.h"

using namespace cantalo::convert;
namespace fs = std::filesystem;

namespace {

struct Result
{
    // -1 when the tool did not end by exiting, as after a signal.
    int exitCode;
    std::string output; // standard output and standard error together
};

// Runs the tool through the shell, which splits the arguments, so one string can hold several
// options. The loop reads until the tool closes its output; pclose then waits for it and gives its
// status.
Result RunTool(const std::string& arguments)
{
    // popen catches standard output only; the redirection brings in the error messages that the
    // failure tests look for.
    const std::string command = std::string(ORC_CONVERT_PATH) + " " + arguments + " 2>&1";
    Result r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        r.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so it has to be unpacked before a test
    // compares it.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A closing newline adds no empty line: "a\nb\n" gives two. The line counts in the tests rely on
// this.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        lines.push_back(line);
    return lines;
}

class ConvertTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("orc-convert-test-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A WAV of `blocks` blocks and `extra` samples: silence, then a harmonic A4.
    fs::path Wav(int blocks, int extra, int rate = 44100, int channels = 1)
    {
        // Named by the rate alone, so a second call with the same rate in one test replaces the
        // first file.
        const fs::path path = dir_ / ("in" + std::to_string(rate) + ".wav");
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        // The length is counted at 44100 Hz and scaled to the rate, which keeps the duration: 30
        // blocks are 61440 samples, or 66873 frames at 48000 Hz. Multiplying before dividing keeps
        // the precision.
        const long frames = (static_cast<long>(blocks) * 2048 + extra) * rate / 44100;
        std::vector<short> samples(frames * channels);
        for (long n = 0; n < frames; ++n) {
            double x = 0.0;
            // A quarter of a second is 11025 samples at 44100 Hz, more than five blocks, so the
            // first block of a trace is wholly silent. The four partials add up to at most 0.4 *
            // (1 + 1/2 + 1/3 + 1/4), about 0.83, which cannot overflow a 16-bit sample.
            if (n > rate / 4)
                for (int h = 1; h <= 4; ++h)
                    x += 0.4 / h * std::sin(2.0 * M_PI * 440.0 * h * n / rate);
            for (int c = 0; c < channels; ++c)
                samples[n * channels + c] = static_cast<short>(std::lround(x * 32767.0));
        }
        sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(f);
        return path;
    }

    fs::path dir_;
};

} // namespace

TEST(ConvertOptions, DefaultsAreThePanelsAndErrorsSayWhatIsWrong)
{
    std::string error;
    auto o = ParseConvertOptions({"in.wav", "--trace", "-"}, error);
    ASSERT_TRUE(o);
    // The three defaults come to about -11.9, -91.2 and -150.6, so the lowest level is the one
    // furthest from 212.
    EXPECT_DOUBLE_EQ(o->maxLevel, (218 - 212) * -1.981981981981982);
    EXPECT_DOUBLE_EQ(o->onsetLevel, (258 - 212) * -1.981981981981982);
    EXPECT_DOUBLE_EQ(o->minLevel, (288 - 212) * -1.981981981981982);
    EXPECT_EQ(o->lowNote, 36);
    EXPECT_EQ(o->highNote, 108);
    EXPECT_EQ(o->bendRange, 12);
    EXPECT_EQ(o->onsetControl, 13);

    // Mixes both spellings, "--name=value" and "--name value", and puts the input file between
    // options. The levels go from lowest to highest.
    o = ParseConvertOptions({"--levels=-100,-50,-10", "in.wav", "--notes", "40,60", "--trace",
                             "t.csv", "--bend-range", "2", "--onset=20"},
                            error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->minLevel, -100);
    EXPECT_EQ(o->maxLevel, -10);
    EXPECT_EQ(o->highNote, 60);
    EXPECT_EQ(o->bendRange, 2);
    EXPECT_EQ(o->onsetControl, 20);
    EXPECT_EQ(o->tracePath, "t.csv");

    // The second field is a fragment that the error must contain, not the whole message.
    struct Bad
    {
        std::vector<std::string> args;
        std::string says;
    };
    const Bad bad[] = {
        {{"in.wav", "--trace", "-", "--frobnicate"}, "unknown option --frobnicate"},
        {{"in.wav", "--trace", "-", "--notes", "40"}, "--notes"},
        {{"in.wav", "--trace", "-", "--levels", "1,2,x"}, "--levels"},
        {{"in.wav", "--trace", "-", "--onset", "3.5"}, "--onset"},
        {{"in.wav", "--trace"}, "needs a value"},
        {{"--trace", "-"}, "no input file"},
        {{"in.wav"}, "nothing to write"},
        {{"a.wav", "b.wav", "--trace", "-"}, "more than one input"},
    };
    for (const Bad& b : bad) {
        // Cleared for each case, so a message left by the one before cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(ParseConvertOptions(b.args, error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST_F(ConvertTool, TraceHasOneLinePerWholeBlock)
{
    const fs::path wav = Wav(40, 1000); // the 1000-sample tail is dropped
    const fs::path trace = dir_ / "trace.csv";
    const Result r = RunTool(wav.string() + " --trace " + trace.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = Lines(ReadAll(trace));
    // The heading and 40 blocks: 40 * 2048 + 1000 is 82920 samples, and the last 1000 fill no
    // block.
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "block,kind,note,volume,bendLsb,bendMsb,brightness,frequency,level");
    // Silence has no finite level in decibels, hence -inf.
    EXPECT_EQ(lines[1], "0,0,0,0,128,64,64,0.000000,-inf");
    // rfind from position 0 can match only at the start of the line. Blocks count from 0, so the
    // last is 39, and 69 is the note number of A4.
    EXPECT_EQ(lines[40].rfind("39,0,69,", 0), 0u) << lines[40];

    // To standard output, the same text.
    const Result out = RunTool(wav.string() + " --trace -");
    ASSERT_EQ(out.exitCode, 0);
    // The output holds standard error too, so this also shows that the tool prints nothing besides
    // the trace.
    EXPECT_EQ(out.output, ReadAll(trace));
}

TEST_F(ConvertTool, OtherRatesAndChannelsAreConverted)
{
    const fs::path wav = Wav(30, 0, 48000, 2);
    const Result r = RunTool(wav.string() + " --trace -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = Lines(r.output);
    // The heading is among these 30 lines, so 29 blocks are enough after the rate conversion.
    ASSERT_GE(lines.size(), 30u);
    EXPECT_NE(lines.back().find(",69,"), std::string::npos) << lines.back();
}

TEST_F(ConvertTool, FailuresSayWhyAndWriteNothing)
{
    const fs::path trace = dir_ / "out.csv";
    const fs::path text = dir_ / "notes.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // tool runs.
    std::ofstream(text) << "not audio\n";
    const fs::path wav = Wav(10, 0);
    struct Case
    {
        std::string arguments;
        std::string says;
    };
    const Case cases[] = {
        {(dir_ / "missing.wav").string(), "missing.wav"},
        {text.string(), "notes.txt"},
        {wav.string() + " --notes 36,40", "PGM_ERR: Cannot set note range: Invalid parameter"},
        {wav.string() + " --bend-range 0", "PGM_ERR: Cannot set pitchbend: Invalid parameter"},
        {wav.string() + " --onset 27", "PGM_ERR: Cannot set onset control: Invalid parameter"},
        {wav.string() + " --levels -10,-20,-5", "ERROR: "},
        {wav.string() + " --bogus", "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        // Every case names the same trace file, and the check below that it does not exist runs
        // after each one, so a file written by any case shows at once.
        const Result r = RunTool(c.arguments + " --trace " + trace.string());
        EXPECT_NE(r.exitCode, 0) << c.arguments;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << ": " << r.output;
        // Exactly one line: the reason alone, with no help text or second message after it.
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        EXPECT_FALSE(fs::exists(trace)) << c.arguments;
    }
}

TEST_F(ConvertTool, HelpExplainsEveryOption)
{
    // Needs neither an input file nor something to write, although a conversion without them is
    // refused.
    const Result r = RunTool("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--trace", "--levels", "--notes", "--bend-range", "--onset"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}
