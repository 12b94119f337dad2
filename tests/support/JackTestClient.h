#pragma once
// A JACK client for tests that listens to what the program sends: one MIDI input whose events
// are kept in arrival order, and two audio inputs whose peak level is tracked. The process
// callback only copies into a lock-free ring and updates an atomic.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

namespace cantalo::testing {

class JackTestClient
{
public:
    using Message = std::vector<std::uint8_t>;

    // Connects to the default server (JACK_DEFAULT_SERVER) without starting one.
    explicit JackTestClient(const std::string& name);
    ~JackTestClient();
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    bool Ok() const { return active_; }
    std::string MidiInputName() const;
    std::vector<std::string> AudioInputNames() const;

    // Full names of the ports matching the pattern, of MIDI or audio type, with the flags.
    std::vector<std::string> FindPorts(const std::string& pattern, bool midi,
                                       unsigned long flags) const;
    bool Connect(const std::string& source, const std::string& destination);

    // Waits until at least count messages have arrived since the last Take, or the timeout.
    bool WaitForMessages(std::size_t count, std::chrono::milliseconds timeout);
    std::vector<Message> TakeMessages();

    // The highest absolute sample on either audio input since the last reset.
    float Peak() const { return peak_.load(); }
    void ResetPeak() { peak_.store(0.0f); }

private:
    static int Process(std::uint32_t frames, void* self);
    void Drain();

    jack_client_t* client_ = nullptr;
    jack_port_t* midiIn_ = nullptr;
    jack_port_t* audioIn_[2] = {nullptr, nullptr};
    jack_ringbuffer_t* ring_ = nullptr;
    std::atomic<float> peak_{0.0f};
    bool active_ = false;
    std::vector<Message> received_;
};

} // namespace cantalo::testing
