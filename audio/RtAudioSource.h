#pragma once
// Live sound input through RtAudio's PulseAudio or ALSA API: the default input of the API, or the
// first input device whose name holds the settings' name part. Mono 16-bit at 44100 Hz, 2048 frames
// per buffer. The audio callback only copies into the ring and signals; it never blocks. RtAudio's
// exceptions are caught here: each step reports false and LastError() says why. An input that
// stops delivering sound once started (its device or sound server has gone) is noticed by a
// watch: the capture position can no longer be read, so the capture device reports a read failure.

#include <memory>
#include <string>

#include "audio/CaptureSource.h"
#include "audio/InputWatch.h"
#include "audio/RingWriter.h"

class RtAudio;

namespace cantalo {

class RtAudioSource final : public CaptureSource
{
public:
    struct Settings
    {
        std::string api;                      // "pulse" or "alsa"
        std::string device;                   // part of the device's name; empty: the default input
        std::string clientName = "orcantalo"; // the stream's name
    };

    explicit RtAudioSource(Settings settings);
    ~RtAudioSource() override;

    bool FindInput() override;
    bool CreateCapture() override;
    bool CreateBuffer(const CaptureRing& ring) override;
    bool Start() override;
    bool GetCurrentPosition(unsigned& position) override;
    void Release() override;
    std::string LastError() const override;

    const std::string& DeviceName() const { return deviceName_; }

private:
    static int AudioCallback(void* output, void* input, unsigned frames, double streamTime,
                             unsigned status, void* writer);

    Settings settings_;
    std::string deviceName_;
    std::string lastError_; // the owner's thread's
    std::unique_ptr<RtAudio> audio_;
    RingWriter writer_; // the audio callback's only reach
    CaptureRing ring_;
    InputWatch watch_;
};

} // namespace cantalo
