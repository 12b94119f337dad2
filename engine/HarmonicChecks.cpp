#include "engine/HarmonicChecks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/Dsp.h"
#include "engine/PitchBlocks.h"

namespace cantalo::pitch {

namespace {

// A group of harmonic peaks that together confirm a divisor. Numbers are the numerators a of
// the peaks at (a / k) x; kNear stands for HasPeakNear(x, P, 2).
constexpr int kNear = 0;
using Group = std::vector<int>;
using Groups = std::vector<Group>;

struct DivisorRules
{
    Groups method1;
    Groups method2; // empty: never confirmed under method 2
};

// Row k of the rules, k = 2 .. 15.
const DivisorRules& Rules(int k)
{
    static const std::array<DivisorRules, 16> rules = [] {
        std::array<DivisorRules, 16> r;
        // clang-format off
        r[2] = {{{3}, {5}, {7}, {1, kNear}},
                {{1}, {3, 4}, {3, 5}, {4, 5, 6}, {10, 11, 12}}};
        r[3] = {{{2}, {4}, {1, 5, 7}},
                {{1, 2}, {1, 4}, {2, 4}, {4, 5}, {5, 6}, {10, 11, 12}}};
        r[4] = {{{2, 3}, {1, 3, 5}, {3, 5, 7}, {3, 9, 10}, {2, 5, 6, 7}},
                {{1, 5, 6}, {2, 3, 5}, {2, 3, 6}, {2, 5, 6}, {3, 5, 6}, {10, 11, 12}}};
        r[5] = {{{1, 3}, {3, 7}, {4, 7}, {7, 8}, {1, 2, 4}, {2, 3, 4}, {2, 4, 6}, {3, 4, 6}},
                {{1, 4, 6}, {2, 3, 4}, {2, 4, 6}, {3, 4, 6}, {10, 11, 12}}};
        r[6] = {{{2, 3, 4}, {2, 3, 5}, {2, 5, 7}, {3, 4, 5}, {3, 4, 7}, {3, 5, 7}},
                {{1, 4, 5}, {2, 3, 4}, {2, 4, 5}, {3, 4, 5}, {10, 11, 12}}};
        r[7] = {{{1, 3, 5}, {5, 8, 9}, {6, 8, 9}, {6, 9, 10}, {8, 9, 10}, {2, 3, 4, 5},
                 {2, 3, 4, 6}, {2, 3, 5, 6}, {4, 5, 6, 8}},
                {}};
        r[8] = {{{5, 6, 7}, {1, 3, 5, 7}, {2, 3, 5, 7}, {2, 3, 6, 7}, {2, 4, 5, 7}, {3, 4, 5, 7},
                 {3, 4, 6, 7}, {3, 5, 6, 9}},
                {}};
        r[9] = {{{1, 3, 5}, {1, 3, 7}, {1, 5, 7}, {3, 5, 7}, {2, 3, 4, 8}, {2, 3, 5, 8},
                 {2, 3, 7, 8}, {2, 4, 5, 8}, {2, 4, 6, 8}, {3, 4, 5, 8}, {3, 4, 7, 8},
                 {4, 5, 6, 7}, {4, 5, 7, 8}, {4, 6, 7, 8}, {5, 6, 7, 8}},
                {{2, 4, 5}, {3, 4, 5}, {3, 4, 6}, {3, 5, 6}, {4, 5, 6}, {10, 11, 12}}};
        r[10] = {{{1, 3, 5, 7}, {1, 3, 7, 9}, {1, 5, 7, 9}, {3, 4, 5, 6}, {3, 4, 5, 7},
                  {3, 4, 5, 9}, {3, 4, 6, 7}, {3, 4, 6, 9}, {3, 4, 7, 9}, {3, 4, 8, 9},
                  {3, 5, 6, 7}, {3, 5, 7, 9}, {3, 5, 8, 9}, {4, 5, 7, 9}, {5, 6, 8, 9},
                  {5, 7, 8, 9}, {6, 7, 8, 9}},
                 {{2, 4, 5}, {3, 4, 5}, {3, 4, 6}, {3, 5, 6}, {4, 5, 6}, {9, 11, 12}}};
        r[11] = {{{1, 3, 5, 7}, {1, 3, 5, 9}, {1, 3, 5, 10}, {1, 3, 7, 9}, {1, 3, 7, 10},
                  {1, 3, 9, 10}, {1, 5, 7, 9}, {3, 5, 7, 9}, {3, 5, 7, 10}, {3, 5, 9, 10},
                  {3, 7, 9, 10}, {5, 7, 9, 10}, {7, 8, 9, 10}},
                 {{2, 4, 5}, {3, 4, 5}, {3, 4, 6}, {3, 5, 6}, {4, 5, 6}, {9, 10, 12}}};
        r[12] = {{{1, 3, 5, 7}, {1, 3, 7, 9}, {1, 3, 9, 11}, {1, 5, 7, 9}, {1, 5, 9, 11},
                  {1, 7, 9, 11}, {3, 5, 7, 9}, {3, 5, 7, 11}, {3, 7, 9, 11}, {5, 7, 9, 11}},
                 {{2, 4, 5}, {3, 4, 5}, {3, 4, 6}, {3, 5, 6}, {4, 5, 6}, {9, 10, 11}}};
        r[13] = {{{1, 3, 5, 7}, {1, 3, 5, 9}, {1, 3, 5, 11}, {1, 3, 7, 9}, {1, 3, 7, 11},
                  {1, 3, 9, 11}, {1, 5, 7, 9}, {1, 5, 7, 11}, {1, 5, 9, 11}, {1, 7, 9, 11},
                  {3, 5, 7, 9}, {3, 5, 7, 11}, {3, 5, 9, 11}, {3, 7, 9, 11}, {5, 7, 9, 11},
                  {6, 11, 12, 14}},
                 {{2, 4, 5}, {3, 4, 5}, {3, 4, 6}, {3, 5, 6}, {4, 5, 6}, {10, 11, 12}}};
        r[14] = {{{3, 5, 9, 11}, {3, 5, 9, 13}, {3, 5, 11, 13}, {3, 5, 12, 13}, {3, 9, 11, 13},
                  {3, 9, 12, 13}, {3, 11, 12, 13}, {5, 9, 11, 13}, {5, 9, 12, 13},
                  {5, 11, 12, 13}, {6, 11, 12, 13}, {9, 11, 12, 13}},
                 {}};
        r[15] = {{{4, 7, 11, 13}, {4, 7, 11, 14}, {4, 7, 13, 14}, {4, 9, 11, 13}, {4, 9, 11, 14},
                  {4, 9, 13, 14}, {4, 11, 13, 14}, {6, 7, 11, 13}, {6, 7, 11, 14}, {6, 7, 13, 14},
                  {6, 11, 13, 14}, {7, 9, 11, 13}, {7, 9, 11, 14}, {7, 9, 13, 14}, {7, 11, 13, 14},
                  {9, 11, 13, 14}},
                 {}};
        // clang-format on
        return r;
    }();
    return rules[k];
}

// Proper divisors of k (neither 1 nor k) in the order they are tried: a fixed part, then a
// pair (p < q) of which the smaller goes first only when its candidate scored strictly higher.
struct DivisorOrder
{
    std::vector<int> fixed;
    int p = 0;
    int q = 0;
};

const DivisorOrder& Order(int k)
{
    static const std::array<DivisorOrder, 16> orders = [] {
        std::array<DivisorOrder, 16> o;
        o[4] = {{2}};
        o[6] = {{}, 2, 3};
        o[8] = {{4, 2}};
        o[9] = {{3}};
        o[10] = {{}, 2, 5};
        o[12] = {{6, 4}, 2, 3};
        o[14] = {{}, 2, 7};
        o[15] = {{}, 3, 5};
        return o;
    }();
    return orders[k];
}

bool InRange(double bin, const CheckContext& c)
{
    return c.lowBin <= bin && bin <= c.highBin;
}

} // namespace

bool HasHarmonicPeak(double a, double b, double x, double P, double Q, const double* values, int n)
{
    // 1. Positions near the top of the spectrum cannot be judged.
    const double r = a / b;
    const double pos = r * x;
    if (pos > n - 4)
        return false;

    // 2., 3. The largest value around pos, one bin wider on each side than [s, e]; the search
    // stops at the last bin.
    const int s = std::min(static_cast<int>(std::trunc(std::floor((x - 1.5) * r - 0.5))),
                           static_cast<int>(std::trunc(std::floor(pos - 1.5))) - 1);
    const int e = std::min(std::max(static_cast<int>(std::trunc(std::ceil((x + 1.5) * r - 0.5))),
                                    static_cast<int>(std::trunc(std::ceil(pos + 1.5))) + 1),
                           n - 1);
    const int from = std::max(s - 1, 0);
    const int to = std::min(e + 1, n - 1);
    int at = 0;
    const double vmax = dsp::MaxExt(values + from, to - from + 1, &at);
    const int idx = from + at;

    // 4., 5.
    if (!IsProminent(values, n, idx, pos / 2.0))
        return false;
    if (idx < s || idx > e)
        return vmax >= 5.0;

    // 6. Above the spectrum's general level, and above the local level.
    double t = std::min(Q + 2.0, P / 2.0);
    if (a < b) {
        // The bins below x, less four; there may be none.
        const int count = static_cast<int>(std::trunc(std::floor(x))) - 5 + 1;
        if (count > 0)
            t = std::max(t, dsp::Mean(values, std::min(count, n)) + 1.0);
    } else {
        const int start = std::clamp(s - 20, 5, n - 50);
        t = std::max(t, dsp::Mean(values + start, 50) + 1.0);
    }
    return vmax >= t;
}

bool HasPeakNear(double x, double P, double d, const double* values)
{
    const LocalPeakResult peak = LocalPeak(values, kBins, x / d, x / (2.0 * d));
    return peak.index > 0.0 && x / d - 2.0 <= peak.index && peak.index <= x / d + 2.0 &&
           peak.value >= std::min(std::max(0.8 * P, 5.0), 8.0);
}

bool CheckDivisor(int k, double x, const CheckContext& c)
{
    if (k < 2 || k > 15 || !InRange(x / k, c))
        return false;
    const Groups& groups = c.method == 2 ? Rules(k).method2 : Rules(k).method1;

    // Each peak is looked for at most once; 0 unknown, 1 found, 2 not found.
    std::array<int, 16> known{};
    auto holds = [&](int member) {
        int& state = known[member];
        if (state == 0) {
            const bool found = member == kNear
                                   ? HasPeakNear(x, c.dmax, 2.0, c.d)
                                   : HasHarmonicPeak(member, k, x, c.dmax, c.dmean, c.d, kBins);
            state = found ? 1 : 2;
        }
        return state == 1;
    };
    return std::any_of(groups.begin(), groups.end(), [&](const Group& group) {
        return std::all_of(group.begin(), group.end(), holds);
    });
}

int ChooseDivisor(int k, double cf, const std::array<double, 16>& scores, const CheckContext& c)
{
    if (k <= 1 || k > 15)
        return 1;
    const double x = k * cf;
    if (CheckDivisor(k, x, c))
        return k;

    const DivisorOrder& order = Order(k);
    for (int j : order.fixed) {
        if (CheckDivisor(j, x, c))
            return j;
    }
    if (order.p != 0) {
        const bool smallerFirst = scores[order.p] > scores[order.q];
        for (int j : {smallerFirst ? order.p : order.q, smallerFirst ? order.q : order.p}) {
            if (CheckDivisor(j, x, c))
                return j;
        }
    }

    // Nothing confirmed: the peak itself if it is a playable fundamental, else the largest proper
    // divisor that makes one, else k.
    if (InRange(x, c))
        return 1;
    for (int j = k - 1; j >= 2; --j) {
        if (k % j == 0 && InRange(static_cast<double>(k / j) * cf, c))
            return j;
    }
    return k;
}

} // namespace cantalo::pitch
