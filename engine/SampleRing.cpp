#include "engine/SampleRing.h"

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

const double* SampleRing::At(unsigned pos) const
{
    return pos < length_ ? samples_.data() + pos : nullptr;
}

} // namespace cantalo
