#pragma once
// A JACK server of a test's own: jackd with the dummy driver under a name that no other server
// uses, made this process's default server (JACK_DEFAULT_SERVER) so that every JACK client of
// the test, RtAudio's and RtMidi's included, meets it and no other. The constructor waits
// (bounded) until the server accepts clients; the destructor stops it and restores the
// JACK variables of the environment. When jackd cannot start, IsRunning() is false and Error() says
// why. Stop() takes the server away early, under the feet of its clients, while the environment
// goes on naming it.

#include <chrono>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace cantalo::test {

class JackServer
{
public:
    struct Options
    {
        unsigned sampleRate = 44100;
        unsigned period = 2048; // frames per JACK cycle
        std::chrono::milliseconds startTimeout{10000};
        // Real-time scheduling for the server and its clients' process threads (jackd -R); a
        // server that cannot have it starts without.
        bool realtime = false;
    };

    JackServer();
    explicit JackServer(Options options);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool IsRunning() const { return running_; }
    const std::string& Name() const { return name_; }
    const std::string& Error() const { return error_; }

    // Ends jackd now (bounded); the JACK variables stay as they are until destruction, so that
    // clients opened afterwards look for this server and find it gone.
    void Stop();
    // Stops jackd answering (SIGSTOP) or lets it go on (SIGCONT): a server that hangs.
    void Freeze(bool frozen);

    // Whether a server of that name accepts a client, asking without starting one.
    static bool Answers(const std::string& name);

private:
    std::string ReadLog() const;

    Options options_;
    std::string name_;
    std::string error_;
    std::string logPath_;
    pid_t pid_ = -1;
    int nameLock_ = -1; // holds the name for this server
    bool running_ = false;
    std::vector<std::pair<std::string, std::string>> previousEnvironment_;
};

} // namespace cantalo::test
