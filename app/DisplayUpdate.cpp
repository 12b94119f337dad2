/*
 * Boils a block of samples down to one largest and smallest value per 256 samples, and separately
 * works out which lamps are lit. SetLamps reads bendMsb, volume and brightness from the object
 * itself, so these must be filled in before it is called.
 */
#include "app/DisplayUpdate.h"

#include <algorithm>
#include <cmath>

namespace cantalo {

ScopeColumns ScopeColumns::FromWaveform(const double* samples, int count)
{
    ScopeColumns columns;
    if (samples == nullptr || count <= 0)
        return columns;
    const int n = std::min(count, kMaxColumns * kSamplesPerColumn);
    for (int start = 0; start < n; start += kSamplesPerColumn) {
        // 600 samples give the parts 0-255, 256-511 and 512-599, so count ends at 3. The limit in
        // n keeps count from passing the 8 slots of the arrays.
        const int end = std::min(start + kSamplesPerColumn, n);
        double largest = -HUGE_VAL;
        double smallest = HUGE_VAL;
        for (int i = start; i < end; ++i) {
            const double v = std::isnan(samples[i]) ? 0.0 : samples[i];
            largest = std::max(largest, v);
            smallest = std::min(smallest, v);
        }
        columns.maxima[columns.count] = largest;
        columns.minima[columns.count] = smallest;
        ++columns.count;
    }
    return columns;
}

void DisplayUpdate::SetLamps(bool pitchBendEffect, bool volumeEffect, bool brightnessEffect,
                             std::uint8_t bendLsb, std::uint8_t onset)
{
    constexpr std::uint8_t kNoBend = 128;
    constexpr std::uint8_t kBendCentre = 64;
    constexpr std::uint8_t kNeutralBrightness = 64;
    bendLamp = pitchBendEffect && bendLsb != kNoBend && bendMsb != kBendCentre;
    volumeLamp = volumeEffect && volume > 0;
    brightnessLamp = brightnessEffect && brightness != kNeutralBrightness;
    onsetLamp = onset == 1;
}

} // namespace cantalo
