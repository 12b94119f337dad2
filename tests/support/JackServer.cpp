#include "tests/support/JackServer.h"

#include <jack/jack.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace cantalo::test {

namespace {

std::atomic<int> serverCount{0};
constexpr int kServerNames = 8;
constexpr const char* kVariables[] = {"JACK_DEFAULT_SERVER", "JACK_NO_START_SERVER",
                                      "JACK_NO_AUDIO_RESERVATION"};

// Holds one name of the pool for this server: an exclusive lock on a file of that name, which
// the system drops when the descriptor is closed or the process ends, however it ends. Returns
// the descriptor (closed by the caller) and sets `index`, or -1 when every name stays taken
// until the deadline.
int LockFreeName(int first, int& index, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        for (int tried = 0; tried < kServerNames; ++tried) {
            const int candidate = (first + tried) % kServerNames;
            const std::string path = "/tmp/orc-test-jack-" + std::to_string(candidate) + ".lock";
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                continue;
            // A server left over from a test program that ended abruptly may still be there
            // under the name; the name is free once it has gone.
            if (flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                !JackServer::Answers("orc-test-" + std::to_string(candidate))) {
                index = candidate;
                return fd;
            }
            close(fd);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// True when the child has ended (and was reaped).
bool HasEnded(pid_t pid, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == pid || (result < 0 && errno == ECHILD))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

JackServer::JackServer() : JackServer(Options{}) {}

JackServer::JackServer(Options options) : options_(options)
{
    // libjack keeps a machine-wide table of eight servers and frees the entry of a server that
    // died without closing (a test killed) only when a server of the same name starts again. So
    // the names come from a pool of eight: a test run never fills the table for good. Test
    // programs run side by side, so each name is held by a lock while its server lives: two
    // servers of one name would refuse each other, or a test would meet another's server.
    for (const char* variable : kVariables)
        if (const char* previous = std::getenv(variable))
            previousEnvironment_.emplace_back(variable, previous);
    int index = 0;
    nameLock_ = LockFreeName(getpid() + serverCount++, index,
                             std::chrono::steady_clock::now() + options_.startTimeout);
    if (nameLock_ < 0) {
        error_ = "Every JACK server name of the tests stays in use by other test programs";
        return;
    }
    name_ = "orc-test-" + std::to_string(index);
    // Clients of this process meet this server only, and never start one of their own.
    setenv("JACK_DEFAULT_SERVER", name_.c_str(), 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);

    char logTemplate[] = "/tmp/orc-jackd-XXXXXX";
    const int logFd = mkstemp(logTemplate);
    if (logFd < 0) {
        error_ = std::string("Cannot create jackd's log file: ") + std::strerror(errno);
        return;
    }
    logPath_ = logTemplate;

    const std::string rate = std::to_string(options_.sampleRate);
    const std::string period = std::to_string(options_.period);
    // setpriv makes the server end (closing its table entry) with the test process, also when a
    // sanitizer or a crash ends the test before it could stop the server.
    const std::string scheduling = options_.realtime ? "-R" : "-r";
    std::vector<std::string> args = {"setpriv", "--pdeathsig", "KILL", "jackd", "-n",
                                     name_,     scheduling,    "-d",   "dummy", "-r",
                                     rate,      "-p",          period};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, logFd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, logFd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, logFd);
    const int spawned = posix_spawnp(&pid_, "setpriv", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(logFd);
    if (spawned != 0) {
        pid_ = -1;
        error_ = std::string("Cannot start jackd: ") + std::strerror(spawned);
        return;
    }

    // Ready once a client can connect. jackd needs a moment; every failed try prints a few
    // lines of libjack's complaints.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto deadline = std::chrono::steady_clock::now() + options_.startTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (Answers(name_)) {
            running_ = true;
            return;
        }
        if (HasEnded(pid_, std::chrono::milliseconds(0))) {
            pid_ = -1;
            error_ = "jackd ended at start: " + ReadLog();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    error_ = "jackd did not accept clients in time: " + ReadLog();
    Stop();
}

JackServer::~JackServer()
{
    Stop();
    for (const char* variable : kVariables)
        unsetenv(variable);
    for (const auto& [variable, value] : previousEnvironment_)
        setenv(variable.c_str(), value.c_str(), 1);
    if (!logPath_.empty())
        unlink(logPath_.c_str());
    if (nameLock_ >= 0)
        close(nameLock_);
}

bool JackServer::Answers(const std::string& name)
{
    jack_status_t status{};
    const auto openOptions = static_cast<jack_options_t>(JackNoStartServer | JackServerName);
    // No server is an answer here, not an error worth libjack's complaints.
    void (*complain)(const char*) = jack_error_callback;
    jack_set_error_function([](const char*) {});
    jack_client_t* probe = jack_client_open("orc-probe", openOptions, &status, name.c_str());
    jack_set_error_function(complain);
    if (probe == nullptr)
        return false;
    jack_client_close(probe);
    return true;
}

void JackServer::Stop()
{
    running_ = false;
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    kill(pid_, SIGCONT); // a frozen server takes the signal only once it runs
    if (!HasEnded(pid_, std::chrono::seconds(5))) {
        kill(pid_, SIGKILL);
        HasEnded(pid_, std::chrono::seconds(5));
    }
    pid_ = -1;
}

void JackServer::Freeze(bool frozen)
{
    if (pid_ > 0)
        kill(pid_, frozen ? SIGSTOP : SIGCONT);
}

std::string JackServer::ReadLog() const
{
    std::ifstream log(logPath_);
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
}

} // namespace cantalo::test
