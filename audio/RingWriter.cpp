#include "audio/RingWriter.h"

#include <algorithm>

namespace cantalo {

void RingWriter::Attach(const CaptureRing& ring)
{
    attached_.store(false, std::memory_order_release);
    ring_ = ring;
    written_.store(0, std::memory_order_release);
    attached_.store(ring.samples != nullptr && ring.Frames() > 0, std::memory_order_release);
}

void RingWriter::Detach()
{
    attached_.store(false, std::memory_order_release);
}

void RingWriter::Write(const short* samples, unsigned count)
{
    if (!attached_.load(std::memory_order_acquire) || samples == nullptr || count == 0)
        return;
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
