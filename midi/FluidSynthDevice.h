#pragma once
// The built-in synthesizer: FluidSynth playing a General MIDI SoundFont through its own audio
// driver. Open returns -1 when the SoundFont cannot be loaded or no audio output serves;
// messages sent while closed are dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cantalo {

class FluidSynthDevice
{
public:
    static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

    // audioDrivers are FluidSynth driver names tried in order; "jack" only when a JACK server
    // is already running, so that no server is started behind the user's back. clientName
    // names the JACK client, whose outputs are connected to the system's playback ports.
    explicit FluidSynthDevice(std::string soundFontPath = kDefaultSoundFont,
                              std::vector<std::string> audioDrivers = {"jack", "pulseaudio",
                                                                       "alsa"},
                              std::string clientName = "Orvantis Cantalo");
    ~FluidSynthDevice();
    FluidSynthDevice(const FluidSynthDevice&) = delete;
    FluidSynthDevice& operator=(const FluidSynthDevice&) = delete;

    // Loads the SoundFont and starts the audio output; 0 or -1. When already open the synth is
    // only reset to its initial state, which spares loading the SoundFont again (unless its JACK
    // server has gone).
    int Open();
    void Close();
    bool IsOpen() const;
    // The audio driver that serves while open, else empty.
    std::string AudioDriver() const;

    // A packed channel message: status | data1 << 8 | data2 << 16.
    void Send(std::uint32_t message);

private:
    struct Synth;

    std::string soundFontPath_;
    std::vector<std::string> audioDrivers_;
    std::string clientName_;
    std::unique_ptr<Synth> synth_;
};

} // namespace cantalo
