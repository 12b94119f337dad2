#pragma once
// A private JACK server for tests: jackd with the dummy driver under its own server name, so
// that tests run without a sound card and never touch a user's server. Stopped on destruction.

#include <string>
#include <sys/types.h>

namespace cantalo::testing {

class JackDummyServer
{
public:
    // Starts `jackd -n name -r -d dummy` and waits (at most a few seconds) until it answers.
    explicit JackDummyServer(std::string name, unsigned rate = 44100, unsigned period = 1024);
    ~JackDummyServer();
    JackDummyServer(const JackDummyServer&) = delete;
    JackDummyServer& operator=(const JackDummyServer&) = delete;

    bool Running() const { return running_; }
    const std::string& Name() const { return name_; }

    // Whether a server of that name answers, asking without starting one.
    static bool Answers(const std::string& name);

private:
    void Stop();

    std::string name_;
    pid_t pid_ = -1;
    bool running_ = false;
};

} // namespace cantalo::testing
