#include "audio/RingWriter.h"

#include <algorithm>
#include <thread>

namespace cantalo {

void RingWriter::Attach(const CaptureRing& ring)
{
    Detach();
    ring_ = ring;
    written_.store(0, std::memory_order_release);
    attached_.store(ring.samples != nullptr && ring.Frames() > 0, std::memory_order_release);
}

void RingWriter::Detach()
{
    // With Write's order (count itself, then look), either the write sees the detach or the
    // detach sees the write and waits for it; a write never blocks, so the wait is short.
    attached_.store(false, std::memory_order_seq_cst);
    while (writing_.load(std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

void RingWriter::Write(const short* samples, unsigned count)
{
    if (samples == nullptr || count == 0)
        return;
    writing_.fetch_add(1, std::memory_order_seq_cst);
    if (attached_.load(std::memory_order_seq_cst))
        WriteAttached(samples, count);
    writing_.fetch_sub(1, std::memory_order_release);
}

void RingWriter::WriteAttached(const short* samples, unsigned count)
{
    const unsigned frames = ring_.Frames();
    const std::uint64_t start = written_.load(std::memory_order_relaxed);
    unsigned at = static_cast<unsigned>(start % frames);
    unsigned left = count;
    while (left > 0) {
        const unsigned part = std::min(left, frames - at);
        std::copy_n(samples, part, ring_.samples + at);
        samples += part;
        left -= part;
        at = (at + part) % frames;
    }
    const std::uint64_t end = start + count;
    // The samples become visible together with the position that covers them.
    written_.store(end, std::memory_order_release);
    if (end / ring_.blockFrames != start / ring_.blockFrames)
        ring_.SignalBlock();
}

unsigned RingWriter::Position() const
{
    if (!attached_.load(std::memory_order_acquire))
        return 0;
    const std::uint64_t frames = ring_.Frames();
    return static_cast<unsigned>(written_.load(std::memory_order_acquire) % frames) *
           capture::kBytesPerFrame;
}

} // namespace cantalo
