#pragma once
// The producer's side of a capture ring: copies samples in at the write position, wrapping round
// the ring, publishes the new position and signals the ring's notify event once per write that
// completes a block. Write never blocks, locks or allocates, so an audio callback may call it.

#include <atomic>
#include <cstdint>

#include "audio/CaptureSource.h"

namespace cantalo {

class RingWriter
{
public:
    // Starts writing at the beginning of `ring`.
    void Attach(const CaptureRing& ring);
    // Writes nothing more until the next Attach.
    void Detach();

    // One thread writes at a time.
    void Write(const short* samples, unsigned count);

    // Byte offset in the ring of the end of the written data.
    unsigned Position() const;
    // Frames written since Attach.
    std::uint64_t FramesWritten() const { return written_.load(std::memory_order_acquire); }

private:
    CaptureRing ring_;
    std::atomic<bool> attached_{false};
    std::atomic<std::uint64_t> written_{0};
};

} // namespace cantalo
