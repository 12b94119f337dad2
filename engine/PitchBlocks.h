#pragma once
// Building blocks of the pitch estimators. They work on the 11025 Hz unit's log spectrum, whose
// bin position x stands for x * 11025 / 2048 Hz, and on the last four 44100 Hz input blocks.
// None of them allocates; callers hand in their scratch space.

#include <array>
#include <span>

namespace cantalo::pitch {

constexpr double kSpectrumRate = 11025.0;        // rate of the unit whose spectrum is read
constexpr double kSpectrumPoints = 2048.0;       // points of its transform
constexpr int kBins = 1024;                      // spectrum bins the estimators read
constexpr double kBinHz = 5.38330078125;         // 11025 / 2048
constexpr double kHzToBin = 0.18575963718820862; // 2048 / 11025
constexpr int kInputSamples = 8192;              // four 44100 Hz blocks
constexpr int kRefineStepsPerBin = 64;           // spline points per bin in RefinePeak
constexpr int kRefineMaxPoints = 11;             // widest RefinePeak window

// The running noise floor: the last 16 per-call floors.
struct NoiseFloor
{
    std::array<double, 16> history{};
    int count = 0;
    int next = 0;
};

// The floor of this call: the smaller of the mean of the 21st..70th smallest spectrum values and
// the running mean of those values. `sorted` is scratch for kBins values. A call whose own value
// is not finite (a block of digital silence) is not remembered; its floor is then the running
// mean, or +infinity when nothing is remembered yet.
double UpdateNoiseFloor(const double* spectrum, NoiseFloor& floor, std::span<double> sorted);

// D[i] = spectrum[i] - floor, or 0 where that is negative, for the kBins bins.
void FloorRelative(const double* spectrum, double floor, double* d);

struct StrongPeak
{
    int peak = 0;
    double dmax = 0.0;
};
// The strongest peak of D from truncate(lowBin) up, moved down to a nearly as strong peak at
// least 11 bins lower while it lies above bin 50 or above highBin.
StrongPeak FindStrongPeak(const double* d, double lowBin, double highBin);

struct HarmonicLock
{
    int lockIndex = 0;
    double lockHarmonic = 1.0;
    double lockLow = 0.0;
    double lockHigh = 0.0;
    double center = 0.0; // centre of the final interval of the fundamental
};
// Follows the harmonics 2..10 of the peak to pin down the bin whose position refines it best.
HarmonicLock LockHarmonics(const double* d, int peak);

struct LocalPeakResult
{
    double value = 0.0;
    double index = -2.0; // below 0: no local peak
};
LocalPeakResult LocalPeak(const double* values, int count, double position, double halfWidth);

bool IsProminent(const double* values, int count, double position, double halfWidth);

// Sub-bin position of the peak at `index` of values[0..kBins): the maximum of a natural cubic
// spline through the peak's window, at 64 points per bin. Reads nothing outside the array.
double RefinePeak(const double* values, int index);

// Fractional MIDI note of the frequency x * a / b Hz.
double FrequencyToNote(double x, double a, double b);

// Refines bin position g by the autocorrelation of the 8192 input samples over the periods of
// g +- 1.5 bins. `scratch` must hold kInputSamples values. g comes back unchanged when the
// interval is too narrow to matter or its periods do not fit the input.
double RefineByAutocorrelation(double g, const double* inputBlocks, std::span<double> scratch);

// The fundamental in bins from a harmonic lock: the locked harmonic refined by spline within
// the lock's interval, divided by its harmonic number and by `divisor`. 0 when that lies outside
// [lowBin, highBin]; low pitches are refined again by autocorrelation of the input.
double PitchFromLock(const double* d, const HarmonicLock& lock, double divisor, double lowBin,
                     double highBin, const double* inputBlocks, std::span<double> scratch);

} // namespace cantalo::pitch
