#pragma once
// The sound input behind a capture device: a live input or an audio file. It fills the device's
// ring of blocks with 16-bit mono samples at 44100 Hz, looping over the ring, signals the ring's
// notify event at every block boundary it passes, and reports how far the ring is complete. Each
// step of opening fails on its own, so that the device can give its own code for it.

#include <string>

#include "audio/EventGroup.h"

namespace cantalo {

namespace capture {
constexpr unsigned kSampleRate = 44100;
constexpr unsigned kChannels = 1;
constexpr unsigned kBytesPerSample = 2;
constexpr unsigned kBytesPerFrame = kChannels * kBytesPerSample;
constexpr unsigned kBlockFrames = 2048; // the block of this system, and the size used for 0
constexpr unsigned kRingBlocks = 16;
} // namespace capture

// The device's ring as a source sees it. The device owns the memory and the event.
struct CaptureRing
{
    short* samples = nullptr; // blockCount * blockFrames samples
    unsigned blockFrames = 0;
    unsigned blockCount = 0;
    EventGroup* events = nullptr;
    unsigned notifyEvent = 0;

    unsigned Frames() const { return blockFrames * blockCount; }
    unsigned Bytes() const { return Frames() * capture::kBytesPerFrame; }
    unsigned BlockBytes() const { return blockFrames * capture::kBytesPerFrame; }
    void SignalBlock() const
    {
        if (events != nullptr)
            events->Set(notifyEvent);
    }
};

class CaptureSource
{
public:
    virtual ~CaptureSource() = default;

    // Chooses the input to open; false when there is none.
    virtual bool FindInput() = 0;
    // Creates what the chosen input needs before it can have a buffer; false when it cannot.
    virtual bool CreateCapture() = 0;
    // Prepares to fill `ring` from its start; false when the input cannot be set up for it.
    // The ring stays valid until Release.
    virtual bool CreateBuffer(const CaptureRing& ring) = 0;
    // Begins filling the ring, over and over until Release; starting a running input succeeds.
    virtual bool Start() = 0;
    // Byte offset in the ring up to which the data is complete (everything before it, modulo
    // the ring, has been written); false when the position cannot be read. May run on the
    // capture thread at the same time as Release on the owner's thread.
    virtual bool GetCurrentPosition(unsigned& position) = 0;
    // The device has handed on everything before readOffset (a byte offset in the ring). Called
    // on the capture thread; must not block.
    virtual void BlocksRead(unsigned readOffset) { (void)readOffset; }
    // Stops filling and signalling and releases everything CreateCapture and CreateBuffer made.
    // Nothing is written into the ring after it returns. Releasing twice is harmless.
    virtual void Release() = 0;

    // What went wrong at the last failure, for the user; empty when nothing failed.
    virtual std::string LastError() const = 0;
};

} // namespace cantalo
