#include "engine/Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include <fftw3.h>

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

double MaxExt(const double* v, int length, int* index)
{
    double best = -std::numeric_limits<double>::infinity();
    int at = 0;
    for (int k = 0; k < length; ++k) {
        if (k == 0 || v[k] > best) {
            best = v[k];
            at = k;
        }
    }
    if (index)
        *index = at;
    return best;
}

void CrossCorr(const double* a, int lengthA, const double* b, int lengthB, double* out, int lowLag,
               int highLag)
{
    for (int lag = lowLag; lag <= highLag; ++lag) {
        // Only k with 0 <= k + lag < lengthB contribute.
        const int first = std::max(0, -lag);
        const int last = std::min(lengthA, lengthB - lag); // exclusive
        // Four partial sums let the products pipeline; this is the estimators' inner loop.
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        int k = first;
        for (; k + 3 < last; k += 4) {
            s0 += a[k] * b[k + lag];
            s1 += a[k + 1] * b[k + 1 + lag];
            s2 += a[k + 2] * b[k + 2 + lag];
            s3 += a[k + 3] * b[k + 3 + lag];
        }
        for (; k < last; ++k)
            s0 += a[k] * b[k + lag];
        out[lag - lowLag] = (s0 + s1) + (s2 + s3);
    }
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
