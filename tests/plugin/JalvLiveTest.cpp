// The plugin hosted for real: jalv runs it as a JACK client of a JACK server of the test's own
// (dummy driver, 48000 Hz, 256 frames a period); a tone played into its audio input comes out of
// its MIDI port as the note, on the MIDI channel set on jalv's command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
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

#include "tests/support/JackServer.h"
#include "tests/support/JackTestClient.h"
#include "tests/support/JackTonePlayer.h"
#include "tests/support/TemporaryDirectory.h"

extern char** environ;

namespace cantalo::test {
namespace {

using namespace std::chrono_literals;
using Message = testing::JackTestClient::Message;
namespace fs = std::filesystem;

constexpr char kUri[] = "https://orvantis.example/cantalo/plugins/orcantalo";
constexpr char kClient[] = "orc-plugin";
constexpr unsigned kRate = 48000;

// jalv as a child process with the build tree's bundle on its LV2 path. Its standard input is a
// pipe held open (its console reads commands there), its output goes to a file.
class Jalv
{
public:
    Jalv(const std::vector<std::string>& controls, fs::path log) : log_(std::move(log))
    {
        std::vector<std::string> args = {"jalv", "-x", "-n", kClient};
        for (const std::string& c : controls) {
            args.push_back("-c");
            args.push_back(c);
        }
        args.push_back(kUri);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        std::vector<std::string> env = {"LV2_PATH=" +
                                        fs::path(ORC_LV2_BUNDLE).parent_path().string()};
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("LV2_PATH=", 0) != 0)
                env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        int pipe_[2];
        if (pipe(pipe_) != 0)
            return;
        input_ = pipe_[1];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe_[1]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawnp(&pid_, "jalv", &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe_[0]);
    }
    ~Jalv()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 200 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(10ms);
            if (waitpid(pid_, nullptr, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (input_ >= 0)
            close(input_);
    }
    Jalv(const Jalv&) = delete;
    Jalv& operator=(const Jalv&) = delete;

    bool Started() const { return pid_ > 0; }
    std::string Log() const
    {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    int input_ = -1;
};

TEST(JalvLive, AToneIntoThePluginsAudioInputComesOutOfItsMidiPortAsTheNote)
{
    JackServer::Options options;
    options.sampleRate = kRate;
    options.period = 256;
    JackServer server(options);
    ASSERT_TRUE(server.IsRunning()) << server.Error();
    TemporaryDirectory folder("orc-jalv-test");
    ASSERT_TRUE(folder.IsCreated());
    testing::JackTestClient listener("orc-listener");
    ASSERT_TRUE(listener.Ok());
    JackTonePlayer player("orc-tone",
                          JackTonePlayer::Tone(440.0, kRate, 1.0, {1.0, 0.6, 0.4, 0.3}, 0.5));
    ASSERT_TRUE(player.IsOpen()) << player.Error();

    // MIDI channel 3, set on jalv's command line as a saved session would set it.
    Jalv jalv({"channel=3"}, folder.Path() / "jalv.log");
    ASSERT_TRUE(jalv.Started());
    std::vector<std::string> ports;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (ports.empty() && std::chrono::steady_clock::now() < deadline) {
        ports = listener.FindPorts(std::string("^") + kClient + ":", true, JackPortIsOutput);
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(ports.size(), 1u) << jalv.Log();
    ASSERT_TRUE(listener.Connect(ports[0], listener.MidiInputName()));
    ASSERT_GE(player.ConnectTo(std::string(kClient) + ":in", 10s), 1) << jalv.Log();

    std::vector<Message> received;
    const auto heard = [&](const Message& wanted) {
        return std::find(received.begin(), received.end(), wanted) != received.end();
    };
    const Message noteOn = {0x92, 69, 127};
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!heard(noteOn) && std::chrono::steady_clock::now() < until) {
        listener.WaitForMessages(1, 100ms);
        for (Message& m : listener.TakeMessages())
            received.push_back(std::move(m));
    }
    EXPECT_TRUE(heard(noteOn)) << received.size() << " messages; " << jalv.Log();
    // Bend and volume follow the note, block by block.
    listener.WaitForMessages(4, 2s);
    for (Message& m : listener.TakeMessages())
        received.push_back(std::move(m));
    EXPECT_TRUE(std::any_of(received.begin(), received.end(),
                            [](const Message& m) { return m.size() == 3 && m[0] == 0xE2; }));
    EXPECT_TRUE(std::any_of(received.begin(), received.end(), [](const Message& m) {
        return m.size() == 3 && m[0] == 0xB2 && m[1] == 11;
    }));
}

} // namespace
} // namespace cantalo::test
