#pragma once
// One analysis stream of the signal analyzer: for every history slot the level, the log
// spectrum before and after noise reduction, and the collection of a noise print.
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

#include "engine/Dsp.h"
#include "engine/TripleBuffer.h"

namespace cantalo {

class AnalysisUnit
{
public:
    static constexpr unsigned kNoiseFrames = 10;
    // Noise-print values the owner keeps and hands back through SetFilter.
    static constexpr std::size_t kKeptPrintValues = 1024;

    AnalysisUnit(unsigned rate, unsigned frameSize, unsigned historyLength, unsigned ringIndex,
                 unsigned hop);

    // Analyses window x (frameSize samples) into history slot `slot`. A slot outside the
    // history or a missing window is skipped.
    void Analyze(unsigned slot, const double* x);

    unsigned Rate() const { return rate_; }
    unsigned FrameSize() const { return frameSize_; }
    unsigned RingIndex() const { return ringIndex_; }
    unsigned Hop() const { return hop_; }
    unsigned WindowStart(unsigned slot) const { return windowStarts_[slot]; }

    const double* RawSpectrum(unsigned slot) const { return &rawSpectra_[slot * frameSize_]; }
    const double* Spectrum(unsigned slot) const { return &spectra_[slot * frameSize_]; }
    double Level(unsigned slot) const { return levels_[slot]; }

    // Owner's thread. mode non-zero: subtract the print from every spectrum. A given print
    // replaces the first values of the print (at most kKeptPrintValues, never more than given)
    // from the next frame on.
    void SetFilter(int mode, std::span<const double> print);
    // Owner's thread: the print in force as of the last frame analysed; null while a
    // collection runs. Valid until the next call.
    const double* NoisePrint() const;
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
    };

    // Analysing thread: takes a handed-over print and a new collection request.
    void TakeRequests();
    void CollectNoise(const double* raw);
    void PublishPrint();

    unsigned rate_;
    unsigned frameSize_;
    unsigned historyLength_;
    unsigned ringIndex_;
    unsigned hop_;
    std::vector<double> rawSpectra_; // historyLength x frameSize
    std::vector<double> spectra_;    // historyLength x frameSize
    std::vector<unsigned> windowStarts_;
    std::vector<double> levels_;
    // Set by the owner's thread, read by the analysing thread at its next frame.
    std::atomic<int> filterMode_{0};

    std::vector<double> print_;                       // the analysing thread's
    TripleBuffer<GivenPrint> given_;                  // owner -> analysing thread
    mutable TripleBuffer<std::vector<double>> shown_; // analysing thread -> owner
    // Collections: the owner counts requests; the analysing thread takes the latest and, when
    // it completes (or the owner drops it), raises `capturesDone_` to its number.
    std::atomic<std::uint64_t> captureRequests_{0};
    std::atomic<std::uint64_t> capturesDone_{0};
    std::uint64_t captureTaken_ = 0; // the analysing thread's
    unsigned captureCount_ = 0;      // the analysing thread's

    // Scratch for one frame: transform of 2^order points, order the smallest with
    // 2^order >= frameSize.
    dsp::FftPlan fft_;
    std::vector<double> window_; // the Hamming window of frameSize points
    std::vector<double> scratch_;
    std::vector<double> re_;
    std::vector<double> im_;
};

} // namespace cantalo
