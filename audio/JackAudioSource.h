#pragma once
// Live sound input from a JACK server through libjack. A client of its own (named by the settings,
// its port "inport 0") has its input connected to the first output port of the chosen JACK client:
// the one that owns the first physical capture port, or the first whose name holds the settings'
// name part. The process callback turns the samples into 16 bits and writes them into the ring; it
// never blocks, locks or allocates. Each step reports false and LastError() says why.
// A server that shuts down (its farewell) or stops answering (no cycle for a while) makes the input
// gone. Such a client is never deactivated nor closed: libjack would cancel its own threads in the
// middle of their farewell, or wait for a hung server for ever. It is set aside for the life of the
// program instead, detached from the ring, with everything its callbacks reach.

#include <atomic>
#include <memory>
#include <string>

#include "audio/CaptureSource.h"
#include "audio/InputWatch.h"
#include "audio/RingWriter.h"

struct _jack_client;
struct _jack_port;

namespace cantalo {

class JackAudioSource final : public CaptureSource
{
public:
    struct Settings
    {
        std::string device;                   // part of a JACK client's name; empty: the default
        std::string clientName = "orcantalo"; // our client's name
    };

    explicit JackAudioSource(Settings settings);
    ~JackAudioSource() override;

    bool FindInput() override;
    bool CreateCapture() override;
    bool CreateBuffer(const CaptureRing& ring) override;
    bool Start() override;
    bool GetCurrentPosition(unsigned& position) override;
    void Release() override;
    std::string LastError() const override;

    // The JACK client FindInput chose to listen to.
    const std::string& DeviceName() const { return deviceName_; }

private:
    // What libjack's threads reach through the callbacks' argument.
    struct Shared
    {
        _jack_port* port = nullptr;
        RingWriter writer;
        std::atomic<bool> shutDown{false}; // the server said farewell
    };

    static int Process(unsigned frames, void* shared);
    static void OnShutdown(int code, const char* reason, void* shared);
    // Closes the client, or sets it aside when its server has gone.
    void CloseClient();

    Settings settings_;
    std::string deviceName_;
    std::string lastError_; // the owner's thread's
    _jack_client* client_ = nullptr;
    bool active_ = false;
    // Replaced only by CreateCapture, so the capture thread may read it beside Release.
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    CaptureRing ring_;
    InputWatch watch_;
};

} // namespace cantalo
