#include "midi/FluidSynthDevice.h"

#include "midi/ChannelMessages.h"
#include "midi/JackServerWatch.h"

#include <fluidsynth.h>

#include <utility>

namespace cantalo {

namespace {

// One voice plays at a time, so the synth can be louder than FluidSynth's polyphonic default.
constexpr double kGain = 0.5;

struct SettingsDeleter
{
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter
{
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct DriverDeleter
{
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
};

} // namespace

// Members are destroyed in reverse order: the audio driver stops before the synth goes, and the
// synth before its settings.
struct FluidSynthDevice::Synth
{
    ~Synth()
    {
        // The JACK client of a server that has gone cannot be closed safely; it is left alone.
        // One whose server hangs would wait for it for ever, and its callback may still come
        // when the server goes on, so everything the callback reaches is left alone with it.
        if (jackWatch && jackWatch->ServerGone()) {
            static_cast<void>(driver.release());
        } else if (jackWatch && jackWatch->ServerHung()) {
            static_cast<void>(driver.release());
            static_cast<void>(synth.release());
            static_cast<void>(settings.release());
        }
    }

    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings;
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
    std::unique_ptr<JackServerWatch> jackWatch; // while the JACK driver plays
    std::unique_ptr<fluid_audio_driver_t, DriverDeleter> driver;
    std::string driverName;
};

FluidSynthDevice::FluidSynthDevice(std::string soundFontPath, std::vector<std::string> audioDrivers,
                                   std::string clientName)
    : soundFontPath_(std::move(soundFontPath)), audioDrivers_(std::move(audioDrivers)),
      clientName_(std::move(clientName))
{}

FluidSynthDevice::~FluidSynthDevice() = default;

int FluidSynthDevice::Open()
{
    // A JACK driver whose server has gone plays nowhere; it is opened anew instead.
    if (synth_ && synth_->jackWatch && synth_->jackWatch->ServerGone()) {
        synth_.reset();
    }
    if (synth_) {
        fluid_synth_system_reset(synth_->synth.get());
        return 0;
    }

    auto synth = std::make_unique<Synth>();
    synth->settings.reset(new_fluid_settings());
    if (!synth->settings) {
        return -1;
    }
    fluid_settings_t* settings = synth->settings.get();
    fluid_settings_setnum(settings, "synth.gain", kGain);
    fluid_settings_setstr(settings, "audio.jack.id", clientName_.c_str());
    fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
    fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "music");
    // The General MIDI SoundFont holds 140 MB of samples; only those of the programs played
    // are read into memory, when they are first needed.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);

    synth->synth.reset(new_fluid_synth(settings));
    if (!synth->synth) {
        return -1;
    }

    // The audio output first: without one there is no point in loading 140 MB of samples.
    for (const std::string& name : audioDrivers_) {
        // FluidSynth's JACK driver would start a server when none runs; the watch asks without.
        std::unique_ptr<JackServerWatch> watch;
        if (name == "jack") {
            watch = std::make_unique<JackServerWatch>(clientName_ + " watch");
            if (!watch->Connected()) {
                continue;
            }
        }
        if (fluid_settings_setstr(settings, "audio.driver", name.c_str()) != FLUID_OK) {
            continue;
        }
        synth->driver.reset(new_fluid_audio_driver(settings, synth->synth.get()));
        if (synth->driver) {
            synth->driverName = name;
            synth->jackWatch = std::move(watch);
            break;
        }
    }
    if (!synth->driver) {
        return -1;
    }
    if (fluid_synth_sfload(synth->synth.get(), soundFontPath_.c_str(), 1) == FLUID_FAILED) {
        return -1;
    }
    synth_ = std::move(synth);
    return 0;
}

void FluidSynthDevice::Close()
{
    synth_.reset();
}

bool FluidSynthDevice::IsOpen() const
{
    return synth_ != nullptr;
}

std::string FluidSynthDevice::AudioDriver() const
{
    return synth_ ? synth_->driverName : std::string();
}

void FluidSynthDevice::Send(std::uint32_t message)
{
    if (!synth_) {
        return;
    }
    fluid_synth_t* synth = synth_->synth.get();
    const int status = message & 0xF0;
    const int channel = message & 0x0F;
    const int data1 = (message >> 8) & 0x7F;
    const int data2 = (message >> 16) & 0x7F;
    switch (status) {
    case midi::kNoteOff:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case midi::kNoteOn:
        if (data2 == 0) {
            fluid_synth_noteoff(synth, channel, data1);
        } else {
            fluid_synth_noteon(synth, channel, data1, data2);
        }
        break;
    case midi::kKeyPressure:
        fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case midi::kControlChange:
        fluid_synth_cc(synth, channel, data1, data2);
        break;
    case midi::kProgramChange:
        fluid_synth_program_change(synth, channel, data1);
        break;
    case midi::kChannelPressure:
        fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case midi::kPitchBend:
        fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7);
        break;
    default:
        break;
    }
}

} // namespace cantalo
