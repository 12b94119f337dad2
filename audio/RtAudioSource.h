#pragma once
// Live sound input through RtAudio: the default input of the first API that has one (JACK when a
// JACK server runs, then PulseAudio, then ALSA), or the API and device the settings name. Mono
// 16-bit at 44100 Hz, 2048 frames per buffer. The audio callback only copies into the ring and
// signals; it never blocks. RtAudio's exceptions are caught here: each step reports false and
// LastError() says why.

#include <atomic>
#include <memory>
#include <string>

#include "audio/CaptureSource.h"
#include "audio/RingWriter.h"

class RtAudio;

namespace cantalo {

class RtAudioSource final : public CaptureSource
{
public:
    struct Settings
    {
        std::string api;    // "jack", "pulse", "alsa"; empty: the first with an input
        std::string device; // part of the device's name; empty: the default input
        std::string clientName = "orcantalo"; // the JACK client's name (its port is "inport 0")
    };
    // ORC_AUDIO_API and ORC_AUDIO_DEVICE from the environment.
    static Settings SettingsFromEnvironment();

    RtAudioSource(); // settings from the environment
    explicit RtAudioSource(Settings settings);
    ~RtAudioSource() override;

    bool FindInput() override;
    bool CreateCapture() override;
    bool CreateBuffer(const CaptureRing& ring) override;
    bool Start() override;
    bool GetCurrentPosition(unsigned& position) override;
    void Release() override;
    std::string LastError() const override { return lastError_; }

    // The API ("jack", "pulse", "alsa") and device name FindInput chose.
    const std::string& ApiName() const { return apiName_; }
    const std::string& DeviceName() const { return deviceName_; }

private:
    static int AudioCallback(void* output, void* input, unsigned frames, double streamTime,
                             unsigned status, void* self);

    Settings settings_;
    std::string apiName_;
    std::string deviceName_;
    std::string lastError_;
    std::unique_ptr<RtAudio> audio_;
    RingWriter writer_;
};

} // namespace cantalo
