// orcantalo-convert as a user runs it: options, the trace it writes, and its failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/Preset.h"
#include "cli/ConvertOptions.h"
#include "tests/support/SoundFile.h"

using namespace cantalo::convert;
using cantalo::test::WriteSoundFile;
namespace fs = std::filesystem;

namespace {

// Outcome of one finished command. An exitCode of -1 means the command did not exit by itself, for
// instance because a signal ended it, so a test that expects 0 or 1 fails then as well.
struct Result
{
    int exitCode;
    std::string output; // standard output and standard error together
};

// Runs the command through the shell, so redirections, `cd`, `ulimit` and `&&` work in it. popen
// connects standard output alone; a caller that wants the error messages in the result adds 2>&1
// itself. The call returns once the command has closed its output and ended.
Result RunCommand(const std::string& command)
{
    Result r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    // The pipe is read to its end before pclose. With the order reversed, a command that prints
    // more than the pipe holds would block on its write while the test waits for it to end.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        r.output.append(buffer, n);
    // pclose returns a wait status, not an exit code: the code has to be taken out with
    // WEXITSTATUS, which has a meaning only when WIFEXITED is true.
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Joins the arguments into a shell command line without quoting them. The shell splits them at
// blanks, so a path passed here must hold no blank or other character with a meaning to the shell.
Result RunTool(const std::string& arguments)
{
    return RunCommand(std::string(ORC_CONVERT_PATH) + " " + arguments + " 2>&1");
}

// Returns the whole content of a file. A file that cannot be opened gives an empty string, the
// same as an empty file, so tests that must tell the two apart ask fs::exists.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits text at line feeds. A final line feed adds no empty line: "a\nb\n" and "a\nb" both give
// two lines and empty text gives none, which is why the tests can compare the size with a count of
// messages or blocks.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);)
        lines.push_back(line);
    return lines;
}

// Gives each test an empty folder of its own and the means to fill it with sound and to list it.
// Whatever a run leaves in the folder goes away with it in TearDown, also after a failed
// assertion.
class ConvertTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time apart. Tests in one
        // process get the same name one after the other, which works because TearDown removes the
        // folder in between.
        dir_ = fs::temp_directory_path() / ("orc-convert-test-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A WAV of `blocks` blocks and `extra` samples: silence, then a harmonic A4.
    fs::path Wav(int blocks, int extra, int rate = 44100, int channels = 1)
    {
        // The name depends on the rate alone, so a second call with the same rate overwrites the
        // first file. A test that needs two such files renames the first before it calls again.
        const fs::path path = dir_ / ("in" + std::to_string(rate) + ".wav");
        // Blocks are counted at 44100 Hz and scaled to the file's rate, so the duration stays the
        // same. 30 blocks are 61440 samples at 44100 Hz and become 66873 frames at 48000 Hz, the
        // fraction being cut off.
        const long frames = (static_cast<long>(blocks) * 2048 + extra) * rate / 44100;
        std::vector<short> samples(frames * channels);
        for (long n = 0; n < frames; ++n) {
            double x = 0.0;
            // The first quarter second stays zero: 11025 samples at 44100 Hz, a little over five
            // blocks. A file of 1000 samples is therefore wholly silent. The four harmonics add up
            // to at most 0.4 * (1 + 1/2 + 1/3 + 1/4) = 0.83, which keeps the result within a
            // short.
            if (n > rate / 4)
                for (int h = 1; h <= 4; ++h)
                    x += 0.4 / h * std::sin(2.0 * M_PI * 440.0 * h * n / rate);
            // Channels are interleaved, and the same value goes to each of them.
            for (int c = 0; c < channels; ++c)
                samples[n * channels + c] = static_cast<short>(std::lround(x * 32767.0));
        }
        // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not
        // compile in a function that returns a path.
        EXPECT_TRUE(WriteSoundFile(path, samples, rate, channels)) << path;
        return path;
    }

    // The names in the test's folder, sorted: what a run left behind.
    std::vector<std::string> Entries() const
    {
        // The order in which a directory is iterated is unspecified; sorting makes two lists
        // comparable with ==. Tests take the list before and after a run, so a forgotten temporary
        // file shows up as an extra name. Changed content does not show here and needs ReadAll.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

} // namespace

// Calls the parser directly, without starting the tool. It covers accepted command lines first,
// with the converted values, and then a table of refused ones with a piece of the message expected
// for each.
TEST(ConvertOptions, OptionsAreTakenAndErrorsSayWhatIsWrong)
{
    std::string error;
    auto o = ParseConvertOptions({"in.wav", "--trace", "-"}, error);
    ASSERT_TRUE(o);
    // With nothing but the trace asked for, none of these settings may test as true; a value
    // filled in by the parser would show up here.
    EXPECT_FALSE(o->minLevel || o->lowNote || o->bendRange || o->onsetControl || o->program);

    // Mixes the two spellings, "--option=value" and "--option value", and puts the input between
    // options. The value of --levels begins with a dash, which must not make it an option of its
    // own.
    o = ParseConvertOptions({"--levels=-100,-50,-10", "in.wav", "--notes", "40,60", "-o", "out.mid",
                             "--bend-range", "2", "--onset=20", "--channel", "16",
                             "--no-pitch-bend", "--volume-mode", "channel", "--method", "2",
                             "--beta", "0.001"},
                            error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->minLevel, -100);
    EXPECT_EQ(o->maxLevel, -10);
    EXPECT_EQ(o->highNote, 60);
    EXPECT_EQ(o->bendRange, 2);
    EXPECT_EQ(o->onsetControl, 20);
    EXPECT_EQ(o->outputPath, "out.mid");
    // The user counts channels from 1 to 16, while the parsed value counts from 0, so 16 becomes
    // 15. That is also why the table below refuses channel 0.
    EXPECT_EQ(o->channel, 15);
    EXPECT_EQ(o->pitchBendEffect, false);
    // The word "channel" is turned into the number 1 by the parser.
    EXPECT_EQ(o->volumeChangeMode, 1);
    EXPECT_EQ(o->method, 2);
    EXPECT_EQ(o->beta, 0.001);
    EXPECT_FALSE(o->noiseRobust);
    o = ParseConvertOptions({"in.wav", "-o", "x.mid", "--noise-robust"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->noiseRobust);

    // The limits themselves are allowed.
    o = ParseConvertOptions({"in.wav", "-o", "x.mid", "--notes", "21,31", "--bend-range", "36",
                             "--onset", "0", "--levels", "-20,-20,0", "--method", "2", "--beta",
                             "0.0025"},
                            error);
    // The values sit on the edges: 21 is the lowest note and 31 is exactly 10 above it, the
    // smallest range allowed, while -20,-20,0 has equal minimum and onset levels and the highest
    // maximum.
    ASSERT_TRUE(o) << error;

    // The score alone is enough to write, with its tempo and grid.
    o = ParseConvertOptions({"in.wav", "--score", "s.mid", "--tempo", "92.5", "--quantize=1/16"},
                            error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scorePath, "s.mid");
    EXPECT_EQ(o->tempo, 92.5);
    // A sixteenth is a quarter of a quarter note, so 120 ticks mean a grid of 480 ticks to the
    // quarter note.
    EXPECT_EQ(o->gridTicks, 120);

    // After -- every argument is a file name, however it begins.
    o = ParseConvertOptions({"--trace", "-", "--", "-x.wav"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->input, "-x.wav");
    EXPECT_EQ(o->tracePath, "-");

    // One refused command line and a fragment that its message has to contain. The fragment may
    // stand anywhere in the message, so the rest of the wording can change without touching the
    // table.
    struct Bad
    {
        std::vector<std::string> args;
        std::string says;
    };
    // Rows that test a single option also carry an input and an output, so that the complaint is
    // about that option and not about a missing file. The note pairs probe separate rules: 20 is
    // below the range, 109 above it, and 36,45 lies within it but is only 9 apart.
    const Bad bad[] = {
        {{"in.wav", "--trace", "-", "--frobnicate"}, "unknown option --frobnicate"},
        {{"in.wav", "--trace", "-", "--notes", "40"}, "--notes"},
        {{"in.wav", "--trace", "-", "--levels", "1,2,x"}, "--levels"},
        {{"in.wav", "--trace", "-", "--onset", "3.5"}, "--onset"},
        {{"in.wav", "--trace"}, "needs a value"},
        {{"--trace", "-"}, "no input file"},
        {{"in.wav"}, "nothing to write"},
        {{"in.wav", "-o", "x.mid", "--channel", "0"}, "--channel"},
        {{"in.wav", "-o", "x.mid", "--program", "128"}, "--program"},
        {{"in.wav", "-o", "x.mid", "--octave", "6"}, "--octave"},
        {{"in.wav", "-o", "x.mid", "--volume-mode", "loud"}, "--volume-mode"},
        {{"in.wav", "-o", "x.mid", "--device", "-2"}, "--device"},
        {{"in.wav", "-o", "-"}, "--output: \"-\" (a file name: the MIDI file cannot go to"},
        {{"in.wav", "-o", "x.mid", "--beta", "0.001"}, "--method 2 only"},
        {{"in.wav", "--score", "-"}, "--score: \"-\" (a file name: the score cannot go to"},
        {{"in.wav", "--score", "s.mid", "--tempo", "500"},
         "--tempo: \"500\" (quarter notes a minute, 20..400)"},
        {{"in.wav", "--score", "s.mid", "--quantize", "1/5"}, "--quantize: \"1/5\" (a note value"},
        {{"in.wav", "-o", "x.mid", "--tempo", "100"}, "--tempo sets up the score: give --score"},
        {{"in.wav", "-o", "x.mid", "--quantize", "1/8"}, "--quantize sets up the score"},
        {{"a.wav", "b.wav", "--trace", "-"}, "more than one input"},
        {{"--trace", "-", "--", "a.wav", "b.wav"}, "more than one input"},
        {{"--trace", "-", "--"}, "no input file"},
        // Values the engine would refuse, with the range the option allows.
        {{"in.wav", "-o", "x.mid", "--notes", "20,60"},
         "--notes: \"20,60\" (two MIDI note numbers"},
        {{"in.wav", "-o", "x.mid", "--notes", "60,109"}, "21..108, HIGH >= LOW + 10"},
        {{"in.wav", "-o", "x.mid", "--notes", "36,45"}, "21..108, HIGH >= LOW + 10"},
        {{"in.wav", "-o", "x.mid", "--bend-range", "0"},
         "--bend-range: \"0\" (a whole number of semitones 1..36)"},
        {{"in.wav", "-o", "x.mid", "--bend-range", "37"}, "1..36"},
        {{"in.wav", "-o", "x.mid", "--onset", "-1"}, "--onset: \"-1\" (a whole number 0..26)"},
        {{"in.wav", "-o", "x.mid", "--onset", "27"}, "0..26"},
        {{"in.wav", "-o", "x.mid", "--method", "3"}, "--method: \"3\" (0, 1 or 2)"},
        {{"in.wav", "-o", "x.mid", "--method", "2", "--beta", "0.003"},
         "--beta: \"0.003\" (a number 0..0.0025)"},
        {{"in.wav", "-o", "x.mid", "--method", "2", "--beta", "-0.0001"}, "0..0.0025"},
        {{"in.wav", "-o", "x.mid", "--levels", "-10,-20,-5"},
         "--levels: \"-10,-20,-5\" (three numbers MIN,ONSET,MAX, MIN <= ONSET <= MAX <= 0)"},
        {{"in.wav", "-o", "x.mid", "--levels", "-30,-20,1"}, "MIN <= ONSET <= MAX <= 0"},
    };
    for (const Bad& b : bad) {
        // Without this, the message of the previous row would remain and could satisfy the search
        // when the parser reports nothing.
        error.clear();
        EXPECT_FALSE(ParseConvertOptions(b.args, error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

// Fixes the trace format: a header, then one line for each complete block of 2048 samples. 40 *
// 2048 + 1000 = 82920 samples give 40 blocks, hence 41 lines.
TEST_F(ConvertTool, TraceHasOneLinePerWholeBlock)
{
    const fs::path wav = Wav(40, 1000); // the 1000-sample tail is dropped
    const fs::path trace = dir_ / "trace.csv";
    const Result r = RunTool(wav.string() + " --trace " + trace.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = Lines(ReadAll(trace));
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[0], "block,kind,note,volume,bendLsb,bendMsb,brightness,frequency,level");
    // The first block is pure silence, so its level is minus infinity and is written as "-inf".
    // Anything that reads the trace has to accept that besides ordinary numbers.
    EXPECT_EQ(lines[1], "0,0,0,0,128,64,64,0.000000,-inf");
    EXPECT_EQ(lines[40].rfind("39,0,69,", 0), 0u) << lines[40];

    // To standard output, the same text.
    const Result out = RunTool(wav.string() + " --trace -");
    ASSERT_EQ(out.exitCode, 0);
    // Standard error is part of the output here, so equality also shows that the run printed no
    // message beside the trace.
    EXPECT_EQ(out.output, ReadAll(trace));
}

TEST_F(ConvertTool, AnInputNamedLikeAnOptionFollowsDoubleDash)
{
    fs::rename(Wav(10, 0), dir_ / "-x.wav");
    // The folder has to be the current one: a full path would begin with a slash and not with a
    // dash. The tool's own path must therefore be valid from another folder. The ten blocks and
    // the header give the 11 lines checked below.
    const Result r =
        RunCommand("cd " + dir_.string() + " && " + ORC_CONVERT_PATH + " --trace - -- -x.wav 2>&1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Lines(r.output).size(), 11u) << r.output;
}

// Incomplete sound is not an error: the tool exits with 0, writes both outputs and prints a single
// notice. Three inputs cover a file shorter than a block, a WAV cut after its header was written,
// and a FLAC cut at an unknown sample.
TEST_F(ConvertTool, ShortAndCutFilesAreConvertedAsFarAsTheyGoWithANotice)
{
    const fs::path mid = dir_ / "out.mid";
    const fs::path trace = dir_ / "trace.csv";

    // 1000 samples: less than a block.
    const fs::path tiny = dir_ / "tiny.wav";
    // Renaming takes the file out of the way of the next Wav call, which writes to the same name.
    fs::rename(Wav(0, 1000), tiny);
    // 40 blocks in the header, 20000 samples (9 whole blocks) left in the file.
    const fs::path cut = dir_ / "cut.wav";
    fs::rename(Wav(40, 0), cut);
    // 44 bytes of header and 20000 mono samples of 2 bytes. 20000 / 2048 is 9.77, so 9 blocks and
    // the header make 10 trace lines; 20000 / 44100 is the 0.45 s of the notice, against 81920 /
    // 44100 = 1.86 s in the header.
    fs::resize_file(cut, 44 + 20000 * 2);
    // A FLAC file's header tells its length as well; 40 blocks, cut after half of its bytes.
    const fs::path flac = dir_ / "cut.flac";
    {
        std::vector<short> samples(40 * 2048);
        // A rapidly changing value from 0 to 199 is added to the sine, so the encoder has more
        // than a smooth curve to store. The peak stays near 8200, well within a short.
        for (std::size_t n = 0; n < samples.size(); ++n)
            samples[n] = static_cast<short>(8000.0 * std::sin(2.0 * M_PI * 440.0 * n / 44100.0) +
                                            static_cast<double>(n * 7919 % 200));
        ASSERT_TRUE(WriteSoundFile(flac, samples, 44100, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
        fs::resize_file(flac, fs::file_size(flac) / 2);
    }

    // One input with the start of its notice. traceLines is the exact number of lines including
    // the header; 0 means that it cannot be told beforehand, as for the FLAC, where half of the
    // compressed bytes is no fixed number of samples. More than the header alone is asked for
    // then.
    struct Case
    {
        fs::path input;
        std::string says;
        std::size_t traceLines;
    };
    const Case cases[] = {
        {tiny,
         "is shorter than one block (2048 samples at 44100 Hz, 0.05 s): there is no sound to "
         "convert, so the outputs hold no notes",
         1},
        {cut,
         "is cut short: its header promises 1.86 s of sound, but the file holds only 0.45 s; "
         "what is there was converted",
         10},
        {flac, "is cut short: its header promises 1.86 s of sound, but only ", 0},
    };
    for (const Case& c : cases) {
        // Outputs of the previous case are removed first, since they would otherwise pass for the
        // result of a run that wrote nothing.
        fs::remove(mid);
        fs::remove(trace);
        const Result r =
            RunTool(c.input.string() + " -o " + mid.string() + " --trace " + trace.string());
        EXPECT_EQ(r.exitCode, 0) << c.input << ": " << r.output;
        EXPECT_EQ(r.output.rfind("NOTICE: " + c.input.string() + " " + c.says, 0), 0u) << r.output;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        // "MThd" is the tag that opens a standard MIDI file.
        EXPECT_EQ(ReadAll(mid).substr(0, 4), "MThd") << c.input;
        const std::size_t lines = Lines(ReadAll(trace)).size();
        if (c.traceLines > 0)
            EXPECT_EQ(lines, c.traceLines) << c.input;
        else
            EXPECT_GT(lines, 1u) << c.input;
    }
}

// A 48000 Hz stereo file has to arrive at the same note, so the pitch must be worked out from the
// file's rate and not from a fixed one.
TEST_F(ConvertTool, OtherRatesAndChannelsAreConverted)
{
    const fs::path wav = Wav(30, 0, 48000, 2);
    const Result r = RunTool(wav.string() + " --trace -");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = Lines(r.output);
    // One block of tolerance: the 66873 frames written correspond to 61439.6 samples at 44100 Hz,
    // just under 30 whole blocks, so 29 lines and the header are accepted.
    ASSERT_GE(lines.size(), 30u);
    EXPECT_NE(lines.back().find(",69,"), std::string::npos) << lines.back();
}

TEST_F(ConvertTool, FailuresSayWhyAndWriteNothing)
{
    const fs::path trace = dir_ / "out.csv";
    const fs::path text = dir_ / "notes.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the tool starts. Other tests create their files in the same way.
    std::ofstream(text) << "not audio\n";
    const fs::path wav = Wav(10, 0);
    struct Case
    {
        std::string arguments;
        std::string says;
    };
    // The first two rows fail on the input and the others on an option. The trace option is added
    // in the loop, which gives a run something to write, so that this is not what it complains
    // about.
    const Case cases[] = {
        {(dir_ / "missing.wav").string(), "missing.wav"},
        {text.string(), "notes.txt"},
        {wav.string() + " --notes 36,40", "ERROR: invalid value for --notes"},
        {wav.string() + " --bend-range 0", "ERROR: invalid value for --bend-range"},
        {wav.string() + " --onset 27", "ERROR: invalid value for --onset"},
        {wav.string() + " --method 3", "ERROR: invalid value for --method"},
        {wav.string() + " --method 2 --beta 0.003", "ERROR: invalid value for --beta"},
        {wav.string() + " --levels -10,-20,-5", "ERROR: invalid value for --levels"},
        {wav.string() + " --bogus", "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        const Result r = RunTool(c.arguments + " --trace " + trace.string());
        EXPECT_NE(r.exitCode, 0) << c.arguments;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.arguments << ": " << r.output;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        // The trace file must not appear at all, not even empty. No row creates it, so one check
        // serves each row without any cleaning up.
        EXPECT_FALSE(fs::exists(trace)) << c.arguments;
    }
}

TEST_F(ConvertTool, HelpExplainsEveryOption)
{
    const Result r = RunTool("--help");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option :
         {"--trace", "--levels", "--notes", "--bend-range", "--onset", "--noise-robust"})
        EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

namespace {

// What mido reads from a MIDI file, as summarize_midi.py prints it.
std::vector<std::string> MidiSummary(const fs::path& file)
{
    // Standard error is not joined in, so the lines returned hold the script's summary alone. The
    // file is read by mido rather than by the project's own code, which makes this an independent
    // check of the format.
    const Result r =
        RunCommand(std::string(ORC_PYTHON3) + " " + ORC_SUMMARIZE_MIDI + " " + file.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return Lines(r.output);
}

// Tells whether some line begins with the prefix. A trailing blank in the prefix ends a number:
// "controls 11 " does not match a controller 110, whereas "controls 7 1" also accepts larger
// counts that begin with 1.
bool Has(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const auto& line : lines)
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

} // namespace

// Compares the MIDI file with what is known of the sound: the note, when it starts, how long the
// file lasts and which controllers carry the volume. A second run then switches bending and volume
// off and overwrites the same file.
TEST_F(ConvertTool, MidiFileHoldsWhatTheOutputPlayed)
{
    const fs::path wav = Wav(40, 0);
    const fs::path mid = dir_ / "out.mid";
    const Result r = RunTool(wav.string() + " -o " + mid.string() + " --program 73");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto summary = MidiSummary(mid);
    EXPECT_TRUE(Has(summary, "tracks 2"));
    EXPECT_TRUE(Has(summary, "ticks_per_beat 11025"));
    EXPECT_TRUE(Has(summary, "program 73"));
    // The tone starts a quarter second in; the engine hears it within a few blocks.
    bool note = false;
    for (const auto& line : summary) {
        if (line.rfind("note 69 ", 0) == 0) {
            // "note 69 " is 8 characters long, so the start time in seconds follows at position 8;
            // stod stops at whatever comes after the number.
            const double at = std::stod(line.substr(8));
            // The tone starts at 0.25 s and a block lasts 0.046 s, so the upper bound leaves the
            // engine about seven blocks. The loop visits each line for note 69, so a second, later
            // start of the note would fail here too.
            EXPECT_GT(at, 0.2);
            EXPECT_LT(at, 0.6);
            note = true;
        }
    }
    EXPECT_TRUE(note) << r.output;
    EXPECT_TRUE(Has(summary, "controls 11 ")); // volume as Expression
    // The pitch bend effect is on unless switched off, so a normal run must contain bend messages.
    EXPECT_FALSE(Has(summary, "bends 0"));
    // 40 blocks of 2048 samples: the file lasts as long as the sound, give or take a block.
    for (const auto& line : summary) {
        if (line.rfind("length ", 0) == 0) {
            EXPECT_NEAR(std::stod(line.substr(7)), 40 * 2048 / 44100.0, 0.1);
        }
    }

    // Without the pitch bend effect every sounding frame sends the centre; channel volume is
    // controller 7.
    const Result centre = RunTool(wav.string() + " -o " + mid.string() +
                                  " --no-pitch-bend --volume-mode channel --no-volume");
    ASSERT_EQ(centre.exitCode, 0) << centre.output;
    const auto plain = MidiSummary(mid);
    EXPECT_TRUE(Has(plain, "controls 7 1")); // only the set-up: volume 127
    EXPECT_FALSE(Has(plain, "controls 11 "));
}

// Runs the same sound with a good preset, one with a bad field, one with contradictory levers and
// one of the wrong size. Bad values cost a message but still give a file; a wrong size stops the
// run with no output.
TEST_F(ConvertTool, PresetSettingsAreUsedAndBadPresetsRefused)
{
    const fs::path wav = Wav(30, 0);
    const fs::path mid = dir_ / "preset.mid";
    cantalo::Preset preset;
    // Program and octave are easily seen in the MIDI file, so they serve as the mark that a preset
    // was applied: one octave lifts note 69 to 81.
    preset.program = 41;
    preset.octave = 1;
    ASSERT_TRUE(cantalo::WritePresetFile(dir_ / "violin.set", preset, nullptr));
    Result r = RunTool(wav.string() + " -o " + mid.string() + " --preset " +
                       (dir_ / "violin.set").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto summary = MidiSummary(mid);
    EXPECT_TRUE(Has(summary, "program 41"));
    EXPECT_TRUE(Has(summary, "note 81 ")) << "an octave up";

    // A field out of range: one message, the rest of the preset still applies.
    auto bytes = cantalo::EncodePreset(preset);
    // The test does not know where the channel is stored. It encodes a second preset that differs
    // in the channel alone and overwrites the bytes that changed. This relies on both encodings
    // having the same length and on the default channel not being 5.
    std::vector<std::uint8_t> badChannel = bytes;
    {
        cantalo::Preset probe = preset;
        probe.channel = 5;
        const auto changed = cantalo::EncodePreset(probe);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (changed[i] != bytes[i])
                badChannel[i] = 16; // the channel field, now out of range
    }
    std::ofstream(dir_ / "bad.set", std::ios::binary)
        .write(reinterpret_cast<const char*>(badChannel.data()),
               static_cast<std::streamsize>(badChannel.size()));
    r = RunTool(wav.string() + " -o " + mid.string() + " --preset " + (dir_ / "bad.set").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The comparison is exact, so a second message for the same preset would fail, although the
    // run still exits with 0.
    EXPECT_EQ(r.output, "ERROR: Invalid preset content\n");
    EXPECT_TRUE(Has(MidiSummary(mid), "program 41"));

    // Levers whose relation breaks: the file and the levers are named, the panel's positions
    // stay for them and the rest of the preset applies.
    cantalo::Preset crossed = preset;
    // The positions count white keys. Four white keys apart is at most 7 semitones, fewer than the
    // 10 that --notes asks for between its ends.
    crossed.lowNotePosition = 40;
    crossed.highNotePosition = 44;
    ASSERT_TRUE(cantalo::WritePresetFile(dir_ / "crossed.set", crossed, nullptr));
    r = RunTool(wav.string() + " -o " + mid.string() + " --preset " +
                (dir_ / "crossed.set").string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ERROR: Invalid preset content in " + (dir_ / "crossed.set").string()),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("lowest note lever (white key 40)"), std::string::npos) << r.output;
    summary = MidiSummary(mid);
    EXPECT_TRUE(Has(summary, "program 41"));
    EXPECT_TRUE(Has(summary, "note 81 ")) << "the default note range takes A5";

    // A preset of the wrong size is refused and nothing is written.
    fs::remove(mid);
    // `bytes` still holds the valid encoding, as the damage was done to a copy. The missing last
    // byte is therefore the only thing wrong with this preset.
    bytes.pop_back();
    std::ofstream(dir_ / "short.set", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    r = RunTool(wav.string() + " -o " + mid.string() + " --preset " +
                (dir_ / "short.set").string());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("Invalid preset content"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(mid));
}

// A failed run must leave the old file as it was, and a good one must replace it. The second run
// names a folder that does not exist, to see the message for an output that cannot be created.
TEST_F(ConvertTool, AnExistingOutputIsReplacedOnlyByACompleteFile)
{
    const fs::path mid = dir_ / "keep.mid";
    std::ofstream(mid) << "old";
    const Result missing = RunTool((dir_ / "missing.wav").string() + " -o " + mid.string());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_EQ(ReadAll(mid), "old");

    const Result unwritable =
        RunTool(Wav(10, 0).string() + " -o " + (dir_ / "no" / "such" / "x.mid").string());
    EXPECT_NE(unwritable.exitCode, 0);
    EXPECT_NE(unwritable.output.find("Failed to save MIDI file:"), std::string::npos)
        << unwritable.output;

    const Result ok = RunTool(Wav(10, 0).string() + " -o " + mid.string());
    ASSERT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(ReadAll(mid).substr(0, 4), "MThd");
}

// Treats the outputs as one unit: when either of them fails, the file of the other must stay old
// too. The failures are provoked by the file-size limit and by a full device, and the folder has
// to look the same after each of them.
TEST_F(ConvertTool, OutputsAreReplacedOnlyWhenEveryOneIsComplete)
{
    const std::string tool = ORC_CONVERT_PATH;
    const std::string longer = (dir_ / "long.wav").string();
    // The long file is moved aside first, as the next call would overwrite it under the same name.
    fs::rename(Wav(400, 0), longer);
    const std::string in = Wav(40, 0).string();
    const std::string mid = (dir_ / "out.mid").string();
    const std::string trace = (dir_ / "trace.csv").string();
    std::ofstream(mid) << "old";
    std::ofstream(trace) << "old";
    // Taken after the old outputs were written, so the list already holds their names. It can
    // therefore serve for the successful run at the end as well, where files are replaced and none
    // is added.
    const auto before = Entries();

    // The shell's file-size limit is in blocks of 512 bytes: room for the MIDI file of 40 blocks
    // of sound, not for their trace nor for the MIDI file of 400 blocks.
    struct Case
    {
        std::string command;
        std::string says;
    };
    // `ulimit` binds the shell started for that row and its children, not the test itself. In the
    // last row the order of redirections matters: standard error goes to the pipe first, then
    // standard output to /dev/full, where writes fail for lack of space. The other way round, the
    // message would be lost there too.
    const Case cases[] = {
        {"ulimit -f 1; " + tool + " " + in + " -o " + mid + " --trace " + trace + " 2>&1",
         "ERROR: cannot write trace file " + trace + ": the file-size limit"},
        {"ulimit -f 1; " + tool + " " + longer + " -o " + mid + " --trace - 2>&1",
         "ERROR: Failed to save MIDI file: " + mid + ": the file-size limit"},
        {tool + " " + in + " -o " + mid + " --trace - 2>&1 >/dev/full",
         "ERROR: cannot write the trace to standard output"},
    };
    for (const Case& c : cases) {
        const Result r = RunCommand(c.command);
        EXPECT_EQ(r.exitCode, 1) << c.command << ": " << r.output;
        EXPECT_EQ(r.output.rfind(c.says, 0), 0u) << c.command << ": " << r.output;
        EXPECT_EQ(Lines(r.output).size(), 1u) << "no trace on standard output: " << r.output;
        EXPECT_EQ(ReadAll(mid), "old") << c.command;
        // In the first row the MIDI file is small enough to be completed, so the unchanged "old"
        // in both files shows that it was not put in place ahead of the failing trace.
        EXPECT_EQ(ReadAll(trace), "old") << c.command;
        EXPECT_EQ(Entries(), before) << c.command;
    }

    // Both written: both replaced, nothing left beside them.
    const Result ok = RunTool(in + " -o " + mid + " --trace " + trace);
    ASSERT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(ReadAll(mid).substr(0, 4), "MThd");
    EXPECT_EQ(Lines(ReadAll(trace)).size(), 41u);
    EXPECT_EQ(Entries(), before);
}

// Input and output are both bad here, and the message tells which one the tool looked at first. If
// it read the input first, it would complain about notes.txt instead.
TEST_F(ConvertTool, AnOutputThatCannotBeWrittenIsFoundBeforeTheInputIsRead)
{
    const fs::path text = dir_ / "notes.txt"; // not audio: reading it would fail
    std::ofstream(text) << "not audio\n";
    const std::string missing = (dir_ / "no" / "such").string();
    const std::string mid = (dir_ / "out.mid").string();
    const auto before = Entries();
    struct Case
    {
        std::string arguments;
        std::string says;
    };
    // The second row has a usable MIDI path and a trace path that cannot be created, so the
    // unchanged folder also shows that nothing prepared for the MIDI file stays behind.
    const Case cases[] = {
        {" -o " + missing + "/x.mid", "ERROR: Failed to save MIDI file: " + missing +
                                          "/x.mid: All or part of the path is invalid."},
        {" -o " + mid + " --trace " + missing + "/x.csv",
         "ERROR: cannot write trace file " + missing +
             "/x.csv: All or part of the path is invalid."},
    };
    for (const Case& c : cases) {
        const Result r = RunTool(text.string() + c.arguments);
        EXPECT_EQ(r.exitCode, 1) << c.arguments;
        EXPECT_EQ(r.output, c.says + "\n") << c.arguments;
        EXPECT_EQ(Entries(), before) << c.arguments;
    }
}

namespace {

// Starts the tool on standard input from a pipe that stays open, so that it waits for the
// file's first bytes; standard output and error go nowhere.
pid_t StartWaitingTool(const std::vector<std::string>& arguments, int& pipeToTool)
{
    // ends[0] is the end to read from and ends[1] the end to write to. The child keeps the first
    // as its standard input, the parent keeps the second.
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    // The argument list is built before the fork, which leaves the child little more than system
    // calls to make. It holds pointers into `arguments`, which outlives the call, and execv does
    // not change the strings, so casting const away is harmless.
    std::vector<char*> argv{const_cast<char*>(ORC_CONVERT_PATH)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    // The child closes its copy of the write end as well; otherwise the tool itself would hold the
    // pipe open and could not see the end of its input. If execv fails, the child exits with 127,
    // which the test tells apart from death by a signal.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ends[0], STDIN_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        // A shell may have started the tests with interrupts ignored; the tool keeps that.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ends[0]);
    // The write end passes to the caller, who closes it after the tool has ended. Closed earlier,
    // it would give the tool an end of file and let it finish before the signal arrives.
    pipeToTool = ends[1];
    return child;
}

} // namespace

// Interrupts the tool while its temporary files exist and expects them gone, the old MIDI file
// untouched and no trace file made.
TEST_F(ConvertTool, AnInterruptedRunLeavesNoTemporaryFile)
{
    const std::string mid = (dir_ / "out.mid").string();
    const std::string trace = (dir_ / "trace.csv").string();
    std::ofstream(mid) << "old";
    const auto before = Entries();
    for (const int signal : {SIGINT, SIGTERM}) {
        int pipeToTool = -1;
        const pid_t tool = StartWaitingTool({"-", "-o", mid, "--trace", trace}, pipeToTool);
        ASSERT_GT(tool, 0);
        // The temporary files are made before the input is read; the tool waits for it then.
        bool waiting = false;
        // Looks at the folder every 10 ms, at most 3000 times, which makes 30 s for a slow
        // machine. A fixed pause would either waste time or send the signal too early.
        for (int look = 0; look < 3000 && !waiting; ++look) {
            // Two more names than before: one temporary file for the MIDI output and one for the
            // trace.
            waiting = Entries().size() == before.size() + 2;
            if (!waiting)
                ::usleep(10000);
        }
        EXPECT_TRUE(waiting) << "no temporary files beside the outputs";
        ::kill(tool, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(tool, &status, 0), tool);
        ::close(pipeToTool);
        // The tool has to die of the very signal it was sent, so that its parent can see the
        // interruption. Cleaning up and then exiting normally, even with an error code, is not
        // enough.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Entries(), before) << strsignal(signal);
        EXPECT_EQ(ReadAll(mid), "old");
    }
}

// Sets up several names for the same files and checks that the tool recognises them before it
// writes. Comparing the path strings would miss the links, the detour through a subfolder and the
// redirected standard streams.
TEST_F(ConvertTool, AnOutputThatIsAnInputOrTheOtherOutputIsRefused)
{
    const fs::path wav = Wav(10, 0);
    const std::string in = wav.string();
    const std::string mid = (dir_ / "out.mid").string();
    const std::string preset = (dir_ / "voice.set").string();
    ASSERT_TRUE(cantalo::WritePresetFile(preset, cantalo::Preset{}, nullptr));
    std::ofstream(mid) << "old";
    // A relative target is resolved from the folder of the link, so the bare file name is enough.
    fs::create_symlink(wav.filename(), dir_ / "link.wav");
    // A hard link is an ordinary directory entry for the same file. Following links does not
    // reveal it; the identity of the file itself has to be compared.
    fs::create_hard_link(wav, dir_ / "hard.wav");
    fs::create_symlink("made.mid", dir_ / "later.mid"); // names a file not there yet
    fs::create_directory(dir_ / "sub");
    fs::copy_file(wav, dir_ / "noise.wav");
    fs::create_symlink("noise.wav", dir_ / "noise-link.wav");
    const std::string noise = (dir_ / "noise.wav").string();
    const std::string noiseLink = (dir_ / "noise-link.wav").string();
    const std::string link = (dir_ / "link.wav").string();
    const std::string hard = (dir_ / "hard.wav").string();
    const std::string fresh = (dir_ / "new.mid").string();
    const std::string made = (dir_ / "made.mid").string();
    const std::string later = (dir_ / "later.mid").string();
    // Names new.mid by way of the subfolder. That file does not exist yet, so there is no file
    // whose identity could be compared, and the path itself has to be resolved. The subfolder must
    // exist for this path to be valid.
    const std::string roundabout = (dir_ / "sub" / ".." / "new.mid").string();
    const auto wavBytes = ReadAll(wav);
    const auto before = Entries();

    struct Case
    {
        std::string arguments;
        std::string first, second;    // "FIRST and SECOND are the same file"
        std::string redirection = {}; // after the one of standard error
    };
    // The last two rows let the shell connect a standard stream to a file that is named as an
    // output too. Appending with >> matters: a plain > would empty out.mid before the tool starts,
    // and the check for "old" would fail.
    const Case cases[] = {
        {in + " -o " + in, "-o " + in, "the input " + in},
        {in + " -o " + link, "-o " + link, "the input " + in},
        {in + " -o " + hard, "-o " + hard, "the input " + in},
        {in + " --trace " + link, "--trace " + link, "the input " + in},
        {in + " -o " + preset + " --preset " + preset, "-o " + preset, "--preset " + preset},
        {in + " --trace " + noiseLink + " --noise-print " + noise, "--trace " + noiseLink,
         "--noise-print " + noise},
        {in + " -o " + mid + " --trace " + mid, "-o " + mid, "--trace " + mid},
        {in + " -o " + mid + " --score " + mid, "-o " + mid, "--score " + mid},
        {in + " --score " + link, "--score " + link, "the input " + in},
        {in + " --score " + made + " --trace " + later, "--score " + made, "--trace " + later},
        {in + " -o " + fresh + " --trace " + roundabout, "-o " + fresh, "--trace " + roundabout},
        {in + " -o " + later + " --trace " + made, "-o " + later, "--trace " + made},
        {"- -o " + link, "-o " + link, "the input - (standard input)", " < " + in},
        {in + " -o " + mid + " --trace -", "-o " + mid, "--trace - (standard output)",
         " >> " + mid},
    };
    for (const Case& c : cases) {
        const Result r =
            RunCommand(std::string(ORC_CONVERT_PATH) + " " + c.arguments + " 2>&1" + c.redirection);
        EXPECT_NE(r.exitCode, 0) << c.arguments;
        EXPECT_EQ(
            r.output.rfind("ERROR: " + c.first + " and " + c.second + " are the same file", 0), 0u)
            << c.arguments << ": " << r.output;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        // EXPECT_TRUE with == instead of EXPECT_EQ keeps a failure from printing the bytes of the
        // sound file.
        EXPECT_TRUE(ReadAll(wav) == wavBytes) << c.arguments << ": the input was changed";
        EXPECT_EQ(ReadAll(mid), "old") << c.arguments;
        EXPECT_EQ(Entries(), before) << c.arguments;
    }
}

// Opening a named pipe normally blocks until someone opens its other end, so the tool has to look
// at the kind of file before it opens it. The rows try the input, both outputs, the preset and the
// noise print.
TEST_F(ConvertTool, FilesThatAreNotRegularAreRefusedWithoutWaiting)
{
    const std::string in = Wav(10, 0).string();
    const std::string mid = (dir_ / "out.mid").string();
    const std::string pipe = (dir_ / "pipe").string();
    const std::string folder = (dir_ / "folder").string();
    std::ofstream(mid) << "old";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder);
    // The link is there to show that the kind of the target counts and not that of the link.
    fs::create_symlink("pipe", dir_ / "pipe-link");
    const auto before = Entries();

    struct Case
    {
        std::string arguments;
        std::string says;
    };
    const Case cases[] = {
        {pipe + " -o " + mid, "the input " + pipe + " is a named pipe"},
        {(dir_ / "pipe-link").string() + " -o " + mid,
         "the input " + (dir_ / "pipe-link").string() + " is a named pipe"},
        {folder + " -o " + mid, "the input " + folder + " is a directory"},
        {(dir_ / "missing.wav").string() + " -o " + mid,
         "cannot read the input " + (dir_ / "missing.wav").string()},
        {in + " -o " + pipe, "-o " + pipe + " is a named pipe"},
        {in + " -o " + folder, "-o " + folder + " is a directory"},
        {in + " -o " + mid + " --trace " + pipe, "--trace " + pipe + " is a named pipe"},
        {in + " -o " + mid + " --trace /dev/full", "--trace /dev/full is a device"},
        {in + " -o " + mid + " --preset " + pipe, "--preset " + pipe + " is a named pipe"},
        {in + " -o " + mid + " --preset " + folder, "--preset " + folder + " is a directory"},
        {in + " -o " + mid + " --noise-print " + pipe,
         "--noise-print " + pipe + " is a named pipe"},
    };
    for (const Case& c : cases) {
        // A run that waits for a writer or reader of the pipe is ended by timeout (status 124).
        const Result r =
            RunCommand("timeout 10 " + std::string(ORC_CONVERT_PATH) + " " + c.arguments + " 2>&1");
        EXPECT_NE(r.exitCode, 0) << c.arguments;
        EXPECT_NE(r.exitCode, 124) << c.arguments << ": waited for the pipe";
        EXPECT_EQ(r.output.rfind("ERROR: " + c.says, 0), 0u) << c.arguments << ": " << r.output;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        EXPECT_EQ(ReadAll(mid), "old") << c.arguments;
        EXPECT_EQ(Entries(), before) << c.arguments;
    }
}

// A run that finds no notes still succeeds and writes both files, but has to explain itself in one
// notice. Each row has another cause, and the notice must name the right one.
TEST_F(ConvertTool, ARunWithoutNotesSaysWhy)
{
    const std::string in = Wav(40, 0).string(); // A4 after a quarter second of silence
    const std::string silent = (dir_ / "silent.wav").string();
    ASSERT_TRUE(WriteSoundFile(silent, std::vector<short>(10 * 2048, 0), 44100));
    const std::string off = (dir_ / "off.set").string();
    cantalo::Preset preset;
    preset.midiOutEnabled = false;
    ASSERT_TRUE(cantalo::WritePresetFile(off, preset, nullptr));
    const std::string mid = (dir_ / "out.mid").string();
    const std::string trace = (dir_ / "trace.csv").string();

    // `begins` and `ends` frame the notice, so that a count in between, such as the number of
    // blocks, need not be fixed. An empty `ends` leaves just the final line feed to be checked.
    struct Case
    {
        std::string arguments;
        std::string begins, ends; // the one notice line
        bool heard;               // the trace shows the A4
    };
    // The trace separates two kinds of cause. With MIDI output off, or five octaves up (69 + 60 =
    // 129, above 127), the note was recognised and shows in the trace. With the onset level or the
    // note range in the way, it was not recognised at all.
    const Case cases[] = {
        {in + " --preset " + off,
         mid + " holds no notes: MIDI output is off in the preset " + off + " (midiOutEnabled 0)",
         "", true},
        {in + " --levels -100,-1,0",
         in + " gave no notes: no block reached the onset level -1.0 (--levels sets it); the "
              "loudest reached -9.9",
         "", false},
        {silent,
         silent + " gave no notes: no block reached the onset level -91.2 (--levels sets "
                  "it); every block is silent",
         "", false},
        {in + " --notes 21,40", in + " gave no notes: ",
         " blocks reached the onset level -91.2, but none had a pitch inside the note range "
         "21..40 (--notes sets it)",
         false},
        {in + " --octave 5",
         mid + " holds no notes: the note heard (69) lies outside the MIDI notes 1..127 once "
               "raised 5 octaves (--octave)",
         "", true},
    };
    for (const Case& c : cases) {
        const Result r = RunTool(c.arguments + " -o " + mid + " --trace " + trace);
        EXPECT_EQ(r.exitCode, 0) << c.arguments << ": " << r.output;
        EXPECT_EQ(r.output.rfind("NOTICE: " + c.begins, 0), 0u) << r.output;
        EXPECT_TRUE(r.output.ends_with(c.ends + "\n")) << r.output;
        EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
        // Compares two truth values, so an A4 in the trace where none is expected fails just like
        // a missing one.
        EXPECT_EQ(ReadAll(trace).find(",69,") != std::string::npos, c.heard) << c.arguments;
        bool note = false;
        for (const auto& line : MidiSummary(mid))
            note = note || line.rfind("note ", 0) == 0;
        EXPECT_FALSE(note) << c.arguments;
    }

    // With notes, nothing to say.
    const Result notes = RunTool(in + " -o " + mid + " --trace " + trace);
    EXPECT_EQ(notes.exitCode, 0);
    EXPECT_EQ(notes.output, "");
}

// The list has to offer the built-in synthesizer as device -1; a number that belongs to no device
// is an error even for a run that writes to a file.
TEST_F(ConvertTool, DevicesAreListedAndUnknownOnesRefused)
{
    const Result list = RunTool("--list-devices");
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_TRUE(Has(Lines(list.output), " -1  Built-in synthesizer")) << list.output;

    const Result unknown = RunTool(Wav(10, 0).string() + " -o x.mid --device 999");
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_NE(unknown.output.find("no MIDI device 999"), std::string::npos) << unknown.output;
}

TEST_F(ConvertTool, NoisePrintFromTheNoiseAloneTakesTheHumOut)
{
    // Mains hum (50 Hz and five harmonics) alone, and under a harmonic A4 that starts after a
    // second; the hum is loud enough to take the pitch away from the tone.
    const auto write = [&](const std::string& name, long frames, bool tone) {
        const fs::path path = dir_ / name;
        std::vector<short> samples(frames);
        for (long n = 0; n < frames; ++n) {
            double x = 0.0;
            for (int k = 1; k <= 6; ++k)
                x += 0.3 / k * std::sin(2.0 * M_PI * 50.0 * k * n / 44100.0);
            // The tone begins at sample 44100, so the first second of the input is hum alone.
            if (tone && n >= 44100)
                for (int h = 1; h <= 4; ++h)
                    x += 0.3 / h * std::sin(2.0 * M_PI * 440.0 * h * n / 44100.0);
            samples[n] = static_cast<short>(std::lround(x * 32767.0));
        }
        EXPECT_TRUE(WriteSoundFile(path, samples, 44100)) << path;
        return path.string();
    };
    // The noise file holds one second, 21 whole blocks, which is enough for a print of fourteen.
    const std::string input = write("tone-hum.wav", 4 * 44100, true);
    const std::string hum = write("hum.wav", 44100, false);
    const auto blocksOfA4 = [](const std::string& trace) {
        int count = 0;
        for (const auto& line : Lines(trace))
            count += line.find(",69,") != std::string::npos;
        return count;
    };
    const Result plain = RunTool(input + " --trace -");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    const Result reduced = RunTool(input + " --trace - --noise-print " + hum);
    ASSERT_EQ(reduced.exitCode, 0) << reduced.output;
    // Three seconds of tone are 64 blocks.
    EXPECT_LT(blocksOfA4(plain.output), 20);
    EXPECT_GT(blocksOfA4(reduced.output), 55);
    // The reduction may change what a block contains but not the number of blocks: 4 * 44100 /
    // 2048 gives 86 in both runs.
    EXPECT_EQ(Lines(reduced.output).size(), Lines(plain.output).size());
    // A second run with the same files has to print the identical trace.
    EXPECT_EQ(RunTool(input + " --trace - --noise-print " + hum).output, reduced.output);

    // The print needs fourteen blocks of noise; a shorter or missing file stops the conversion.
    const fs::path trace = dir_ / "reduced.csv";
    // 13 * 2048 samples are exactly one block too few.
    const std::string shortNoise = write("short.wav", 13 * 2048, false);
    const Result tooShort =
        RunTool(input + " --trace " + trace.string() + " --noise-print " + shortNoise);
    EXPECT_NE(tooShort.exitCode, 0);
    EXPECT_NE(tooShort.output.find("too short for a noise print"), std::string::npos)
        << tooShort.output;
    const Result missing = RunTool(input + " --trace " + trace.string() + " --noise-print " +
                                   (dir_ / "none.wav").string());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("none.wav"), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(trace));
}

// Runs the same input and print twice, with --noise-robust as the one difference, and counts the
// blocks that hold note 45, the A2. The hum's second harmonic at 100 Hz lies close to the voice's
// 110 Hz, which makes the low band hard to separate.
TEST_F(ConvertTool, NoiseRobustModeKeepsALowVoiceBesideTheHumItsPrintTakesOut)
{
    // Mains hum (50 Hz and seven harmonics) alone, and under a low A2 (110 Hz, six harmonics)
    // about 10 dB above it that starts after a second.
    const auto write = [&](const std::string& name, long frames, bool tone) {
        const fs::path path = dir_ / name;
        std::vector<short> samples(frames);
        for (long n = 0; n < frames; ++n) {
            // The fundamentals are 0.25 and 0.08, a ratio of 3.1 or about 10 dB. Hum and voice
            // together peak below 0.22 + 0.62 = 0.84, so the sum fits into a short.
            double x = 0.0;
            for (int k = 1; k <= 8; ++k)
                x += 0.08 / k * std::sin(2.0 * M_PI * 50.0 * k * n / 44100.0 + k);
            if (tone && n >= 44100)
                for (int h = 1; h <= 6; ++h)
                    x += 0.25 / h * std::sin(2.0 * M_PI * 110.0 * h * n / 44100.0);
            samples[n] = static_cast<short>(std::lround(x * 32767.0));
        }
        EXPECT_TRUE(WriteSoundFile(path, samples, 44100)) << path;
        return path.string();
    };
    const std::string input = write("low-hum.wav", 4 * 44100, true);
    const std::string hum = write("hum.wav", 44100, false);
    const auto blocksOfA2 = [](const std::string& trace) {
        int count = 0;
        for (const auto& line : Lines(trace))
            count += line.find(",45,") != std::string::npos;
        return count;
    };
    const Result shape = RunTool(input + " --trace - --noise-print " + hum);
    ASSERT_EQ(shape.exitCode, 0) << shape.output;
    const Result power = RunTool(input + " --trace - --noise-print " + hum + " --noise-robust");
    ASSERT_EQ(power.exitCode, 0) << power.output;
    // Three seconds of tone are 64 blocks. The print's shape cuts the whole low band; its power
    // comes off the hum's lines alone.
    EXPECT_LT(blocksOfA2(shape.output), 32);
    // At least 59 of the 64 blocks must keep the voice, whereas the plain print above has to lose
    // more than half of them.
    EXPECT_GT(blocksOfA2(power.output), 58);
    EXPECT_EQ(Lines(power.output).size(), Lines(shape.output).size());
}

namespace {

// A canonical WAV file: the 44-byte header with the given fields, then `data` as it is.
std::string WavBytes(std::uint32_t rate, std::uint16_t format, std::uint16_t bits,
                     std::uint32_t dataBytes, const std::string& data)
{
    std::string out;
    // Appends the lowest `bytes` bytes of the value, least significant first, as WAV fields are
    // stored: 44100 is 0xAC44 and is written as 44 AC 00 00.
    const auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    // Bytes per frame; with a single channel this is the size of one sample, 2 for 16 bits and 4
    // for 32.
    const std::uint16_t block = bits / 8;
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the data.
    put(36 + dataBytes, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(format, 2); // 1 integer PCM, 3 floating point
    put(1, 2);      // mono
    put(rate, 4);
    // Unsigned arithmetic, so the product wraps instead of overflowing for the extreme rate of
    // 2^32 - 1 in the test below.
    put(rate * block, 4);
    put(block, 2);
    put(bits, 2);
    out += "data";
    put(dataBytes, 4);
    return out + data;
}

// Float samples as the bytes of a 32-bit float WAV's data.
std::string FloatSamples(const std::vector<float>& samples)
{
    // Copies the floats as they lie in memory. WAV data is little-endian, so this gives a correct
    // file on a little-endian machine.
    return std::string(reinterpret_cast<const char*>(samples.data()),
                       samples.size() * sizeof(float));
}

} // namespace

// Feeds the tool damaged, extreme and foreign files, each over an existing output. A refused row
// must leave "old" in place; a converted one must replace it with a MIDI file, whatever the
// samples or preset fields held.
TEST_F(ConvertTool, BadInputGivesAClearMessageAndLeavesAnExistingOutputAlone)
{
    std::vector<float> tone(20 * 2048);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * n / 44100.0));
    std::vector<float> nan = tone;
    std::vector<float> infinite = tone;
    // Spoils one sample in seven. The index alternates between even and odd along the way, so the
    // infinities alternate in sign: minus at 0, plus at 7, minus at 14.
    for (std::size_t n = 0; n < tone.size(); n += 7) {
        nan[n] = std::numeric_limits<float>::quiet_NaN();
        infinite[n] = n % 2 ? std::numeric_limits<float>::infinity()
                            : -std::numeric_limits<float>::infinity();
    }
    const std::string silence16(2 * 2048 * 10, '\0');
    // Despite its name this is a complete, valid file: 44 bytes of header and ten blocks of
    // silence. Rows cut it to 30 or 44 bytes for a broken or empty file, and the preset rows use
    // it whole so that the preset alone is at fault.
    const std::string header = WavBytes(44100, 1, 16, 2 * 2048 * 10, silence16);

    // Preset files: the right bytes cut or lengthened, and fields out of range (one message,
    // the rest applies).
    const auto presetBytes = [](const cantalo::Preset& p) {
        const auto bytes = cantalo::EncodePreset(p);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string good = presetBytes(cantalo::Preset{});
    cantalo::Preset outOfRange;
    // Four fields are wrong at once, among them a NaN, which compares false with both ends of a
    // range and so slips through a check written as "below the minimum or above the maximum".
    outOfRange.program = 128;
    outOfRange.bendRangeSetting = 0;
    outOfRange.lowNotePosition = 45;
    outOfRange.noisePrint0[3] = std::numeric_limits<double>::quiet_NaN();

    enum Outcome
    {
        kRefused,   // exit 1, the output untouched
        kConverted, // exit 0, the output replaced, a line on standard error
    };
    // One run of the tool. An empty `preset` means that no preset option is given, so "-" stands
    // for a preset file of zero bytes. `says` must begin the output; when it is empty, anything
    // the tool prints is accepted.
    struct Case
    {
        std::string name;
        std::string input;  // the input file's bytes
        std::string preset; // a preset file's bytes, when there is one
        Outcome outcome;
        std::string says;
    };
    // The MIDI row passes the length 14 because the bytes contain zeros; without it the string
    // would end after "MThd". At 1 Hz the 200 bytes are 100 samples and last 100 seconds, so a
    // tiny file can ask for a long output.
    const Case cases[] = {
        {"empty file", "", "", kRefused, "ERROR: "},
        {"truncated header", header.substr(0, 30), "", kRefused, "ERROR: "},
        {"header only", header.substr(0, 44), "", kConverted, "NOTICE: "},
        {"text", "just some words\n", "", kRefused, "ERROR: "},
        {"MIDI file as input", std::string("MThd\0\0\0\6\0\1\0\2\x2b\x11", 14), "", kRefused,
         "ERROR: "},
        {"rate 0", WavBytes(0, 1, 16, silence16.size(), silence16), "", kRefused, "ERROR: "},
        {"rate 1 Hz", WavBytes(1, 1, 16, 200, silence16.substr(0, 200)), "", kConverted, ""},
        {"rate 2^31 - 1", WavBytes(0x7FFFFFFF, 1, 16, silence16.size(), silence16), "", kConverted,
         "NOTICE: "}, // ten blocks of samples last 10 microseconds

        {"rate 2^32 - 1", WavBytes(0xFFFFFFFF, 1, 16, silence16.size(), silence16), "", kRefused,
         "ERROR: "},
        {"NaN samples", WavBytes(44100, 3, 32, nan.size() * 4, FloatSamples(nan)), "", kConverted,
         ""},
        {"infinite samples", WavBytes(44100, 3, 32, infinite.size() * 4, FloatSamples(infinite)),
         "", kConverted, ""},
        {"empty preset", header, "-", kRefused, "ERROR: Invalid preset content"},
        {"one byte preset", header, good.substr(0, 1), kRefused, "ERROR: Invalid preset content"},
        {"preset one byte short", header, good.substr(0, good.size() - 1), kRefused,
         "ERROR: Invalid preset content"},
        {"preset one byte long", header, good + "x", kRefused, "ERROR: Invalid preset content"},
        {"preset twice", header, good + good, kRefused, "ERROR: Invalid preset content"},
        {"preset fields out of range", header, presetBytes(outOfRange), kConverted,
         "ERROR: Invalid preset content"},
    };
    const fs::path in = dir_ / "in.wav";
    const fs::path preset = dir_ / "bad.set";
    const fs::path mid = dir_ / "out.mid";
    for (const Case& c : cases) {
        std::ofstream(in, std::ios::binary) << c.input;
        std::string arguments = in.string() + " -o " + mid.string();
        if (!c.preset.empty()) {
            std::ofstream(preset, std::ios::binary) << (c.preset == "-" ? "" : c.preset);
            arguments += " --preset " + preset.string();
        }
        // Written anew for each row, since a converted row has replaced the file.
        std::ofstream(mid) << "old";
        const Result r = RunTool(arguments);
        if (c.outcome == kRefused) {
            EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.output;
            EXPECT_EQ(ReadAll(mid), "old") << c.name;
        } else {
            EXPECT_EQ(r.exitCode, 0) << c.name << ": " << r.output;
            EXPECT_EQ(ReadAll(mid).substr(0, 4), "MThd") << c.name;
        }
        EXPECT_EQ(r.output.rfind(c.says, 0), 0u) << c.name << ": " << r.output;
        // A failed assertion in the tool would print this word, so it is looked for separately
        // from the expected message.
        EXPECT_EQ(r.output.find("Assertion"), std::string::npos) << c.name << ": " << r.output;
        fs::remove(preset);
    }

    // An output that cannot be written: nothing is converted and the input stays.
    const fs::path unwritable = "/proc/self/orc-cannot-be-here.mid";
    std::ofstream(in, std::ios::binary) << header;
    const Result r = RunTool(in.string() + " -o " + unwritable.string());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(r.output.rfind("ERROR: Failed to save MIDI file: " + unwritable.string(), 0), 0u)
        << r.output;
    // The input must keep its full size of 41004 bytes after the failed run.
    EXPECT_EQ(fs::file_size(in), header.size());
}
