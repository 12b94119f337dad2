#pragma once
// One MIDI output through RtMidi: a port of the ALSA sequencer or of JACK that something else
// offers, or a virtual port of our own that other programs connect to. RtMidi's exceptions and
// error reports stay in here; the operations return 0 or -1.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RtMidiOut;

namespace cantalo {

class JackServerWatch;

class RtMidiDevice
{
public:
    enum class Api
    {
        kAlsa,
        kJack,
    };

    struct Port
    {
        Api api;
        std::string name; // as RtMidi names it; the port is found by this name when opened
    };

    struct PortList
    {
        std::vector<Port> ports; // ALSA sequencer ports first, then JACK ports
        bool alsaAvailable = false;
        bool jackAvailable = false; // a JACK server answered
    };

    // The output ports there are now. An API without its service here (no /dev/snd/seq, no
    // JACK server) contributes no ports. Starts no JACK server.
    static PortList ListPorts(const std::string& clientName);

    // clientName names our ALSA or JACK client and the port it opens.
    explicit RtMidiDevice(std::string clientName);
    ~RtMidiDevice();
    RtMidiDevice(const RtMidiDevice&) = delete;
    RtMidiDevice& operator=(const RtMidiDevice&) = delete;

    // Each closes what was open first. -1 when the port has gone or the service refuses.
    int OpenPort(const Port& port);
    int OpenVirtualPort(Api api);
    void Close();
    bool IsOpen() const;

    // A packed channel message: status | data1 << 8 | data2 << 16, sent with the length its
    // status calls for (two bytes for program change and channel pressure).
    void Send(std::uint32_t message);

private:
    // A new RtMidiOut for the API with our error callback, or null when the service is missing.
    std::unique_ptr<RtMidiOut> Connect(Api api);
    // Keeps an output that opened as the current one; drops one that did not. 0 or -1.
    int Adopt(std::unique_ptr<RtMidiOut> out, Api api, bool opened);

    std::string clientName_;
    std::unique_ptr<RtMidiOut> out_;
    Api api_ = Api::kAlsa;                       // of the open output
    std::unique_ptr<JackServerWatch> jackWatch_; // while a JACK output is open
    std::atomic<bool> sentSinceDrain_{false};    // a message may still wait for its cycle
    std::atomic<bool> failed_{false};            // RtMidi reported an error on the current output
};

} // namespace cantalo
