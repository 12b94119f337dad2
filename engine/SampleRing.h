#pragma once
// A ring of samples at one rate whose first mirrorLength samples are repeated after its end,
// so that a run of up to mirrorLength samples past the end can be read contiguously.

#include <vector>

namespace cantalo {

class SampleRing
{
public:
    // Throws std::bad_alloc when the storage cannot be had.
    SampleRing(unsigned rate, unsigned length, unsigned mirrorLength);

    void Write(double x);
    // Writes the 16-bit samples samples[0], samples[step], ... (count of them), each scaled to
    // +-1 (divided by 32768), as Write would one after the other.
    void WriteScaled(const short* samples, unsigned count, unsigned step);
    // The sample at ring position pos and those after it; null for pos at or beyond the length.
    const double* At(unsigned pos) const;

    unsigned Rate() const { return rate_; }
    unsigned Length() const { return length_; }
    unsigned MirrorLength() const { return mirrorLength_; }
    unsigned WritePos() const { return writePos_; }

private:
    unsigned rate_;
    unsigned length_;
    unsigned mirrorLength_;
    unsigned writePos_ = 0;
    std::vector<double> samples_; // length + mirrorLength
};

} // namespace cantalo
