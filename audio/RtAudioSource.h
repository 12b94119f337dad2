#pragma once
// Live sound input through RtAudio: the default input of the first API that has one (JACK when a
// JACK server runs, then PulseAudio, then ALSA), or the API and device the settings name. Mono
// 16-bit at 44100 Hz, 2048 frames per buffer. The audio callback only copies into the ring and
// signals; it never blocks. RtAudio's exceptions are caught here: each step reports false and
// LastError() says why. An input that stops delivering sound once started (its device or sound
// server has gone: RtAudio then closes the stream by itself) is noticed by a watch thread: the
// capture position can no longer be read, so the capture device reports a read failure. Such a
// JACK stream is left to RtAudio's own closing, which must not meet a second close; one that
// nobody closes in time (a server that hangs) is set aside open, never closed nor freed, since
// closing it would wait for the server for ever.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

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

    // How long a started input may deliver nothing before it counts as gone; the first sound
    // may take longer to come.
    static constexpr std::chrono::milliseconds kSilentLimit{2000};
    static constexpr std::chrono::milliseconds kFirstSoundLimit{5000};
    // How long a release waits for RtAudio to close a gone JACK stream by itself.
    static constexpr std::chrono::milliseconds kOwnCloseLimit{1000};

    RtAudioSource(); // settings from the environment
    explicit RtAudioSource(Settings settings);
    ~RtAudioSource() override;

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
    static int AudioCallback(void* output, void* input, unsigned frames, double streamTime,
                             unsigned status, void* writer);
    void Watch();
    void StopWatching();
    // After the input has gone: true once RtAudio has closed the stream itself, or the stream
    // was never JACK's; false when it is still open after kOwnCloseLimit.
    bool WaitForOwnClose();

    Settings settings_;
    std::string apiName_;
    std::string deviceName_;
    std::string lastError_; // the owner's thread's
    std::unique_ptr<RtAudio> audio_;
    // The audio callback's only reach. A stream set aside keeps its writer, detached; the next
    // buffer gets a writer of its own.
    std::shared_ptr<RingWriter> writer_ = std::make_shared<RingWriter>();
    bool writerSetAside_ = false;
    CaptureRing ring_;

    // The watch thread: it checks that sound keeps coming while the input runs.
    std::thread watch_;
    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    bool watching_ = false; // under watchMutex_
    std::atomic<bool> gone_{false};
};

} // namespace cantalo
