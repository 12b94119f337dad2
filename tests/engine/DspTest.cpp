/*
 * Checks the numeric routines of the dsp namespace against plain loops written out in the tests,
 * so each expected value comes from the definition and not from a stored table. Inputs are mostly
 * seeded random vectors, overwritten in places with infinities, NaNs and signed zeros. The window,
 * the transform and the first correlation test allow a small rounding error. Where a vectorised
 * form must match its scalar form exactly, results are compared as bytes, which also tells -0.0
 * from 0.0 and lets a NaN equal itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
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
    // The formula divides by n - 1, so 2 is the shortest length it can describe.
    for (int n : {2, 3, 16, 2048}) {
        // Filling with 2.0 instead of 1.0 shows that the window multiplies the data in place: a
        // routine that merely wrote the weights would give half the expected values.
        std::vector<double> v(n, 2.0);
        dsp::WinHamming(v.data(), n);
        for (int k = 0; k < n; ++k) {
            const double w = 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * k / (n - 1));
            ASSERT_NEAR(v[k], 2.0 * w, 1e-15) << "n=" << n << " k=" << k;
        }
        // At both ends the cosine is 1, so the weight is 0.54 - 0.46 = 0.08, and 2.0 * 0.08 =
        // 0.16.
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
            // All n bins are compared, including the upper half, which for real input mirrors the
            // lower half as complex conjugates. The sum has no 1/n factor, so a scaled transform
            // fails.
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
    // An empty input must give 0.0, not the NaN of 0/0.
    EXPECT_DOUBLE_EQ(dsp::Mean(v.data(), 0), 0.0);

    struct Case
    {
        std::vector<double> v;
        double max;
        int index;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The run of -inf needs index 0: a search that starts from -inf and accepts only larger values
    // would never set an index.
    const Case cases[] = {
        {{1.0, 5.0, -2.0, 5.0, 3.0}, 5.0, 1}, // lowest index among equal maxima
        {{-3.0, -1.0, -1.0}, -1.0, 1},        {{7.0}, 7.0, 0},
        {{-inf, -inf, -inf}, -inf, 0},        {{-inf, 2.0, inf, inf}, inf, 2},
    };
    for (const Case& c : cases) {
        // -1 is no valid position, so a call that leaves the index unwritten is noticed.
        int index = -1;
        EXPECT_EQ(dsp::MaxExt(c.v.data(), static_cast<int>(c.v.size()), &index), c.max);
        EXPECT_EQ(index, c.index);
    }

    // Long runs take a vector path: it must find what the running comparison finds, the first of
    // equal maxima, a NaN skipped (unless it comes first) and the sign of a zero kept.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 37 is odd, so steps of 2, 4 or 8 leave a remainder; with steps of 4, nine groups cover 0 to
    // 35 and index 36 falls to the tail.
    auto longRun = [](std::vector<std::pair<int, double>> set, double fill = -1.0) {
        std::vector<double> v(37, fill);
        for (auto [k, x] : set)
            v[k] = x;
        return v;
    };
    const Case longCases[] = {
        {longRun({{5, 3.0}, {30, 3.0}, {36, 2.0}}), 3.0, 5},
        {longRun({{36, 4.0}}), 4.0, 36},
        {longRun({{3, nan}, {20, 2.0}, {21, nan}}), 2.0, 20},
        {longRun({}, -inf), -inf, 0},
        {longRun({{2, -0.0}, {9, 0.0}}), -0.0, 2},
        {longRun({{0, inf}, {17, inf}}), inf, 0},
    };
    for (const Case& c : longCases) {
        int index = -1;
        const double max = dsp::MaxExt(c.v.data(), static_cast<int>(c.v.size()), &index);
        EXPECT_EQ(index, c.index);
        // EXPECT_EQ would accept 0.0 for -0.0, so the bytes are compared.
        EXPECT_EQ(std::memcmp(&max, &c.max, sizeof max), 0) << max;
    }
    // No comparison with a NaN is true, so one in first place stays the maximum and the later 5.0
    // cannot replace it.
    const auto leadingNan = longRun({{0, nan}, {8, 5.0}});
    int index = -1;
    EXPECT_TRUE(std::isnan(dsp::MaxExt(leadingNan.data(), 37, &index)));
    EXPECT_EQ(index, 0);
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
        // Both ends of the lag range are included, and lag r.low lands in slot 0: lags -45 to 5
        // need 51 slots.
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

namespace {

// The sum of one lag in the order CrossCorr promises.
double OrderedLagSum(const std::vector<double>& a, int lengthA, const std::vector<double>& b,
                     int lengthB, int lag)
{
    // Clipping k here keeps both indices in range. With lengths 1003 and 1010, lag -9 runs k from
    // 9 to 1002; with lengthB 6, lag 6 makes last 0, so the sum is 0.0.
    const int first = std::max(0, -lag);
    const int last = std::min(lengthA, lengthB - lag);
    // Floating-point addition depends on its order, so four separate partial sums are part of the
    // promised result. Of 994 products, 992 are dealt out in 248 rounds and the last two both go
    // to s[0].
    double s[4] = {0.0, 0.0, 0.0, 0.0};
    int k = first;
    for (; k + 3 < last; k += 4)
        for (int j = 0; j < 4; ++j)
            s[j] += a[k + j] * b[k + j + lag];
    for (; k < last; ++k)
        s[0] += a[k] * b[k + lag];
    return (s[0] + s[1]) + (s[2] + s[3]);
}

} // namespace

TEST(Dsp, CrossCorrelationSumsInOneOrderOnEveryMachine)
{
    // Lags run in groups on vector units; ranges and lengths that end mid-group and mid-step,
    // lags on both sides of 0 and past the end must all give the reference order's bits.
    const auto a = RandomVector(1003, 3);
    const auto b = RandomVector(1010, 4);
    struct Range
    {
        int lengthA, lengthB, low, high;
    };
    // The ranges hold 64, 70, 63, 23, 23, 1, 18 and 18 lags. In the fifth, lags from 1003 on have
    // no overlap and must give exactly +0.0.
    const Range ranges[] = {
        {1003, 1010, 0, 63},    {1003, 1010, 1, 70}, {1001, 1001, 37, 99}, {1003, 1010, -9, 13},
        {997, 1003, 990, 1012}, {1003, 1010, 5, 5},  {8, 1010, 0, 17},     {1003, 6, 0, 17},
    };
    for (const Range& r : ranges) {
        std::vector<double> out(r.high - r.low + 1);
        dsp::CrossCorr(a.data(), r.lengthA, b.data(), r.lengthB, out.data(), r.low, r.high);
        for (int lag = r.low; lag <= r.high; ++lag) {
            const double expected = OrderedLagSum(a, r.lengthA, b, r.lengthB, lag);
            ASSERT_EQ(std::memcmp(&out[lag - r.low], &expected, sizeof expected), 0)
                << "lengths " << r.lengthA << ", " << r.lengthB << " lag " << lag;
        }
    }
}

TEST(Dsp, ExtremesAndMagnitudesGiveTheBitsOfTheirScalarForms)
{
    // Odd lengths leave a tail for the scalar loop after the pairs.
    for (int n : {1, 3, 4, 17, 1025}) {
        // Extremes reads the first n values, while Magnitudes reads all 2 * n as n pairs.
        auto v = RandomVector(2 * n, n);
        // Both planted values lie outside the random range, so they decide the result. For n = 1
        // they share element 0 and -1.25 remains; the largest must then stay at the -1.0 passed
        // in, so Extremes has to widen the bounds it is given.
        v[n / 2] = 1.5;
        v[n - 1] = -1.25;
        double least = 1.0;
        double largest = -1.0;
        dsp::Extremes(v.data(), n, &least, &largest);
        double lo = 1.0;
        double hi = -1.0;
        for (int k = 0; k < n; ++k) {
            lo = std::min(lo, v[k]);
            hi = std::max(hi, v[k]);
        }
        EXPECT_EQ(least, lo) << n;
        EXPECT_EQ(largest, hi) << n;

        std::vector<double> out(n);
        dsp::Magnitudes(v.data(), n, out.data());
        for (int k = 0; k < n; ++k) {
            const double expected = std::sqrt(v[2 * k] * v[2 * k] + v[2 * k + 1] * v[2 * k + 1]);
            ASSERT_EQ(std::memcmp(&out[k], &expected, sizeof expected), 0) << n << " " << k;
        }
    }
}

TEST(Dsp, MinWithCoarseKeepsWhatStdMinKeeps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Ratios even and odd, lengths that end inside a coarse bin, NaN on either side, zeros of both
    // signs and infinities.
    for (int ratio : {1, 3, 4}) {
        for (int length : {0, 5, 1024, 1026}) {
            auto v = RandomVector(length, 10 + length);
            // The extra element covers a last bin that is only partly used: length 5 at ratio 3
            // reads coarse bins 0 and 1.
            auto coarse = RandomVector(length / ratio + 1, 20 + ratio);
            for (int k = 0; k < length; k += 7)
                v[k] = k % 3 == 0 ? nan : k % 3 == 1 ? -0.0 : -inf;
            for (std::size_t j = 0; j < coarse.size(); j += 5)
                coarse[j] = j % 2 == 0 ? nan : 0.0;
            auto expected = v;
            // std::min returns its second argument only if that is smaller. A NaN on either side
            // or two equal zeros therefore keep the value from v, and swapping the arguments would
            // change the expected bits.
            for (int k = 0; k < length; ++k)
                expected[k] = std::min(expected[k], coarse[k / ratio]);
            dsp::MinWithCoarse(v.data(), length, coarse.data(), ratio);
            for (int k = 0; k < length; ++k)
                ASSERT_EQ(std::memcmp(&v[k], &expected[k], sizeof(double)), 0)
                    << "ratio " << ratio << " length " << length << " bin " << k;
        }
    }
}
