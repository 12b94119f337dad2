#include "engine/AnalysisUnit.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace cantalo {

namespace {

int OrderFor(unsigned size)
{
    int order = 0;
    while ((1u << order) < size)
        ++order;
    return order;
}

// Raises `value` to at least `target`; it never goes down.
void RaiseTo(std::atomic<std::uint64_t>& value, std::uint64_t target)
{
    std::uint64_t current = value.load(std::memory_order_relaxed);
    while (current < target &&
           !value.compare_exchange_weak(current, target, std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
    }
}

} // namespace

AnalysisUnit::AnalysisUnit(unsigned rate, unsigned frameSize, unsigned historyLength,
                           unsigned ringIndex, unsigned hop, unsigned reducedBins)
    : rate_(rate), frameSize_(frameSize), historyLength_(historyLength), ringIndex_(ringIndex),
      hop_(hop), reducedBins_(reducedBins == 0 ? frameSize : std::min(reducedBins, frameSize)),
      rawSpectra_(static_cast<std::size_t>(historyLength) * frameSize, 0.0),
      spectra_(rawSpectra_.size(), 0.0), spectrumIsRaw_(historyLength, 1),
      windowStarts_(historyLength), levels_(historyLength, 0.0), print_(frameSize, 0.0),
      level_(frameSize, 0.0), noisePower_(std::min<std::size_t>(kPowerBins, frameSize), 0.0),
      shown_(ShownPrint{std::vector<double>(frameSize, 0.0), std::vector<double>(frameSize, 0.0)}),
      fft_(OrderFor(frameSize)), window_(frameSize, 1.0)
{
    if (!fft_.Valid())
        throw std::bad_alloc();
    const auto n = static_cast<std::size_t>(fft_.Size());
    magnitudes_.assign(n / 2 + 1, 0.0);
    dsp::WinHamming(window_.data(), static_cast<int>(frameSize));

    // The window of slot i ends with the samples of block i.
    const long ringLength = static_cast<long>(historyLength) * hop;
    for (unsigned i = 0; i < historyLength; ++i) {
        long start = static_cast<long>(i) * hop - (static_cast<long>(frameSize) - hop);
        if (start < 0)
            start += ringLength;
        windowStarts_[i] = static_cast<unsigned>(start);
    }
}

void AnalysisUnit::Analyze(unsigned slot, const double* x)
{
    if (slot >= historyLength_ || !x)
        return;
    TakeRequests();

    // Level: 20 ln of half the peak-to-peak amplitude.
    double largest = -1.0;
    double smallest = 1.0;
    dsp::Extremes(x, static_cast<int>(frameSize_), &smallest, &largest);
    levels_[slot] = 20.0 * std::log((largest - smallest) * 0.5);

    // Log magnitude of the Hamming-windowed frame, windowed straight into the transform's
    // input. For real input |X[N-k]| = |X[k]|, so the upper half is a mirror of the lower.
    const unsigned n = static_cast<unsigned>(fft_.Size());
    double* input = fft_.Input();
    for (unsigned k = 0; k < frameSize_; ++k)
        input[k] = x[k] * window_[k];
    const unsigned bins = std::min(frameSize_, n / 2 + 1);
    dsp::Magnitudes(fft_.Transform(), static_cast<int>(bins), magnitudes_.data());
    double* raw = &rawSpectra_[slot * frameSize_];
    for (unsigned k = 0; k < bins; ++k)
        raw[k] = std::log(magnitudes_[k]);
    for (unsigned k = bins; k < frameSize_; ++k)
        raw[k] = raw[n - k];

    double* out = &spectra_[slot * frameSize_];
    spectrumIsRaw_[slot] = 0;
    if (captureTaken_ > capturesDone_.load(std::memory_order_acquire)) {
        CollectNoise(raw);
        spectrumIsRaw_[slot] = 1;
    } else if (filterMode_.load(std::memory_order_relaxed)) {
        if (hasLevel_ && noiseRobust_.load(std::memory_order_relaxed)) {
            SubtractNoisePower(raw, out);
        } else {
            for (unsigned k = 0; k < reducedBins_; ++k)
                out[k] = raw[k] - print_[k];
            std::copy(raw + reducedBins_, raw + frameSize_, out + reducedBins_);
        }
    } else {
        spectrumIsRaw_[slot] = 1;
    }
}

void AnalysisUnit::SeparateSpectrum(unsigned slot)
{
    if (slot >= historyLength_ || !spectrumIsRaw_[slot])
        return;
    std::copy_n(RawSpectrum(slot), frameSize_, &spectra_[slot * frameSize_]);
    spectrumIsRaw_[slot] = 0;
}

void AnalysisUnit::TakeRequests()
{
    if (given_.Take()) {
        const GivenPrint& given = given_.Front();
        if (given.clear) {
            std::fill(print_.begin(), print_.end(), 0.0);
            hasLevel_ = false;
        } else {
            const std::size_t count = std::min(given.count, print_.size());
            if (given.hasLevel) {
                std::copy_n(given.level.begin(), std::min(kKeptPrintValues, level_.size()),
                            level_.begin());
                hasLevel_ = true;
                UpdateNoisePower();
            } else if (!std::equal(given.values.begin(), given.values.begin() + count,
                                   print_.begin())) {
                // The level collected belongs to the print collected with it, not to another.
                hasLevel_ = false;
            }
            std::copy_n(given.values.begin(), count, print_.begin());
        }
        PublishPrint();
    }
    // A request that came while a collection ran starts it again.
    const std::uint64_t requested = captureRequests_.load(std::memory_order_acquire);
    if (requested != captureTaken_) {
        captureTaken_ = requested;
        captureCount_ = 0;
    }
}

void AnalysisUnit::CollectNoise(const double* raw)
{
    if (captureCount_ == 0)
        std::fill(print_.begin(), print_.end(), 0.0);
    for (unsigned k = 0; k < frameSize_; ++k)
        print_[k] += 0.1 * raw[k];
    if (++captureCount_ < kNoiseFrames)
        return;

    // The mean itself is the print's level; a bin that was digital silence in every frame gets
    // a level far below any sound.
    std::transform(print_.begin(), print_.end(), level_.begin(),
                   [](double v) { return std::isfinite(v) ? v : kSilentLevel; });
    hasLevel_ = true;
    UpdateNoisePower();

    // Keep only where the noise stands out above its own mean. A frame of digital silence has
    // bins of -infinity; they are left out of the mean (which would otherwise turn every value
    // into NaN) and, lying below it, are cleared like any other.
    const int size = static_cast<int>(frameSize_);
    double mean = dsp::Mean(print_.data(), size);
    if (!std::isfinite(mean)) {
        double sum = 0.0;
        int finite = 0;
        for (double v : print_) {
            if (std::isfinite(v)) {
                sum += v;
                ++finite;
            }
        }
        mean = finite ? sum / finite : 0.0;
    }
    for (double& v : print_) {
        v -= mean;
        if (v < 0.0)
            v = 0.0;
    }
    // The print is shown before the collection counts as done, so an owner who sees it done
    // finds the new print.
    PublishPrint();
    RaiseTo(capturesDone_, captureTaken_);
}

void AnalysisUnit::PublishPrint()
{
    ShownPrint& shown = shown_.Back();
    std::copy(print_.begin(), print_.end(), shown.print.begin());
    std::copy(level_.begin(), level_.end(), shown.level.begin());
    shown.hasLevel = hasLevel_;
    shown_.Publish();
}

void AnalysisUnit::UpdateNoisePower()
{
    double sum = 0.0;
    for (std::size_t k = 0; k < noisePower_.size(); ++k) {
        noisePower_[k] = std::exp(2.0 * level_[k] + kEulerGamma);
        sum += noisePower_[k];
    }
    powerFloor_ = kPowerFloorShare * sum / static_cast<double>(noisePower_.size());
}

void AnalysisUnit::SubtractNoisePower(const double* raw, double* out) const
{
    // Twice the noise's mean power comes off each bin's power; what is left never falls below a
    // small share of the noise's power, so that bins of noise alone lie low and level.
    const std::size_t bins = std::min<std::size_t>(noisePower_.size(), reducedBins_);
    for (std::size_t k = 0; k < bins; ++k) {
        const double power = std::exp(2.0 * raw[k]) - 2.0 * noisePower_[k];
        out[k] = 0.5 * std::log(std::max(power, powerFloor_));
    }
    std::copy(raw + bins, raw + frameSize_, out + bins);
}

void AnalysisUnit::SetFilter(int mode, std::span<const double> print, std::span<const double> level)
{
    filterMode_.store(mode, std::memory_order_relaxed);
    if (print.empty())
        return;
    GivenPrint& given = given_.Back();
    // The owner keeps only the first kKeptPrintValues of a print; never read past what it gives.
    given.count = std::min({print.size(), kKeptPrintValues, static_cast<std::size_t>(frameSize_)});
    std::copy_n(print.data(), given.count, given.values.begin());
    given.clear = false;
    given.hasLevel = level.size() >= kKeptPrintValues;
    if (given.hasLevel)
        std::copy_n(level.data(), kKeptPrintValues, given.level.begin());
    given_.Publish();
}

const double* AnalysisUnit::NoisePrint() const
{
    if (IsCapturingNoise())
        return nullptr;
    shown_.Take();
    return shown_.Front().print.data();
}

const double* AnalysisUnit::NoiseLevel() const
{
    if (IsCapturingNoise())
        return nullptr;
    shown_.Take();
    return shown_.Front().hasLevel ? shown_.Front().level.data() : nullptr;
}

void AnalysisUnit::BeginNoiseCapture()
{
    captureRequests_.fetch_add(1, std::memory_order_acq_rel);
}

int AnalysisUnit::IsCapturingNoise() const
{
    const std::uint64_t done = capturesDone_.load(std::memory_order_acquire);
    return captureRequests_.load(std::memory_order_acquire) > done ? 1 : 0;
}

void AnalysisUnit::ClearNoisePrint()
{
    GivenPrint& given = given_.Back();
    given.count = 0;
    given.clear = true;
    given.hasLevel = false;
    given_.Publish();
    RaiseTo(capturesDone_, captureRequests_.load(std::memory_order_acquire));
}

} // namespace cantalo
