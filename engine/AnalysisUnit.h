#pragma once
// One analysis stream of the signal analyzer: for every history slot the level, the log
// spectrum before and after noise reduction, and the collection of a noise print.
// Everything is allocated at construction (std::bad_alloc if it cannot be); Analyze allocates
// nothing.

#include <atomic>
#include <span>
#include <vector>

#include "engine/Dsp.h"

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

    void SetFilter(int mode, std::span<const double> print);
    const double* NoisePrint() const;
    void BeginNoiseCapture();
    int IsCapturingNoise() const { return capturingNoise_.load(std::memory_order_relaxed); }
    void ClearNoisePrint();

private:
    void CollectNoise(const double* raw);

    unsigned rate_;
    unsigned frameSize_;
    unsigned historyLength_;
    unsigned ringIndex_;
    unsigned hop_;
    std::vector<double> rawSpectra_; // historyLength x frameSize
    std::vector<double> spectra_;    // historyLength x frameSize
    std::vector<unsigned> windowStarts_;
    std::vector<double> levels_;
    std::vector<double> noisePrint_;
    // Set by the user-interface thread, read by the capture thread at its next frame.
    std::atomic<int> filterMode_{0};
    std::atomic<int> capturingNoise_{0};
    std::atomic<unsigned> captureCount_{0};

    // Scratch for one frame: transform of 2^order points, order the smallest with
    // 2^order >= frameSize.
    dsp::FftPlan fft_;
    std::vector<double> window_; // the Hamming window of frameSize points
    std::vector<double> scratch_;
    std::vector<double> re_;
    std::vector<double> im_;
};

} // namespace cantalo
