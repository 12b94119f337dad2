#pragma once
// The live sound input: JACK when a JACK server runs, then PulseAudio, then ALSA, or the API and
// device the settings name. It finds the input among those services and hands every later step to
// the source that found it (libjack's for JACK, RtAudio's for the others); failures report false
// and LastError() says why, as the chosen source does.

#include <memory>
#include <string>

#include "audio/CaptureSource.h"

namespace cantalo {

class LiveInputSource final : public CaptureSource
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

    LiveInputSource(); // settings from the environment
    explicit LiveInputSource(Settings settings);
    ~LiveInputSource() override;

    bool FindInput() override;
    bool CreateCapture() override;
    bool CreateBuffer(const CaptureRing& ring) override;
    bool Start() override;
    bool GetCurrentPosition(unsigned& position) override;
    void Release() override;
    std::string LastError() const override;

    // The API ("jack", "pulse", "alsa") and device name FindInput chose.
    const std::string& ApiName() const { return apiName_; }
    const std::string& DeviceName() const { return deviceName_; }

private:
    Settings settings_;
    std::string apiName_;
    std::string deviceName_;
    std::string lastError_;
    // Chosen by FindInput; kept until the next FindInput, so that the capture thread may ask its
    // position beside a Release.
    std::unique_ptr<CaptureSource> chosen_;
};

} // namespace cantalo
