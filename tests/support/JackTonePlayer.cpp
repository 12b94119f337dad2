/*
 * Plays a sample loop from JACK's process callback, and computes such loops in Tone. The
 * constructor settles the loop and the port before activation; from then on Process alone advances
 * the position, while ConnectTo links the output to matching inputs. The frame count passes from
 * the callback to other threads through an atomic.
 */
#include "tests/support/JackTonePlayer.h"

#include <jack/jack.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <numbers>
#include <thread>

namespace cantalo::test {

JackTonePlayer::JackTonePlayer(const std::string& clientName, std::vector<float> loop)
    : loop_(std::move(loop))
{
    // Process reads a sample before it tests for the end, so the loop needs at least one; an empty
    // one becomes a single zero and plays silence.
    if (loop_.empty())
        loop_.push_back(0.0f);
    jack_status_t status{};
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client_ == nullptr) {
        error_ = "Cannot open a JACK client (status " + std::to_string(status) + ")";
        return;
    }
    port_ = jack_port_register(client_, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    if (port_ == nullptr || jack_set_process_callback(client_, &JackTonePlayer::Process, this) ||
        jack_activate(client_)) {
        error_ = "Cannot set up the JACK output port";
        jack_client_close(client_);
        client_ = nullptr;
    }
}

JackTonePlayer::~JackTonePlayer()
{
    if (client_ != nullptr) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
}

std::string JackTonePlayer::PortName() const
{
    return port_ != nullptr ? jack_port_name(port_) : std::string();
}

unsigned JackTonePlayer::SampleRate() const
{
    return client_ != nullptr ? jack_get_sample_rate(client_) : 0;
}

int JackTonePlayer::ConnectTo(const std::string& pattern, std::chrono::milliseconds wait)
{
    if (client_ == nullptr)
        return 0;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const char** ports =
            jack_get_ports(client_, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
        int connected = 0;
        if (ports != nullptr) {
            for (const char** port = ports; *port != nullptr; ++port) {
                const int result = jack_connect(client_, jack_port_name(port_), *port);
                // EEXIST means the link is already there, so a repeated call counts it instead of
                // waiting for the deadline.
                if (result == 0 || result == EEXIST)
                    ++connected;
            }
            jack_free(ports);
        }
        // One connected port is enough to return; inputs that show up later need another call. The
        // clock is read after a pass, so a zero wait still tries once.
        if (connected > 0 || std::chrono::steady_clock::now() >= deadline)
            return connected;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int JackTonePlayer::Process(unsigned frames, void* self)
{
    auto& player = *static_cast<JackTonePlayer*>(self);
    auto* out = static_cast<float*>(jack_port_get_buffer(player.port_, frames));
    for (unsigned i = 0; i < frames; ++i) {
        out[i] = player.loop_[player.position_];
        // The position carries over between cycles: with a loop of three samples, a cycle of four
        // frames plays 0, 1, 2, 0 and the next begins at 1.
        if (++player.position_ == player.loop_.size())
            player.position_ = 0;
    }
    player.played_.fetch_add(frames, std::memory_order_relaxed);
    return 0;
}

std::vector<float> JackTonePlayer::Tone(double frequency, unsigned sampleRate, double seconds,
                                        const std::vector<double>& partials, double peak)
{
    const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
    std::vector<double> wave(frames, 0.0);
    // Entry k sounds at k + 1 times the frequency: {1.0, 0.5} at 440 Hz mixes 440 Hz with 880 Hz
    // at half the amplitude.
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t k = 0; k < partials.size(); ++k)
            wave[i] += partials[k] * std::sin(2.0 * std::numbers::pi * frequency *
                                              static_cast<double>(k + 1) * i / sampleRate);
    double largest = 0.0;
    for (double value : wave)
        largest = std::max(largest, std::abs(value));
    std::vector<float> tone(frames, 0.0f);
    // With a largest value of 1.5 and a peak of 0.5, each sample shrinks to a third. If the
    // partials are missing or all zero, largest is 0 and the tone stays silent instead of dividing
    // by zero.
    if (largest > 0.0)
        for (std::size_t i = 0; i < frames; ++i)
            tone[i] = static_cast<float>(wave[i] * peak / largest);
    return tone;
}

} // namespace cantalo::test
