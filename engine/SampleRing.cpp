/*
 * Stores samples in a circular buffer and writes the first ones a second time behind the end, so
 * that a reader starting near the end can run on without wrapping.
 */
#include "engine/SampleRing.h"

#include <algorithm>

namespace cantalo {

SampleRing::SampleRing(unsigned rate, unsigned length, unsigned mirrorLength)
    : rate_(rate), length_(length), mirrorLength_(mirrorLength),
      samples_(static_cast<std::size_t>(length) + mirrorLength, 0.0)
{}

void SampleRing::Write(double x)
{
    samples_[writePos_] = x;
    if (writePos_ < mirrorLength_)
        samples_[length_ + writePos_] = x;
    if (++writePos_ >= length_)
        writePos_ = 0;
}

void SampleRing::WriteScaled(const short* samples, unsigned count, unsigned step)
{
    // In runs up to the end of the ring, then the part that lies in the mirrored start is
    // copied after the end.
    unsigned done = 0;
    // A ring of length 0 would give runs of 0 samples, and the loop would never end.
    while (done < count && length_ > 0) {
        const unsigned start = writePos_;
        const unsigned run = std::min(count - done, length_ - start);
        double* out = samples_.data() + start;
        const short* in = samples + static_cast<std::size_t>(done) * step;
        for (unsigned k = 0; k < run; ++k)
            out[k] = in[static_cast<std::size_t>(k) * step] / 32768.0;
        // With length 8, mirror 3, start 2 and a run of 4, only the sample at position 2 is
        // copied, to position 10.
        if (start < mirrorLength_)
            std::copy_n(out, std::min(run, mirrorLength_ - start),
                        samples_.data() + length_ + start);
        done += run;
        writePos_ = start + run == length_ ? 0 : start + run;
    }
}

const double* SampleRing::At(unsigned pos) const
{
    return pos < length_ ? samples_.data() + pos : nullptr;
}

} // namespace cantalo
