#pragma once
// The producer's side of a capture ring: copies samples in at the write position, wrapping round
// the ring, publishes the new position and signals the ring's notify event once per write that
// completes a block. Write never blocks, locks or allocates, so an audio callback may call it.
// Detach is a barrier: once it returns, no write touches the ring.

#include <atomic>
#include <cstdint>

#include "audio/CaptureSource.h"

namespace cantalo {

class RingWriter
{
public:
    // Starts writing at the beginning of `ring`.
    void Attach(const CaptureRing& ring);
    // Writes nothing more until the next Attach; waits for a write in progress to finish.
    void Detach();

    // One thread writes at a time.
    void Write(const short* samples, unsigned count);

    // Byte offset in the ring of the end of the written data.
    unsigned Position() const;
    // Frames written since Attach.
    std::uint64_t FramesWritten() const { return written_.load(std::memory_order_acquire); }

private:
    void WriteAttached(const short* samples, unsigned count);

    CaptureRing ring_;
    std::atomic<bool> attached_{false};
    std::atomic<int> writing_{0}; // writes past their check of attached_
    std::atomic<std::uint64_t> written_{0};
};

} // namespace cantalo
