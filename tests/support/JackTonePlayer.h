#pragma once
// A JACK client with one output port ("out") that plays a loop of samples over and over, to feed
// a sound input under test. It connects to the current default server (see JackServer). When it
// cannot open, IsOpen() is false and Error() says why.

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace cantalo::test {

class JackTonePlayer
{
public:
    JackTonePlayer(const std::string& clientName, std::vector<float> loop);
    ~JackTonePlayer();
    JackTonePlayer(const JackTonePlayer&) = delete;
    JackTonePlayer& operator=(const JackTonePlayer&) = delete;

    bool IsOpen() const { return client_ != nullptr; }
    const std::string& Error() const { return error_; }
    // "client:out".
    std::string PortName() const;
    unsigned SampleRate() const;

    // Connects "out" to every input port whose full name matches `pattern`, a JACK port
    // expression such as "orcantalo:.*". Waits (bounded) for such ports to appear; a client's
    // ports show once it is active (the live input's once it is started). Returns the number
    // of ports connected.
    int ConnectTo(const std::string& pattern,
                  std::chrono::milliseconds wait = std::chrono::milliseconds(5000));
    // Frames played so far.
    unsigned long long FramesPlayed() const { return played_.load(std::memory_order_relaxed); }

    // `seconds` of a tone at `frequency` with the given partial amplitudes (the first is the
    // fundamental), scaled so that its peak is `peak`. A whole number of seconds and a whole
    // frequency make a seamless loop.
    static std::vector<float> Tone(double frequency, unsigned sampleRate, double seconds,
                                   const std::vector<double>& partials = {1.0}, double peak = 0.5);

private:
    static int Process(unsigned frames, void* self);

    std::string error_;
    std::vector<float> loop_;
    std::size_t position_ = 0; // the process thread's
    std::atomic<unsigned long long> played_{0};
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};

} // namespace cantalo::test
