/*
 * Presents the built-in synthesizer, the system's MIDI ports and one virtual port as a single
 * numbered list, and forwards messages to whichever one is open. The constructor fixes the list;
 * Open picks a device by number and records its sort in opened_, which then steers Send. Opening
 * one sort of device closes the other.
 */
#include "midi/SystemMidiDevice.h"

#include <algorithm>
#include <utility>

namespace cantalo {

namespace {

std::string ApiName(RtMidiDevice::Api api)
{
    return api == RtMidiDevice::Api::kAlsa ? "ALSA" : "JACK";
}

} // namespace

SystemMidiDevice::SystemMidiDevice(std::string soundFontPath)
    : synth_(std::move(soundFontPath)), port_(kClientName)
{
    RtMidiDevice::PortList list = RtMidiDevice::ListPorts(kClientName);
    // Device numbers index this vector, so its order must stay as the constructor leaves it. Ports
    // with equal names keep the order they were listed in.
    ports_ = std::move(list.ports);
    // By name, so that a device number means the same port from one start to the next while
    // the same ports exist (the systems list them in the order they appeared).
    std::stable_sort(
        ports_.begin(), ports_.end(),
        [](const RtMidiDevice::Port& a, const RtMidiDevice::Port& b) { return a.name < b.name; });
    // JACK first: a JACK user routes MIDI there, and on ALSA the sequencer is always present.
    if (list.jackAvailable) {
        hasVirtualPort_ = true;
        virtualApi_ = RtMidiDevice::Api::kJack;
    } else if (list.alsaAvailable) {
        hasVirtualPort_ = true;
        virtualApi_ = RtMidiDevice::Api::kAlsa;
    }
}

SystemMidiDevice::~SystemMidiDevice()
{
    Close();
}

int SystemMidiDevice::DeviceCount() const
{
    return static_cast<int>(ports_.size()) + (hasVirtualPort_ ? 1 : 0);
}

int SystemMidiDevice::VirtualPortId() const
{
    // The virtual port comes right after the sorted ports: with three of them, numbered 0 to 2, it
    // is 3 and DeviceCount returns 4.
    return hasVirtualPort_ ? static_cast<int>(ports_.size()) : -2;
}

std::string SystemMidiDevice::DeviceName(int deviceId) const
{
    if (deviceId == -1) {
        return "Built-in synthesizer (FluidSynth)";
    }
    if (deviceId >= 0 && deviceId < static_cast<int>(ports_.size())) {
        const RtMidiDevice::Port& port = ports_[deviceId];
        return port.name + " (" + ApiName(port.api) + ")";
    }
    if (deviceId == VirtualPortId()) {
        return std::string(kClientName) + " (virtual " + ApiName(virtualApi_) + " port)";
    }
    return {};
}

int SystemMidiDevice::Open(int deviceId)
{
    // The synthesizer is not closed here yet: reopening it must find it still open to keep its
    // SoundFont.
    port_.Close();
    if (deviceId == -1) {
        opened_ = synth_.Open() == 0 ? Opened::kSynth : Opened::kNone;
        return opened_ == Opened::kSynth ? 0 : -1;
    }
    synth_.Close();
    // The old device is closed by now, so if opening fails, nothing is open and Send discards
    // messages.
    opened_ = Opened::kNone;
    int result = -1;
    if (deviceId >= 0 && deviceId < static_cast<int>(ports_.size())) {
        result = port_.OpenPort(ports_[deviceId]);
    } else if (deviceId == VirtualPortId()) {
        result = port_.OpenVirtualPort(virtualApi_);
    }
    if (result == 0) {
        opened_ = Opened::kPort;
    }
    return result;
}

void SystemMidiDevice::Close()
{
    port_.Close();
    synth_.Close();
    opened_ = Opened::kNone;
}

bool SystemMidiDevice::IsOpen() const
{
    return opened_ != Opened::kNone;
}

void SystemMidiDevice::Send(std::uint32_t message)
{
    switch (opened_) {
    case Opened::kSynth:
        synth_.Send(message);
        break;
    case Opened::kPort:
        port_.Send(message);
        break;
    case Opened::kNone:
        break;
    }
}

} // namespace cantalo
