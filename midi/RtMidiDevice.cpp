#include "midi/RtMidiDevice.h"

#include "audio/QuietProbe.h"
#include "midi/ChannelMessages.h"
#include "midi/JackServerWatch.h"

#include <RtMidi.h>

#include <thread>
#include <utility>

namespace cantalo {

namespace {

// JACK hands queued messages to the port in the client's next cycle and the reader may take
// them a cycle later still; a port closed sooner loses them, and with them the note offs of a
// Silence just before a device change. On a busy machine the cycles come late, so the close
// waits for the cycles themselves, up to a limit.
constexpr unsigned kJackDrainCycles = 3;
constexpr auto kJackDrainLimit = std::chrono::milliseconds(2000);

RtMidi::Api ToRtMidi(RtMidiDevice::Api api)
{
    return api == RtMidiDevice::Api::kAlsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
}

// With a callback set RtMidi reports instead of throwing or printing.
void NoteError(RtMidiError::Type, const std::string&, void* userData)
{
    static_cast<std::atomic<bool>*>(userData)->store(true);
}

} // namespace

RtMidiDevice::PortList RtMidiDevice::ListPorts(const std::string& clientName)
{
    PortList list;
    for (Api api : {Api::kAlsa, Api::kJack}) {
        try {
            QuietProbe quiet;
            RtMidiOut out(ToRtMidi(api), clientName);
            std::atomic<bool> failed{false};
            out.setErrorCallback(&NoteError, &failed);
            // For JACK this is where the client connects; a missing server is reported here.
            const unsigned count = out.getPortCount();
            if (failed) {
                continue;
            }
            (api == Api::kAlsa ? list.alsaAvailable : list.jackAvailable) = true;
            for (unsigned i = 0; i < count; ++i) {
                std::string name = out.getPortName(i);
                if (!failed && !name.empty()) {
                    list.ports.push_back(Port{api, std::move(name)});
                }
            }
        } catch (const std::exception&) {
            // No sequencer device, or the library cannot reach the service: no ports.
        }
    }
    return list;
}

RtMidiDevice::RtMidiDevice(std::string clientName) : clientName_(std::move(clientName)) {}

RtMidiDevice::~RtMidiDevice()
{
    Close();
}

std::unique_ptr<RtMidiOut> RtMidiDevice::Connect(Api api)
{
    QuietProbe quiet;
    failed_ = false;
    if (api == Api::kJack) {
        jackWatch_ = std::make_unique<JackServerWatch>(clientName_ + " watch");
        if (!jackWatch_->Connected()) {
            jackWatch_.reset();
            return nullptr;
        }
    }
    try {
        auto out = std::make_unique<RtMidiOut>(ToRtMidi(api), clientName_);
        out->setErrorCallback(&NoteError, &failed_);
        // Makes the JACK client connect now, so that a missing server shows before a port is
        // registered on a client that does not exist.
        out->getPortCount();
        if (failed_) {
            return nullptr;
        }
        return out;
    } catch (const std::exception&) {
        return nullptr;
    }
}

int RtMidiDevice::OpenPort(const Port& port)
{
    Close();
    std::unique_ptr<RtMidiOut> out = Connect(port.api);
    bool opened = false;
    if (out) {
        try {
            // Port numbers shift as other programs come and go; the name is what was listed.
            const unsigned count = out->getPortCount();
            for (unsigned i = 0; i < count; ++i) {
                if (out->getPortName(i) == port.name) {
                    out->openPort(i, clientName_);
                    break;
                }
            }
            opened = !failed_ && out->isPortOpen();
        } catch (const std::exception&) {
        }
    }
    return Adopt(std::move(out), port.api, opened);
}

int RtMidiDevice::OpenVirtualPort(Api api)
{
    Close();
    std::unique_ptr<RtMidiOut> out = Connect(api);
    bool opened = false;
    if (out) {
        try {
            out->openVirtualPort(clientName_);
            opened = !failed_;
        } catch (const std::exception&) {
        }
    }
    return Adopt(std::move(out), api, opened);
}

int RtMidiDevice::Adopt(std::unique_ptr<RtMidiOut> out, Api api, bool opened)
{
    if (!opened) {
        out.reset();
        jackWatch_.reset();
        return -1;
    }
    out_ = std::move(out);
    api_ = api;
    return 0;
}

void RtMidiDevice::Close()
{
    if (!out_) {
        return;
    }
    if (jackWatch_ && jackWatch_->MustAbandon()) {
        // Its JACK client cannot be closed safely, or not without waiting for ever: it is left
        // alone.
        static_cast<void>(out_.release());
        jackWatch_.reset();
        return;
    }
    if (jackWatch_ && sentSinceDrain_.exchange(false)) {
        jackWatch_->WaitForCycles(kJackDrainCycles, kJackDrainLimit);
    }
    try {
        out_->closePort();
    } catch (const std::exception&) {
    }
    out_.reset();
    jackWatch_.reset();
}

bool RtMidiDevice::IsOpen() const
{
    return out_ != nullptr;
}

void RtMidiDevice::Send(std::uint32_t message)
{
    if (!out_) {
        return;
    }
    const unsigned char bytes[3] = {
        static_cast<unsigned char>(message & 0xFF),
        static_cast<unsigned char>((message >> 8) & 0x7F),
        static_cast<unsigned char>((message >> 16) & 0x7F),
    };
    const std::uint8_t status = bytes[0] & 0xF0;
    const std::size_t length =
        status == midi::kProgramChange || status == midi::kChannelPressure ? 2 : 3;
    sentSinceDrain_.store(true, std::memory_order_relaxed);
    try {
        out_->sendMessage(bytes, length);
    } catch (const std::exception&) {
        // A send that fails is ignored, as on every device.
    }
}

} // namespace cantalo
