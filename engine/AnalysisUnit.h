#pragma once
// One analysis stream of the signal analyzer: for every history slot the level, the log
// spectrum before and after noise reduction, and the collection of a noise print.
//
// Noise reduction subtracts the print (the noise's shape: its mean log magnitude above its own
// mean) from every log spectrum. In the noise-robust mode it subtracts the noise's power
// instead, from the print's level (the mean log magnitude itself, collected with the print),
// while the unit holds the level of the print in force; without one it subtracts the print.
// Only the first reducedBins bins are reduced, those its owner reads; the others keep the raw
// values.
// Everything is allocated at construction (std::bad_alloc if it cannot be); Analyze allocates
// nothing.
//
// Two threads: the analysing thread runs Analyze and NoisePrintInUse; the owner's thread hands
// prints over (SetFilter, ClearNoisePrint), asks for collections (BeginNoiseCapture) and reads
// the print (NoisePrint). The analysing thread alone writes the print it subtracts; prints cross
// between the threads through triple buffers, so neither side waits or locks, and a collection
// asked for is never lost to one that is ending.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "base/TripleBuffer.h"
#include "engine/Dsp.h"

namespace cantalo {

class AnalysisUnit
{
public:
    static constexpr unsigned kNoiseFrames = 10;
    // Noise-print values the owner keeps and hands back through SetFilter.
    static constexpr std::size_t kKeptPrintValues = 1024;
    // Bins the power subtraction of the noise-robust mode works on (from 0); the rest stay as
    // they are.
    static constexpr unsigned kPowerBins = 1024;
    // Euler's constant: the mean log magnitude of Gaussian noise, doubled and raised by it, is
    // the log of its mean power.
    static constexpr double kEulerGamma = 0.5772156649015329;
    // Where the power subtraction leaves less, the power is this share of the noise's mean.
    static constexpr double kPowerFloorShare = 0.001;
    // The level of a bin that stayed digital silence through a whole collection.
    static constexpr double kSilentLevel = -100.0;

    // reducedBins 0 (or above frameSize): every bin is noise-reduced.
    AnalysisUnit(unsigned rate, unsigned frameSize, unsigned historyLength, unsigned ringIndex,
                 unsigned hop, unsigned reducedBins = 0);

    // Analyses window x (frameSize samples) into history slot `slot`. A slot outside the
    // history or a missing window is skipped.
    void Analyze(unsigned slot, const double* x);

    unsigned Rate() const { return rate_; }
    unsigned FrameSize() const { return frameSize_; }
    unsigned RingIndex() const { return ringIndex_; }
    unsigned Hop() const { return hop_; }
    unsigned WindowStart(unsigned slot) const { return windowStarts_[slot]; }

    const double* RawSpectrum(unsigned slot) const { return &rawSpectra_[slot * frameSize_]; }
    // A slot analysed without noise reduction has no spectrum of its own: it is the raw one, the
    // same array, so that nothing is copied.
    const double* Spectrum(unsigned slot) const
    {
        return spectrumIsRaw_[slot] ? RawSpectrum(slot) : &spectra_[slot * frameSize_];
    }
    bool SpectrumIsRaw(unsigned slot) const { return spectrumIsRaw_[slot] != 0; }
    // Gives the slot's spectrum an array of its own, a copy of the raw one, if it has none.
    void SeparateSpectrum(unsigned slot);
    double Level(unsigned slot) const { return levels_[slot]; }

    // Owner's thread. mode non-zero: subtract the print from every spectrum. A given print
    // replaces the first values of the print (at most kKeptPrintValues, never more than given)
    // from the next frame on. A given level (kKeptPrintValues values, with a print) is that
    // print's level; without one, the level collected stays in force only while the print given
    // equals the one collected with it.
    void SetFilter(int mode, std::span<const double> print, std::span<const double> level = {});
    // Owner's thread: the noise-robust mode, from the next frame on.
    void SetNoiseRobust(bool on) { noiseRobust_.store(on ? 1 : 0, std::memory_order_relaxed); }
    // Owner's thread: the print in force as of the last frame analysed; null while a
    // collection runs. Valid until the next call.
    const double* NoisePrint() const;
    // Owner's thread: the level of that print (kKeptPrintValues values and more), or null while
    // a collection runs or when the unit holds none. Valid until the next call of either.
    const double* NoiseLevel() const;
    // A new collection of kNoiseFrames frames, from the next frame on; one that runs starts
    // again.
    void BeginNoiseCapture();
    int IsCapturingNoise() const;
    // Owner's thread: the print becomes all zeros from the next frame on, and a collection that
    // runs is dropped.
    void ClearNoisePrint();

    // Analysing thread: the print it subtracts (the one just collected, after a collection).
    const double* NoisePrintInUse() const { return print_.data(); }

private:
    // A print on its way from the owner to the analysing thread.
    struct GivenPrint
    {
        std::array<double, kKeptPrintValues> values{};
        std::size_t count = 0;
        bool clear = false; // the whole print becomes zero
        std::array<double, kKeptPrintValues> level{};
        bool hasLevel = false;
    };
    // The print and its level as the owner sees them.
    struct ShownPrint
    {
        std::vector<double> print;
        std::vector<double> level;
        bool hasLevel = false;
    };

    // Analysing thread: takes a handed-over print and a new collection request.
    void TakeRequests();
    void CollectNoise(const double* raw);
    void PublishPrint();
    // Noise powers and the floor of the power subtraction, from the level.
    void UpdateNoisePower();
    void SubtractNoisePower(const double* raw, double* out) const;

    unsigned rate_;
    unsigned frameSize_;
    unsigned historyLength_;
    unsigned ringIndex_;
    unsigned hop_;
    unsigned reducedBins_;
    std::vector<double> rawSpectra_;           // historyLength x frameSize
    std::vector<double> spectra_;              // historyLength x frameSize
    std::vector<unsigned char> spectrumIsRaw_; // by slot
    std::vector<unsigned> windowStarts_;
    std::vector<double> levels_;
    // Set by the owner's thread, read by the analysing thread at its next frame.
    std::atomic<int> filterMode_{0};
    std::atomic<int> noiseRobust_{0};

    std::vector<double> print_; // the analysing thread's, like the four below
    std::vector<double> level_;
    bool hasLevel_ = false;
    std::vector<double> noisePower_; // kPowerBins noise powers from the level
    double powerFloor_ = 0.0;
    TripleBuffer<GivenPrint> given_;         // owner -> analysing thread
    mutable TripleBuffer<ShownPrint> shown_; // analysing thread -> owner
    // Collections: the owner counts requests; the analysing thread takes the latest and, when
    // it completes (or the owner drops it), raises `capturesDone_` to its number.
    std::atomic<std::uint64_t> captureRequests_{0};
    std::atomic<std::uint64_t> capturesDone_{0};
    std::uint64_t captureTaken_ = 0; // the analysing thread's
    unsigned captureCount_ = 0;      // the analysing thread's

    // Scratch for one frame: transform of 2^order points, order the smallest with
    // 2^order >= frameSize.
    dsp::FftPlan fft_;
    std::vector<double> window_;     // the Hamming window of frameSize points
    std::vector<double> magnitudes_; // bins 0 .. 2^order / 2
};

} // namespace cantalo
