#pragma once
// Delivers the sound input to a client as whole blocks of 16-bit mono samples at 44100 Hz.
// A platform source fills a ring of 16 blocks and signals each block boundary; the device's
// capture thread hands every whole block that is ready to the client's block function.
// Failures are the converter's negative codes (engine/ConverterErrors.h).
//
// CONTRACT (used by the converter engine): the public API below. The source interface and the
// internals are the capture device's own.

#include <memory>

namespace cantalo {

using BlockCallback = void (*)(const short* samples, unsigned count);

// What the capture device calls back, in this order of operations.
class CaptureClient
{
public:
    virtual BlockCallback GetBlockCallback() = 0;
    virtual void OnCaptureStarted() = 0;
    virtual void OnCaptureStopped() = 0;
    virtual void OnCaptureError(int code) = 0;

protected:
    ~CaptureClient() = default;
};

class CaptureSource; // the platform stand-in: live input (RtAudio) or an audio file

class CaptureDevice
{
public:
    explicit CaptureDevice(std::unique_ptr<CaptureSource> source);
    ~CaptureDevice(); // Stop, then Close

    int Open(CaptureClient* client, unsigned blockFrames); // 0, -9, -1 or -10
    int Close();                                           // 0; -14 reported while running
    int Start();                                           // 0 or -8
    int Stop();                                            // 0
};

} // namespace cantalo
