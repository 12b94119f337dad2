#pragma once
// Vector routines for the analysis inner loops: window, transform, mean, maximum and
// cross-correlation. None of them allocates, except FftPlan when it is built.

#include <memory>

namespace cantalo::dsp {

// Multiplies v[0..length) in place by the Hamming window of that length,
// w[k] = 0.54 - 0.46 cos(2 pi k / (length - 1)). Lengths below 2 leave v unchanged.
void WinHamming(double* v, int length);

// Arithmetic mean of v[0..length); 0 for an empty vector.
double Mean(const double* v, int length);

// The least and the largest element of v[0..length) together with *least and *largest (which
// start the search): what std::min and std::max taken along v give when v holds no NaN and no
// negative zero, as the analyzer's samples never do; the order of comparisons is free then.
void Extremes(const double* v, int length, double* least, double* largest);

// out[k] = sqrt(re * re + im * im) of the interleaved pairs (re, im) = (c[2k], c[2k + 1]),
// k = 0 .. count - 1.
void Magnitudes(const double* c, int count, double* out);

// v[k] = std::min(v[k], coarse[k / ratio]) for k = 0 .. length - 1: v held down by a spectrum
// of `ratio` times wider bins.
void MinWithCoarse(double* v, int length, const double* coarse, int ratio);

// Largest element of v[0..length); *index receives its position, the lowest one among equal
// maxima. An empty vector gives -infinity and index 0.
double MaxExt(const double* v, int length, int* index);

// out[i] = sum over k of a[k] * b[k + lowLag + i] for i = 0 .. highLag - lowLag (both lags
// included); elements of b outside [0, lengthB) count as 0. Each lag's sum is formed in one fixed
// order, four partial sums over every fourth k then (s0 + s1) + (s2 + s3), whichever vector
// instructions the processor offers, so its bits are the same on every machine.
void CrossCorr(const double* a, int lengthA, const double* b, int lengthB, double* out, int lowLag,
               int highLag);

// Forward discrete Fourier transform of 2^order real points, X[k] = sum x[n] e^(-2 pi i kn/N),
// unscaled, natural order. The FFTW plan and its aligned buffers are made once, at
// construction, and reused by every call; a plan that cannot be made leaves Valid() false.
class FftPlan
{
public:
    explicit FftPlan(int order);
    ~FftPlan();
    FftPlan(const FftPlan&) = delete;
    FftPlan& operator=(const FftPlan&) = delete;

    bool Valid() const { return plan_ != nullptr; }
    int Size() const { return size_; }

    // The plan's own input buffer of Size() points; filled in place and transformed by
    // Transform, it spares the copy that Forward and ForwardHalf make.
    double* Input() { return input_; }
    // Transforms the input buffer: bins 0 .. N/2 as interleaved pairs (re, im), valid until the
    // next transform.
    const double* Transform();

    // All N bins; the upper half follows from the lower by conjugate symmetry.
    void Forward(const double* in, double* re, double* im);
    // Bins 0 .. N/2 only, which determine the rest for real input.
    void ForwardHalf(const double* in, double* re, double* im);

private:
    void Execute(const double* in);

    int size_ = 0;
    double* input_ = nullptr;
    double (*output_)[2] = nullptr;
    void* plan_ = nullptr;
};

} // namespace cantalo::dsp
