/*
 * Collects MIDI messages and a peak level on JACK's process thread and hands them to the test's
 * thread. Process packs each event into a ring as one length byte plus its data; WaitForMessages
 * and TakeMessages unpack it through Drain into received_, which the callback leaves alone. Ring
 * and ports must exist before activation, since Process uses them without checking.
 */
#include "tests/support/JackTestClient.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <cmath>
#include <thread>
#include <utility>

namespace cantalo::testing {

namespace {

// The ring keeps one byte unused, so 65535 are usable: up to 16383 three-byte messages, at four
// bytes each, can wait between drains.
constexpr std::size_t kRingBytes = 1 << 16;
constexpr std::size_t kLongestMessage = 255;
constexpr auto kPoll = std::chrono::milliseconds(10);

} // namespace

JackTestClient::JackTestClient(const std::string& name)
{
    jack_status_t status{};
    client_ = jack_client_open(name.c_str(), JackNoStartServer, &status);
    if (!client_) {
        return;
    }
    ring_ = jack_ringbuffer_create(kRingBytes);
    midiIn_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    audioIn_[0] = jack_port_register(client_, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    audioIn_[1] = jack_port_register(client_, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    // Returning here leaves active_ false, so Ok() reports the failure; the destructor still
    // releases whatever was created.
    if (!ring_ || !midiIn_ || !audioIn_[0] || !audioIn_[1]) {
        return;
    }
    jack_set_process_callback(client_, &JackTestClient::Process, this);
    active_ = jack_activate(client_) == 0;
}

JackTestClient::~JackTestClient()
{
    if (client_) {
        // The callback must have stopped before the ring is freed below, because Process writes to
        // it.
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    if (ring_) {
        jack_ringbuffer_free(ring_);
    }
}

int JackTestClient::Process(std::uint32_t frames, void* arg)
{
    auto* self = static_cast<JackTestClient*>(arg);
    void* midi = jack_port_get_buffer(self->midiIn_, frames);
    const std::uint32_t count = jack_midi_get_event_count(midi);
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        // The size has to fit the ring's single length byte, so a longer event is left out whole
        // rather than cut.
        if (jack_midi_event_get(&event, midi, i) != 0 || event.size > kLongestMessage) {
            continue;
        }
        // Length and data go in together or not at all, which keeps the framing intact for Drain;
        // when the ring is full, the rest of this cycle's events are dropped too.
        if (jack_ringbuffer_write_space(self->ring_) < event.size + 1) {
            break;
        }
        const auto size = static_cast<unsigned char>(event.size);
        jack_ringbuffer_write(self->ring_, reinterpret_cast<const char*>(&size), 1);
        jack_ringbuffer_write(self->ring_, reinterpret_cast<const char*>(event.buffer), event.size);
    }
    float peak = self->peak_.load();
    for (jack_port_t* port : self->audioIn_) {
        const auto* samples = static_cast<const float*>(jack_port_get_buffer(port, frames));
        for (std::uint32_t i = 0; i < frames; ++i) {
            // fmax returns the other operand for a NaN sample, so one cannot spoil the peak.
            peak = std::fmax(peak, std::fabs(samples[i]));
        }
    }
    // Only this thread raises the peak; a reset in between is overwritten at worst by one period.
    self->peak_.store(peak);
    return 0;
}

std::string JackTestClient::MidiInputName() const
{
    return midiIn_ ? jack_port_name(midiIn_) : "";
}

std::vector<std::string> JackTestClient::AudioInputNames() const
{
    std::vector<std::string> names;
    for (jack_port_t* port : audioIn_) {
        if (port) {
            names.emplace_back(jack_port_name(port));
        }
    }
    return names;
}

std::vector<std::string> JackTestClient::FindPorts(const std::string& pattern, bool midi,
                                                   unsigned long flags) const
{
    std::vector<std::string> names;
    if (!client_) {
        return names;
    }
    const char** ports = jack_get_ports(
        client_, pattern.c_str(), midi ? JACK_DEFAULT_MIDI_TYPE : JACK_DEFAULT_AUDIO_TYPE, flags);
    if (ports) {
        for (const char** p = ports; *p; ++p) {
            names.emplace_back(*p);
        }
        jack_free(ports);
    }
    return names;
}

bool JackTestClient::Connect(const std::string& source, const std::string& destination)
{
    return client_ && jack_connect(client_, source.c_str(), destination.c_str()) == 0;
}

void JackTestClient::Drain()
{
    unsigned char size = 0;
    while (jack_ringbuffer_read_space(ring_) >= 1) {
        jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&size), 1);
        // Process writes length and data in two steps, so the length is only peeked at until
        // everything is readable: a three-byte message needs four bytes, and with fewer it stays
        // for the next Drain.
        if (jack_ringbuffer_read_space(ring_) < std::size_t(size) + 1) {
            break;
        }
        jack_ringbuffer_read_advance(ring_, 1);
        Message message(size);
        jack_ringbuffer_read(ring_, reinterpret_cast<char*>(message.data()), size);
        received_.push_back(std::move(message));
    }
}

// Drains before looking at the clock, so a zero timeout still checks once. Messages stay in
// received_, so those not yet taken count towards the next wait.
bool JackTestClient::WaitForMessages(std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (ring_) {
            Drain();
        }
        if (received_.size() >= count) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

std::vector<JackTestClient::Message> JackTestClient::TakeMessages()
{
    if (ring_) {
        Drain();
    }
    return std::exchange(received_, {});
}

} // namespace cantalo::testing
