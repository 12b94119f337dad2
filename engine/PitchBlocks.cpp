#include "engine/PitchBlocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Dsp.h"

namespace cantalo::pitch {

namespace {

constexpr int kLastBin = kBins - 1;

struct Window
{
    int lo;
    int hi;
};

// The bins from ceil(position - halfWidth) to ceil(position + halfWidth), kept inside the array.
Window WindowAround(int count, double position, double halfWidth)
{
    const int lo = static_cast<int>(std::ceil(position - halfWidth));
    const int hi = static_cast<int>(std::ceil(position + halfWidth));
    return {std::max(lo, 0), std::min(hi, count - 1)};
}

constexpr int kFloorFirst = 20; // the floor is the mean of the 21st ..
constexpr int kFloorCount = 50; // .. 70th smallest values
constexpr int kFloorLast = kFloorFirst + kFloorCount;
constexpr int kBuckets = 64;

// Copies into `out` every value that can be among the kFloorLast smallest, and returns how many
// (at least kFloorLast). The values are spread over kBuckets equal buckets between their least
// and largest; whole buckets from the lowest up are kept until they hold kFloorLast values. The
// bucket of a value never decreases as the value grows, so a value outside the kept buckets has
// at least kFloorLast kept values below it. Every pass runs without branches on the data, which
// a general selection spends most of its time mispredicting.
int LowestCandidates(const double* v, double* out)
{
    // The extremes only place the buckets: any values between them would do as well.
    double least = v[0];
    double largest = v[0];
    dsp::Extremes(v, kBins, &least, &largest);
    // Spectra with -infinity (digital silence) or one value throughout: everything is a
    // candidate.
    const double scale = kBuckets / (largest - least);
    if (!std::isfinite(scale)) {
        std::copy_n(v, kBins, out);
        return kBins;
    }
    std::array<unsigned char, kBins> bucket;
    // Four counts of each bucket, taken in turn: neighbouring bins, often in one bucket, then
    // do not wait for each other's increments.
    std::array<std::array<int, kBuckets>, 4> counts{};
    for (int i = 0; i < kBins; ++i) {
        // The largest value, and anything that is not a number, go to the top bucket.
        const double x = (v[i] - least) * scale;
        bucket[i] = static_cast<unsigned char>(x < kBuckets ? static_cast<int>(x) : kBuckets - 1);
    }
    for (int i = 0; i < kBins; i += 4) {
        ++counts[0][bucket[i]];
        ++counts[1][bucket[i + 1]];
        ++counts[2][bucket[i + 2]];
        ++counts[3][bucket[i + 3]];
    }
    int kept = 0;
    int top = 0;
    while ((kept += counts[0][top] + counts[1][top] + counts[2][top] + counts[3][top]) < kFloorLast)
        ++top;
    int n = 0;
    for (int i = 0; i < kBins; ++i) {
        out[n] = v[i];
        n += bucket[i] <= top ? 1 : 0;
    }
    return n;
}

} // namespace

double UpdateNoiseFloor(const double* spectrum, NoiseFloor& floor, std::span<double> sorted)
{
    // Only the 21st..70th smallest values matter; put them in place and in ascending order, as a
    // full sort would. The same values in the same order give the same mean to the last bit.
    const int n = LowestCandidates(spectrum, sorted.data());
    const auto first = sorted.begin() + kFloorFirst;
    const auto last = sorted.begin() + kFloorLast;
    std::nth_element(sorted.begin(), first, sorted.begin() + n);
    std::nth_element(first, last, sorted.begin() + n);
    std::sort(first, last);
    const double m = dsp::Mean(&*first, kFloorCount);

    if (!std::isfinite(m)) {
        return floor.count > 0 ? dsp::Mean(floor.history.data(), floor.count)
                               : std::numeric_limits<double>::infinity();
    }
    floor.history[floor.next] = m;
    if (floor.count < 16)
        ++floor.count;
    const double a = dsp::Mean(floor.history.data(), floor.count);
    floor.next = (floor.next + 1) % 16;
    return std::min(m, a);
}

void FloorRelative(const double* spectrum, double floor, double* d)
{
    for (int i = 0; i < kBins; ++i) {
        const double v = spectrum[i] - floor;
        d[i] = v > 0.0 ? v : 0.0;
    }
}

StrongPeak FindStrongPeak(const double* d, double lowBin, double highBin)
{
    const int low = static_cast<int>(lowBin);
    StrongPeak result;
    int at = 0;
    result.dmax = dsp::MaxExt(d + low, kBins - low, &at);
    result.peak = low + at;
    while (result.peak > 50 || result.peak > highBin) {
        if (result.peak - 10 < low + 10)
            break;
        int below = 0;
        const double m2 = dsp::MaxExt(d + low, result.peak - 11 - low + 1, &below);
        if (m2 < 0.9 * result.dmax)
            break;
        result.peak = low + below;
    }
    return result;
}

HarmonicLock LockHarmonics(const double* d, int peak)
{
    const double p0 = peak + 0.5;
    double lower = p0 - 1.5;
    double upper = p0 + 1.5;
    HarmonicLock lock{peak, 1.0, lower, upper, p0};
    int failures = 0;
    for (double h = 2.0; h <= 10.0; h += 1.0) {
        const int s = static_cast<int>(std::floor(h * lower));
        const int e = static_cast<int>(std::floor(h * upper));
        if (e >= 1020)
            break;
        int at = 0;
        const double v = dsp::MaxExt(d + s, e - s + 1, &at);
        const int i = s + at;
        if (v <= 4.0 || !IsProminent(d, kBins, i, e - s + 1)) {
            if (++failures == 3)
                break;
            continue;
        }
        const double p = i + 0.5;
        const double nl = (p - 1.5) / h;
        const double nu = (p + 1.5) / h;
        if (lower < nl && nl < upper)
            lower = (nl + lower) / 2.0;
        if (lower < nu && nu < upper)
            upper = (nu + upper) / 2.0;
        lock = {i, h, p - 1.5 / h, p + 1.5 / h, (lower + upper) / 2.0};
        failures = 0;
    }
    return lock;
}

LocalPeakResult LocalPeak(const double* values, int count, double position, double halfWidth)
{
    const Window w = WindowAround(count, position, halfWidth);
    if (w.lo > count - 1 || w.hi < w.lo)
        return {};
    int at = 0;
    const double v = dsp::MaxExt(values + w.lo, w.hi - w.lo + 1, &at);
    const int i = w.lo + at;
    if (i == w.lo || i == w.hi)
        return {};
    return {v, static_cast<double>(i)};
}

bool IsProminent(const double* values, int count, double position, double halfWidth)
{
    const Window w = WindowAround(count, position, halfWidth);
    const int p = static_cast<int>(position);
    if (p < 0 || p >= count || w.hi < w.lo)
        return false;
    return values[p] - dsp::Mean(values + w.lo, w.hi - w.lo + 1) >= 2.0;
}

double RefinePeak(const double* values, int index)
{
    // Widen the window while its flanks stay high and keep falling outwards. A neighbour beyond
    // either end of the spectrum counts as not larger; the window never starts before bin 0.
    const double th = 0.75 * values[index];
    auto flanksHold = [&](int w) {
        const int lo = index - w;
        const int hi = std::min(index + w, kLastBin);
        if (lo < 0)
            return false;
        const bool lowHolds = values[lo] >= th && (lo == 0 || values[lo] >= values[lo - 1]);
        const bool highHolds = values[hi] >= th && (hi == kLastBin || values[hi] >= values[hi + 1]);
        return lowHolds && highHolds;
    };
    int w = 2;
    while (w < 5 && flanksHold(w))
        ++w;
    const int lo = std::max(index - w, 0);
    const int hi = std::min(index + w, kLastBin);
    const int n = hi - lo + 1;

    // Natural cubic spline through (j, values[lo + j]): second derivatives m with m[0] = m[n-1]
    // = 0 from the tridiagonal system m[i-1] + 4 m[i] + m[i+1] = 6 (y[i+1] - 2 y[i] + y[i-1]).
    const double* y = values + lo;
    std::array<double, kRefineMaxPoints> m{};
    std::array<double, kRefineMaxPoints> c{}; // forward-eliminated upper diagonal
    std::array<double, kRefineMaxPoints> r{}; // forward-eliminated right-hand side
    for (int i = 1; i < n - 1; ++i) {
        const double rhs = 6.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1]);
        const double denom = 4.0 - (i > 1 ? c[i - 1] : 0.0);
        c[i] = 1.0 / denom;
        r[i] = (rhs - (i > 1 ? r[i - 1] : 0.0)) / denom;
    }
    for (int i = n - 2; i >= 1; --i)
        m[i] = r[i] - c[i] * m[i + 1];

    double best = -std::numeric_limits<double>::infinity();
    int bestStep = 0;
    for (int j = 0; j < kRefineStepsPerBin * (n - 1); ++j) {
        const int seg = j / kRefineStepsPerBin;
        const double t = static_cast<double>(j % kRefineStepsPerBin) / kRefineStepsPerBin;
        const double u = 1.0 - t;
        const double s = u * y[seg] + t * y[seg + 1] +
                         ((u * u * u - u) * m[seg] + (t * t * t - t) * m[seg + 1]) / 6.0;
        if (s > best) {
            best = s;
            bestStep = j;
        }
    }
    return lo + static_cast<double>(bestStep) / kRefineStepsPerBin;
}

double FrequencyToNote(double x, double a, double b)
{
    return 12.0 * std::log(x * (a / b) * 0.03636363636363636) / std::log(2.0) + 21.0;
}

double RefineByAutocorrelation(double g, const double* inputBlocks, std::span<double> scratch)
{
    // A lag range that does not fit the input (periods of g - 1.5 bins or longer reaching the
    // whole 8192 samples) leaves g as it is.
    constexpr double kSamples = kInputSamples;
    if (!(g > 1.5) || kSamples / (g - 1.5) + 0.5 >= kInputSamples)
        return g;
    const double nLo = FrequencyToNote(g - 1.5, kSpectrumRate, kSpectrumPoints);
    const double nHi = FrequencyToNote(g + 1.5, kSpectrumRate, kSpectrumPoints);
    const int lagLo = static_cast<int>(std::floor(kSamples / (g + 1.5) - 0.5));
    const int lagHi = static_cast<int>(std::ceil(kSamples / (g - 1.5) + 0.5));
    if (nHi - nLo <= 0.05 || lagHi - lagLo <= 1 || lagLo < 1)
        return g;

    const int length = kInputSamples - lagHi;
    dsp::CrossCorr(inputBlocks, length, inputBlocks, length, scratch.data(), lagLo, lagHi);
    int at = 0;
    dsp::MaxExt(scratch.data(), lagHi - lagLo + 1, &at);
    const int lag = lagLo + at;
    return 0.5 * (44100.0 / (lag - 0.5) + 44100.0 / (lag + 0.5)) * kHzToBin;
}

double PitchFromLock(const double* d, const HarmonicLock& lock, double divisor, double lowBin,
                     double highBin, const double* inputBlocks, std::span<double> scratch)
{
    const double q = std::clamp(RefinePeak(d, lock.lockIndex), lock.lockLow, lock.lockHigh);
    const double f1 = q / lock.lockHarmonic;
    const double g = f1 / divisor;
    if (g < lowBin || g > highBin)
        return 0.0;
    // Low pitches gain from the finer resolution of the 44100 Hz periods.
    if (q < 200.0 || g < 20.0 || f1 < 35.0)
        return RefineByAutocorrelation(g, inputBlocks, scratch);
    return g;
}

} // namespace cantalo::pitch
