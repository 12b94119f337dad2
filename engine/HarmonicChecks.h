#pragma once
// Harmonic consistency checks: when the strongest candidate of a frame is not convincing, is the
// spectral peak at x the k-th harmonic of x / k? Each check looks for peaks at fractions a / k of
// x that the lower fundamental would produce and the higher one would not. Methods 1 and 2 use
// different rules.

#include <array>

namespace cantalo::pitch {

// A clear peak at (a / b) * x in values[0..n): P the spectrum's maximum, Q its mean.
bool HasHarmonicPeak(double a, double b, double x, double P, double Q, const double* values, int n);

// A strong local peak within 2 bins of x / d.
bool HasPeakNear(double x, double P, double d, const double* values);

// The floor-relative spectrum of the frame and what the checks need to know about it.
struct CheckContext
{
    const double* d = nullptr; // kBins values
    double dmax = 0.0;
    double dmean = 0.0;
    double lowBin = 0.0;
    double highBin = 0.0;
    int method = 1; // 1 or 2: which rules
};

// CheckDivisor<k>: is x / k the fundamental? k = 2 .. 15.
bool CheckDivisor(int k, double x, const CheckContext& c);

// The divisor (1 .. 15) for the strongest candidate k with centre cf; scores by k.
int ChooseDivisor(int k, double cf, const std::array<double, 16>& scores, const CheckContext& c);

} // namespace cantalo::pitch
