// orcantalo-live as a user runs it, under a JACK server of the test's own with the dummy driver:
// a tone played into its input comes out of its virtual port, Ctrl+C ends it with All Notes Off
// and a take, and a JACK server that goes away ends it with the engine's message and a take.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/CommandOutput.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTestClient.h"
#include "tests/support/JackTonePlayer.h"
#include "tests/support/TemporaryDirectory.h"
#include "cli/ConvertOptions.h"
#include "cli/LiveConversion.h"

// POSIX leaves it to the program to declare environ; it is handed to posix_spawn so the child runs
// with the test's own environment.
extern char** environ;

namespace cantalo::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Message = testing::JackTestClient::Message;

// A file that can't be opened yields an empty string rather than an error, so callers see missing
// and empty files alike.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// orcantalo-live as a child process, its standard error kept in a file.
class LiveProgram
{
public:
    LiveProgram(const std::vector<std::string>& arguments, fs::path errors)
        : errors_(std::move(errors))
    {
        std::vector<std::string> args = {ORC_LIVE_PATH};
        args.insert(args.end(), arguments.begin(), arguments.end());
        // argv holds pointers into the strings of args, so args must be complete before the first
        // pointer is taken; a later insertion could move the strings and leave the pointers
        // dangling.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // With /dev/null as standard input, the child can't wait on or consume the terminal of
        // whoever runs the tests.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // O_TRUNC empties a file left by an earlier start, so Errors() holds only what this child
        // wrote.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns an error number instead of setting errno, and pid_ is unspecified
        // after a failure, so it is put back to -1 for Started() and the destructor to rely on.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Ends a child that the test didn't wait for, for example after a failed ASSERT. The guard
    // matters because kill with pid -1 would signal every process the user may signal; waitpid
    // then reaps the child so no zombie stays.
    ~LiveProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) const { kill(pid_, signal); }
    // The exit code once the program has ended within the timeout, else -1.
    int WaitForExit(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // With WNOHANG, waitpid returns 0 while the child still runs and its pid once it has
            // ended, so the loop can keep checking the deadline every 10 ms.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // The child is reaped and the system may reuse its pid, so the destructor must not
                // signal it any more.
                pid_ = -1;
                // Death by a signal is reported as the shell does it: SIGTERM, 15, gives 143. A
                // test that expects 0 therefore fails if the signal itself killed the program
                // instead of being handled.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }
    std::string Errors() const { return ReadAll(errors_); }

private:
    fs::path errors_;
    pid_t pid_ = -1;
};

class LiveTool : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can take a running
    // server and a usable folder for granted.
    void SetUp() override
    {
        ASSERT_TRUE(server_.IsRunning()) << server_.Error();
        ASSERT_TRUE(folder_.IsCreated());
    }

    // Starts the program with `arguments`, connects the listener to its virtual port and plays
    // an A4 into its input.
    std::unique_ptr<LiveProgram> StartPlaying(const std::vector<std::string>& arguments)
    {
        auto program = std::make_unique<LiveProgram>(arguments, folder_.Path() / "errors.txt");
        EXPECT_TRUE(program->Started());
        std::vector<std::string> ports;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (ports.empty() && std::chrono::steady_clock::now() < deadline) {
            ports = listener_.FindPorts("^Orvantis Cantalo:", true, JackPortIsOutput);
            std::this_thread::sleep_for(20ms);
        }
        // The checks in this method are EXPECT because the ASSERT macros only compile in functions
        // returning void. A failure is recorded and the method goes on, so ports[0] needs the size
        // check that follows.
        EXPECT_EQ(ports.size(), 1u) << program->Errors();
        if (ports.size() == 1) {
            EXPECT_TRUE(listener_.Connect(ports[0], listener_.MidiInputName()));
        }
        // The tone is connected only after the listener is attached to the output port; the other
        // way round, the first note-on could pass before anyone listens.
        EXPECT_GE(player_.ConnectTo("orcantalo:.*", 10s), 1) << program->Errors();
        return program;
    }

    // Collects messages until one starts with `head` or the timeout; true when it came.
    bool WaitFor(const Message& head, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            // Waiting in slices of at most 100 ms lets the loop look at the deadline again even
            // when no message comes.
            listener_.WaitForMessages(1, 100ms);
            for (const Message& m : listener_.TakeMessages()) {
                received_.push_back(m);
                // Only the leading bytes are compared, so a head of {0xE0} accepts a pitch bend of
                // whatever value. The message is stored before the test, so on success received_
                // ends with the match.
                if (m.size() >= head.size() && std::equal(head.begin(), head.end(), m.begin()))
                    return true;
            }
        }
        return false;
    }

    std::string TakeSummary(const fs::path& take)
    {
        // Standard error is merged into the result, so when the script fails its complaint appears
        // in the message of the failing assertion.
        return CommandOutput(std::string(ORC_PYTHON3) + " " + ORC_SUMMARIZE_MIDI + " " +
                             take.string() + " 2>&1");
    }

    // Members are built in this order and destroyed in reverse, so the server is up before the
    // listener and the player are created and outlives both of them.
    JackServer server_;
    TemporaryDirectory folder_{"orc-live-test"};
    testing::JackTestClient listener_{"orc-listener"};
    JackTonePlayer player_{"orc-tone",
                           JackTonePlayer::Tone(440.0, 44100, 1.0, {1.0, 0.6, 0.4, 0.3}, 0.5)};
    std::vector<Message> received_;
};

// MIDI note 69 is A4, the 440 Hz that player_ sounds; 0x90 is a note-on on the first channel, with
// the full velocity of 127.
const Message kNoteOnA4 = {0x90, 69, 127};
// The release velocity is left out, so comparisons must look at the first two bytes only.
const Message kNoteOffA4 = {0x80, 69};
const Message kAllNotesOff = {0xB0, 123, 0};

TEST_F(LiveTool, ATonePlayedIntoTheInputComesOutOfTheVirtualPortAsItsNote)
{
    auto program = StartPlaying({"--quiet"});
    EXPECT_TRUE(WaitFor(kNoteOnA4, 20s)) << program->Errors();
    // Bend and volume follow the note, block by block.
    EXPECT_TRUE(WaitFor({0xE0}, 2s));
    // Controller 11 is expression; its value is left out so that whatever level is sent will
    // match.
    EXPECT_TRUE(WaitFor({0xB0, 11}, 2s));
    program->Signal(SIGTERM);
    EXPECT_EQ(program->WaitForExit(10s), 0) << program->Errors();
}

TEST_F(LiveTool, CtrlCDuringANoteSendsAllNotesOffAndWritesTheTake)
{
    const fs::path take = folder_.Path() / "take.mid";
    auto program = StartPlaying({"--quiet", "-o", take.string()});
    ASSERT_TRUE(WaitFor(kNoteOnA4, 20s)) << program->Errors();
    // Drops everything up to and including the note-on, so the scan below sees only what arrived
    // after it.
    received_.clear();
    program->Signal(SIGINT);
    EXPECT_EQ(program->WaitForExit(10s), 0) << program->Errors();
    // The note ends before everything is switched off.
    EXPECT_TRUE(WaitFor(kAllNotesOff, 2s));
    // Goes through the messages in arrival order and stops at All Notes Off, so a note-off that
    // came only after it would not count.
    bool noteOffFirst = false;
    for (const Message& m : received_) {
        if (m.size() >= 2 && m[0] == kNoteOffA4[0] && m[1] == kNoteOffA4[1])
            noteOffFirst = true;
        if (m == kAllNotesOff)
            break;
    }
    EXPECT_TRUE(noteOffFirst);

    const std::string summary = TakeSummary(take);
    EXPECT_NE(summary.find("tracks 2"), std::string::npos) << summary;
    // The trailing space ends the number, so a longer number beginning with 69 can't match.
    EXPECT_NE(summary.find("note 69 "), std::string::npos) << summary;
    EXPECT_NE(summary.find("controls 123 "), std::string::npos) << summary;
    EXPECT_TRUE(program->Errors().empty()) << program->Errors();
}

TEST_F(LiveTool, AJackServerThatGoesAwayEndsTheRunWithTheMessageAndATake)
{
    const fs::path take = folder_.Path() / "take.mid";
    auto program = StartPlaying({"--quiet", "-o", take.string()});
    ASSERT_TRUE(WaitFor(kNoteOnA4, 20s)) << program->Errors();

    server_.Stop();
    // Losing the server is a failure, exit code 1, unlike the 0 after SIGINT or SIGTERM; the take
    // must still have been written, as the summary check shows.
    EXPECT_EQ(program->WaitForExit(20s), 1) << program->Errors();
    const std::string errors = program->Errors();
    EXPECT_NE(errors.find("ERROR: Error in sound input process"), std::string::npos) << errors;
    EXPECT_NE(errors.find("has stopped delivering sound"), std::string::npos) << errors;
    const std::string summary = TakeSummary(take);
    EXPECT_NE(summary.find("note 69 "), std::string::npos) << summary;
}

TEST(LiveOptions, TheCommandLineTakesTheInputAndRefusesWhatBelongsToFiles)
{
    using convert::ParseConvertOptions;
    using convert::Tool;
    std::string error;
    // The value of --input is split at the colon into API and device, and the device name keeps
    // its space. The -1 after --octave must be read as a value, not as another option.
    auto o = ParseConvertOptions({"--input", "alsa:USB Mic", "-o", "take.mid", "--octave", "-1"},
                                 error, Tool::kLive);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->inputApi, "alsa");
    EXPECT_EQ(o->inputDevice, "USB Mic");
    EXPECT_EQ(o->outputPath, "take.mid");
    EXPECT_EQ(o->octave, -1);
    EXPECT_TRUE(ParseConvertOptions({}, error, Tool::kLive)) << error; // -o is optional

    // Each row pairs a command line with a fragment its error message must contain. Onset 27 is
    // the first value above the range 0..26.
    const std::pair<std::vector<std::string>, std::string> refused[] = {
        {{"song.wav"}, "takes no input file"},
        {{"--trace", "t.csv"}, "--trace is an option of orcantalo-convert"},
        {{"--score", "s.mid"}, "--score, --tempo and --quantize are options of orcantalo-convert"},
        {{"--input", "coreaudio"}, "invalid value for --input"},
        {{"--onset", "27"}, "0..26"},
    };
    for (const auto& [args, says] : refused) {
        // Without this, a message left by the row before could satisfy the search.
        error.clear();
        EXPECT_FALSE(ParseConvertOptions(args, error, Tool::kLive)) << says;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
    // And the file converter does not listen to the sound input.
    EXPECT_FALSE(ParseConvertOptions({"in.wav", "-o", "x.mid", "--input", "jack"}, error));
    EXPECT_NE(error.find("--input is an option of orcantalo-live"), std::string::npos) << error;

    const std::string help = convert::LiveUsage();
    for (const char* option :
         {"--input", "--device", "--output", "--list-devices", "--preset", "--noise-print",
          "--levels", "--notes", "--method", "--program", "--quiet", "Ctrl+C"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(LiveStatus, TheLineShowsNoteFrequencyLevelAndSound)
{
    using convert::LiveConversion;
    const std::string a4 = LiveConversion::StatusLine(69, 440.0, -20.0, true);
    // rfind with position 0 can only match at the start, so a result of 0 means the line begins
    // with the text.
    EXPECT_EQ(a4.rfind("A4 ", 0), 0u) << a4;
    EXPECT_NE(a4.find("440.0 Hz"), std::string::npos) << a4;
    EXPECT_NE(a4.find("note sounds"), std::string::npos) << a4;
    // Without a note the pitch's nearest note shows; the bar grows with the level.
    const std::string quiet = LiveConversion::StatusLine(0, 277.2, -150.0, false);
    // With note 0 the name comes from the frequency: 277.2 Hz is about 8 semitones below 440 Hz,
    // so 69 - 8 = 61, which is C#4.
    EXPECT_EQ(quiet.rfind("C#4 ", 0), 0u) << quiet;
    EXPECT_EQ(quiet.find("note sounds"), std::string::npos) << quiet;
    // Counts only between the brackets, since a note name such as C#4 has a '#' of its own. Both
    // brackets must be in the line for the range to be valid.
    const auto bar = [](const std::string& line) {
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']');
        return std::count(line.begin() + open, line.begin() + close, '#');
    };
    EXPECT_GT(bar(a4), bar(quiet));
    // No pitch and a level of minus infinity, the decibel value of pure silence, must still give a
    // well-formed line with an empty bar.
    const std::string silent = LiveConversion::StatusLine(0, 0.0, -HUGE_VAL, false);
    EXPECT_EQ(silent.rfind("--", 0), 0u) << silent;
    EXPECT_EQ(bar(silent), 0);
}

} // namespace
} // namespace cantalo::test
