#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "engine/Dsp.h"

using namespace cantalo;

namespace {

std::vector<double> RandomVector(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = u(rng);
    return v;
}

} // namespace

TEST(Dsp, HammingWindowMatchesItsFormula)
{
    for (int n : {2, 3, 16, 2048}) {
        std::vector<double> v(n, 2.0);
        dsp::WinHamming(v.data(), n);
        for (int k = 0; k < n; ++k) {
            const double w = 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * k / (n - 1));
            ASSERT_NEAR(v[k], 2.0 * w, 1e-15) << "n=" << n << " k=" << k;
        }
        EXPECT_NEAR(v.front(), 0.16, 1e-15);
        EXPECT_NEAR(v.back(), 0.16, 1e-15);
    }
}

TEST(Dsp, ForwardTransformEqualsTheUnscaledDft)
{
    for (int order : {3, 6, 11}) {
        const int n = 1 << order;
        const auto x = RandomVector(n, order);
        dsp::FftPlan plan(order);
        ASSERT_TRUE(plan.Valid());
        std::vector<double> re(n), im(n);
        // Twice through the same plan: it is reused, not rebuilt.
        for (int pass = 0; pass < 2; ++pass) {
            plan.Forward(x.data(), re.data(), im.data());
            for (int k = 0; k < n; ++k) {
                std::complex<double> sum;
                for (int t = 0; t < n; ++t)
                    sum += x[t] * std::polar(1.0, -2.0 * std::numbers::pi * k * t / n);
                ASSERT_NEAR(re[k], sum.real(), 1e-9) << "order " << order << " bin " << k;
                ASSERT_NEAR(im[k], sum.imag(), 1e-9) << "order " << order << " bin " << k;
            }
        }
    }
}

TEST(Dsp, MeanAndMaximum)
{
    const std::vector<double> v{1.0, 5.0, -2.0, 5.0, 3.0};
    EXPECT_DOUBLE_EQ(dsp::Mean(v.data(), 5), 2.4);
    EXPECT_DOUBLE_EQ(dsp::Mean(v.data(), 0), 0.0);

    struct Case
    {
        std::vector<double> v;
        double max;
        int index;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {{1.0, 5.0, -2.0, 5.0, 3.0}, 5.0, 1}, // lowest index among equal maxima
        {{-3.0, -1.0, -1.0}, -1.0, 1},        {{7.0}, 7.0, 0},
        {{-inf, -inf, -inf}, -inf, 0},        {{-inf, 2.0, inf, inf}, inf, 2},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(dsp::MaxExt(c.v.data(), static_cast<int>(c.v.size()), &index), c.max);
        EXPECT_EQ(index, c.index);
    }
}

TEST(Dsp, CrossCorrelationCountsElementsBeyondBAsZero)
{
    const auto a = RandomVector(40, 1);
    const auto b = RandomVector(50, 2);
    struct Range
    {
        int lengthA, lengthB, low, high;
    };
    const Range ranges[] = {
        {40, 50, 0, 20},  // plain
        {40, 50, -45, 5}, // negative lags reach before b
        {40, 50, 5, 60},  // lags past b's end give 0
        {30, 30, 2, 9},   // an autocorrelation-like call on shorter lengths
    };
    for (const Range& r : ranges) {
        std::vector<double> out(r.high - r.low + 1);
        dsp::CrossCorr(a.data(), r.lengthA, b.data(), r.lengthB, out.data(), r.low, r.high);
        for (int lag = r.low; lag <= r.high; ++lag) {
            double sum = 0.0;
            for (int k = 0; k < r.lengthA; ++k) {
                const int j = k + lag;
                if (j >= 0 && j < r.lengthB)
                    sum += a[k] * b[j];
            }
            ASSERT_NEAR(out[lag - r.low], sum, 1e-12) << "lag " << lag;
        }
    }
}
