#include "engine/Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include <fftw3.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace cantalo::dsp {

void WinHamming(double* v, int length)
{
    if (length < 2)
        return;
    const double step = 2.0 * std::numbers::pi / (length - 1);
    for (int k = 0; k < length; ++k)
        v[k] *= 0.54 - 0.46 * std::cos(step * k);
}

double Mean(const double* v, int length)
{
    if (length <= 0)
        return 0.0;
    double sum = 0.0;
    for (int k = 0; k < length; ++k)
        sum += v[k];
    return sum / length;
}

void Extremes(const double* v, int length, double* least, double* largest)
{
    double lo = *least;
    double hi = *largest;
    int k = 0;
#if defined(__x86_64__)
    // Two lanes and two registers each: four running extremes, met at the end.
    if (length >= 4) {
        __m128d lo0 = _mm_set1_pd(lo);
        __m128d lo1 = lo0;
        __m128d hi0 = _mm_set1_pd(hi);
        __m128d hi1 = hi0;
        for (; k + 3 < length; k += 4) {
            const __m128d a = _mm_loadu_pd(v + k);
            const __m128d b = _mm_loadu_pd(v + k + 2);
            lo0 = _mm_min_pd(a, lo0);
            lo1 = _mm_min_pd(b, lo1);
            hi0 = _mm_max_pd(a, hi0);
            hi1 = _mm_max_pd(b, hi1);
        }
        double l[4];
        double h[4];
        _mm_storeu_pd(l, lo0);
        _mm_storeu_pd(l + 2, lo1);
        _mm_storeu_pd(h, hi0);
        _mm_storeu_pd(h + 2, hi1);
        for (int j = 0; j < 4; ++j) {
            lo = std::min(lo, l[j]);
            hi = std::max(hi, h[j]);
        }
    }
#endif
    for (; k < length; ++k) {
        lo = std::min(lo, v[k]);
        hi = std::max(hi, v[k]);
    }
    *least = lo;
    *largest = hi;
}

#if defined(__x86_64__)
namespace {

// Asked once at start-up, so that the block path neither asks the processor nor waits on the
// first initialisation of a static.
const bool kHasAvx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

bool HasAvx2()
{
    return kHasAvx2;
}

// Four pairs per step; the square roots, whose throughput bounds the loop, four at a time.
__attribute__((target("avx2"))) int MagnitudesAvx2(const double* c, int count, double* out)
{
    int k = 0;
    for (; k + 3 < count; k += 4) {
        const __m256d a = _mm256_loadu_pd(c + 2 * k);     // re0, im0, re1, im1
        const __m256d b = _mm256_loadu_pd(c + 2 * k + 4); // re2, im2, re3, im3
        // re * re + im * im of pairs 0, 2, 1, 3, put in order.
        const __m256d power = _mm256_hadd_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b));
        _mm256_storeu_pd(out + k, _mm256_sqrt_pd(_mm256_permute4x64_pd(power, 0xD8)));
    }
    return k;
}

} // namespace
#endif

void Magnitudes(const double* c, int count, double* out)
{
    int k = 0;
#if defined(__x86_64__)
    if (HasAvx2())
        k = MagnitudesAvx2(c, count, out);
    // The same products, sum and square root as one pair at a time, two pairs per step.
    for (; k + 1 < count; k += 2) {
        const __m128d a = _mm_loadu_pd(c + 2 * k);     // re0, im0
        const __m128d b = _mm_loadu_pd(c + 2 * k + 2); // re1, im1
        const __m128d re = _mm_unpacklo_pd(a, b);
        const __m128d im = _mm_unpackhi_pd(a, b);
        const __m128d power = _mm_add_pd(_mm_mul_pd(re, re), _mm_mul_pd(im, im));
        _mm_storeu_pd(out + k, _mm_sqrt_pd(power));
    }
#endif
    for (; k < count; ++k)
        out[k] = std::sqrt(c[2 * k] * c[2 * k] + c[2 * k + 1] * c[2 * k + 1]);
}

void MinWithCoarse(double* v, int length, const double* coarse, int ratio)
{
    int k = 0;
#if defined(__x86_64__)
    // min(b, a) of SSE2 gives a unless b < a, as std::min(a, b) does, NaN and zeros included.
    if (ratio % 2 == 0) {
        for (; k + ratio <= length; k += ratio) {
            const __m128d c = _mm_set1_pd(coarse[k / ratio]);
            for (int r = 0; r < ratio; r += 2)
                _mm_storeu_pd(v + k + r, _mm_min_pd(c, _mm_loadu_pd(v + k + r)));
        }
    }
#endif
    for (; k < length; ++k)
        v[k] = std::min(v[k], coarse[k / ratio]);
}

double MaxExt(const double* v, int length, int* index)
{
    double best = -std::numeric_limits<double>::infinity();
    int at = 0;
    int k = 0;
#if defined(__x86_64__)
    // Long runs in two passes: the largest value, then the first element equal to it, which is
    // where the running comparison below settles. A NaN never wins there unless it comes first,
    // and max(x, m) keeps m when x is NaN, so only a NaN at the start needs the running loop.
    if (length >= 16 && v[0] == v[0]) {
        __m128d m0 = _mm_set1_pd(v[0]);
        __m128d m1 = m0;
        for (; k + 3 < length; k += 4) {
            m0 = _mm_max_pd(_mm_loadu_pd(v + k), m0);
            m1 = _mm_max_pd(_mm_loadu_pd(v + k + 2), m1);
        }
        double m[4];
        _mm_storeu_pd(m, m0);
        _mm_storeu_pd(m + 2, m1);
        double largest = std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
        for (; k < length; ++k)
            largest = std::max(largest, v[k]);
        at = 0;
        while (!(v[at] == largest))
            ++at;
        if (index)
            *index = at;
        return v[at];
    }
#endif
    for (; k < length; ++k) {
        if (k == 0 || v[k] > best) {
            best = v[k];
            at = k;
        }
    }
    if (index)
        *index = at;
    return best;
}

namespace {

// The sum of one lag in CrossCorr's order: four partial sums s0..s3 over k = first, first + 4,
// ... (s_j taking k + j), the remainder added to s0, then (s0 + s1) + (s2 + s3). The vector
// versions below keep exactly this order, so every version gives the same bits.
double CrossCorrLagSum(const double* a, const double* b, int lag, int first, int last, double s[4])
{
    int k = first;
    for (; k + 3 < last; k += 4) {
        s[0] += a[k] * b[k + lag];
        s[1] += a[k + 1] * b[k + 1 + lag];
        s[2] += a[k + 2] * b[k + 2 + lag];
        s[3] += a[k + 3] * b[k + 3 + lag];
    }
    for (; k < last; ++k)
        s[0] += a[k] * b[k + lag];
    return (s[0] + s[1]) + (s[2] + s[3]);
}

// Number of k from 0 at which all of a lag group's products exist, rounded down to whole steps
// of four.
int SharedSteps(int lengthA, int lengthB, int lastLagOfGroup)
{
    const int last = std::min(lengthA, lengthB - lastLagOfGroup);
    return last > 0 ? last / 4 * 4 : 0;
}

// Lags are done in groups: a[k..k+3] is loaded once for all of a group, and each lag's four
// partial sums sit in the lanes of its own accumulator, so the group's sums run side by side.
// Only lags from 0 up, whose k start at 0 and so share one grid of steps, are grouped.
#if defined(__x86_64__)
template <int kLags>
void CrossCorrGroupSse2(const double* a, int lengthA, const double* b, int lengthB, double* out,
                        int lag)
{
    const int shared = SharedSteps(lengthA, lengthB, lag + kLags - 1);
    __m128d lo[kLags]; // s0, s1 of each lag
    __m128d hi[kLags]; // s2, s3
    for (int j = 0; j < kLags; ++j)
        lo[j] = hi[j] = _mm_setzero_pd();
    for (int k = 0; k < shared; k += 4) {
        const __m128d a0 = _mm_loadu_pd(a + k);
        const __m128d a1 = _mm_loadu_pd(a + k + 2);
#pragma GCC unroll 8
        for (int j = 0; j < kLags; ++j) {
            const double* bk = b + k + lag + j;
            lo[j] = _mm_add_pd(lo[j], _mm_mul_pd(a0, _mm_loadu_pd(bk)));
            hi[j] = _mm_add_pd(hi[j], _mm_mul_pd(a1, _mm_loadu_pd(bk + 2)));
        }
    }
    for (int j = 0; j < kLags; ++j) {
        double s[4];
        _mm_storeu_pd(s, lo[j]);
        _mm_storeu_pd(s + 2, hi[j]);
        const int last = std::min(lengthA, lengthB - (lag + j));
        out[j] = CrossCorrLagSum(a, b, lag + j, shared, last, s);
    }
}

template <int kLags>
__attribute__((target("avx2"))) void
CrossCorrGroupAvx2(const double* a, int lengthA, const double* b, int lengthB, double* out, int lag)
{
    const int shared = SharedSteps(lengthA, lengthB, lag + kLags - 1);
    __m256d sum[kLags]; // s0..s3 of each lag
    for (int j = 0; j < kLags; ++j)
        sum[j] = _mm256_setzero_pd();
    for (int k = 0; k < shared; k += 4) {
        const __m256d ak = _mm256_loadu_pd(a + k);
#pragma GCC unroll 8
        for (int j = 0; j < kLags; ++j)
            sum[j] = _mm256_add_pd(sum[j], _mm256_mul_pd(ak, _mm256_loadu_pd(b + k + lag + j)));
    }
    for (int j = 0; j < kLags; ++j) {
        double s[4];
        _mm256_storeu_pd(s, sum[j]);
        const int last = std::min(lengthA, lengthB - (lag + j));
        out[j] = CrossCorrLagSum(a, b, lag + j, shared, last, s);
    }
}

// Lags lowLag .. highLag, lowLag at least 0, in the largest groups that fit.
void CrossCorrSse2(const double* a, int lengthA, const double* b, int lengthB, double* out,
                   int lowLag, int highLag)
{
    int lag = lowLag;
    for (; lag + 3 <= highLag; lag += 4)
        CrossCorrGroupSse2<4>(a, lengthA, b, lengthB, out + (lag - lowLag), lag);
    for (; lag + 1 <= highLag; lag += 2)
        CrossCorrGroupSse2<2>(a, lengthA, b, lengthB, out + (lag - lowLag), lag);
    for (; lag <= highLag; ++lag)
        CrossCorrGroupSse2<1>(a, lengthA, b, lengthB, out + (lag - lowLag), lag);
}

__attribute__((target("avx2"))) void CrossCorrAvx2(const double* a, int lengthA, const double* b,
                                                   int lengthB, double* out, int lowLag,
                                                   int highLag)
{
    int lag = lowLag;
    for (; lag + 7 <= highLag; lag += 8)
        CrossCorrGroupAvx2<8>(a, lengthA, b, lengthB, out + (lag - lowLag), lag);
    for (; lag + 3 <= highLag; lag += 4)
        CrossCorrGroupAvx2<4>(a, lengthA, b, lengthB, out + (lag - lowLag), lag);
    for (; lag + 1 <= highLag; lag += 2)
        CrossCorrGroupAvx2<2>(a, lengthA, b, lengthB, out + (lag - lowLag), lag);
    for (; lag <= highLag; ++lag)
        CrossCorrGroupAvx2<1>(a, lengthA, b, lengthB, out + (lag - lowLag), lag);
}

#endif

} // namespace

void CrossCorr(const double* a, int lengthA, const double* b, int lengthB, double* out, int lowLag,
               int highLag)
{
    // Negative lags one at a time (and every lag where there are no vector units).
    auto single = [&](int lag) {
        // Only k with 0 <= k + lag < lengthB contribute.
        const int first = std::max(0, -lag);
        const int last = std::min(lengthA, lengthB - lag); // exclusive
        double s[4] = {0.0, 0.0, 0.0, 0.0};
        out[lag - lowLag] = CrossCorrLagSum(a, b, lag, first, last, s);
    };
    int lag = lowLag;
    for (; lag < 0 && lag <= highLag; ++lag)
        single(lag);
#if defined(__x86_64__)
    if (lag <= highLag) {
        double* rest = out + (lag - lowLag);
        if (HasAvx2())
            CrossCorrAvx2(a, lengthA, b, lengthB, rest, lag, highLag);
        else
            CrossCorrSse2(a, lengthA, b, lengthB, rest, lag, highLag);
        return;
    }
#endif
    for (; lag <= highLag; ++lag)
        single(lag);
}

FftPlan::FftPlan(int order)
{
    if (order < 1 || order > 30)
        return;
    const int n = 1 << order;
    input_ = fftw_alloc_real(n);
    output_ = fftw_alloc_complex(n / 2 + 1);
    if (!input_ || !output_)
        return;
    std::memset(input_, 0, sizeof(double) * n);
    // FFTW_ESTIMATE keeps the chosen algorithm, and so every rounding, the same from run to run.
    plan_ = fftw_plan_dft_r2c_1d(n, input_, output_, FFTW_ESTIMATE);
    if (plan_)
        size_ = n;
}

FftPlan::~FftPlan()
{
    if (plan_)
        fftw_destroy_plan(static_cast<fftw_plan>(plan_));
    fftw_free(output_);
    fftw_free(input_);
}

void FftPlan::Execute(const double* in)
{
    std::memcpy(input_, in, sizeof(double) * size_);
    fftw_execute(static_cast<fftw_plan>(plan_));
}

const double* FftPlan::Transform()
{
    fftw_execute(static_cast<fftw_plan>(plan_));
    return &output_[0][0];
}

void FftPlan::ForwardHalf(const double* in, double* re, double* im)
{
    Execute(in);
    for (int k = 0; k <= size_ / 2; ++k) {
        re[k] = output_[k][0];
        im[k] = output_[k][1];
    }
}

void FftPlan::Forward(const double* in, double* re, double* im)
{
    ForwardHalf(in, re, im);
    for (int k = size_ / 2 + 1; k < size_; ++k) {
        re[k] = re[size_ - k];
        im[k] = -im[size_ - k];
    }
}

} // namespace cantalo::dsp
