#pragma once
// The MIDI output devices of this machine, listed once at construction: -1 is the built-in
// synthesizer, 0 .. P-1 the ALSA sequencer and JACK output ports found then, and P our own
// virtual port "Orvantis Cantalo" (on JACK when a server runs, else on the ALSA sequencer; not
// listed when neither is there). Open failures are returned as -1.

#include <string>
#include <vector>

#include "midi/FluidSynthDevice.h"
#include "midi/MidiDevice.h"
#include "midi/RtMidiDevice.h"

namespace cantalo {

class SystemMidiDevice : public MidiDevice
{
public:
    static constexpr const char* kClientName = "Orvantis Cantalo";

    explicit SystemMidiDevice(std::string soundFontPath = FluidSynthDevice::kDefaultSoundFont);
    ~SystemMidiDevice() override;

    int DeviceCount() const override;
    std::string DeviceName(int deviceId) const override;
    // Opening the synthesizer while it is open only resets it, keeping its SoundFont loaded.
    int Open(int deviceId) override;
    void Close() override;
    bool IsOpen() const override;
    void Send(std::uint32_t message) override;

    // The identifier of the virtual port, or -2 when it is not listed.
    int VirtualPortId() const;
    // The synthesizer's audio driver while it is open, else empty.
    std::string SynthAudioDriver() const { return synth_.AudioDriver(); }

private:
    enum class Opened
    {
        kNone,
        kSynth,
        kPort,
    };

    std::vector<RtMidiDevice::Port> ports_;
    bool hasVirtualPort_ = false;
    RtMidiDevice::Api virtualApi_ = RtMidiDevice::Api::kJack;
    FluidSynthDevice synth_;
    RtMidiDevice port_;
    Opened opened_ = Opened::kNone;
};

} // namespace cantalo
