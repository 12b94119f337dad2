/*
 * Forks jackd with the dummy driver and ties the child's life to the object. The constructor polls
 * until a probe client gets in, the child exits or the start timeout passes, and it sets running_
 * only in the first case. A pid_ above zero means a child still to be reaped; Stop() goes by that
 * alone, so the destructor can call it again after a failed start.
 */
#include "JackDummyServer.h"

#include <jack/jack.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace cantalo::testing {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr auto kStopTimeout = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(50);

} // namespace

bool JackDummyServer::Answers(const std::string& name)
{
    jack_status_t status{};
    jack_client_t* client = jack_client_open(
        "orc-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
        name.c_str());
    if (!client) {
        return false;
    }
    jack_client_close(client);
    return true;
}

JackDummyServer::JackDummyServer(std::string name, unsigned rate, unsigned period)
    : name_(std::move(name))
{
    // The strings are built before the fork because allocating in the child could deadlock if
    // another thread held the heap lock.
    const std::string rateText = std::to_string(rate);
    const std::string periodText = std::to_string(period);
    pid_ = fork();
    if (pid_ == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execlp("jackd", "jackd", "-n", name_.c_str(), "-r", "-d", "dummy", "-r", rateText.c_str(),
               "-p", periodText.c_str(), static_cast<char*>(nullptr));
        // Reached only when exec fails; _exit skips the parent's exit handlers and copied stdio
        // buffers.
        _exit(127);
    }
    if (pid_ < 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1; // jackd gave up
            return;
        }
        if (Answers(name_)) {
            running_ = true;
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
    Stop();
}

JackDummyServer::~JackDummyServer()
{
    Stop();
}

void JackDummyServer::Stop()
{
    running_ = false;
    // kill() with -1 or 0 would signal whole groups of processes, so a reaped or failed child must
    // end here.
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(kPoll);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace cantalo::testing
