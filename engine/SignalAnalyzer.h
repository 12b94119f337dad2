#pragma once
// Front end of the analysis. Keeps the last historyLength input blocks in rings, one per unit
// rate, and analyses each unit's window once per block into its history. Accessors give null
// (levels: 1.0) for unknown units and offsets; malformed blocks are ignored.

#include <memory>
#include <span>
#include <vector>

#include "engine/AnalysisUnit.h"
#include "engine/SampleRing.h"

namespace cantalo {

class SignalAnalyzer
{
public:
    SignalAnalyzer(unsigned baseRate, unsigned blockSize, unsigned historyLength,
                   unsigned mirrorLength);

    // A unit at `rate` (dividing the base rate) with windows of frameSize samples; its number,
    // or -1. Noise reduction works on its first reducedBins bins (0: all); the spectrum keeps
    // the raw values above them.
    int AddUnit(unsigned rate, unsigned frameSize, unsigned reducedBins = 0);

    // Noise prints (see AnalysisUnit for the two threads). mode non-zero: subtract the noise
    // print from every spectrum. A given print replaces the first 1024 values of the unit's
    // print (fewer when fewer are given) from the next block on; a given level is that print's
    // level (see AnalysisUnit).
    void SetFilter(int unit, int mode, std::span<const double> print,
                   std::span<const double> level = {});
    // Noise-robust mode of every unit, from the next block on.
    void SetNoiseRobust(bool on);
    // The owner's view: the print as of the last block processed; null while collecting.
    const double* GetNoisePrint(int unit) const;
    // The owner's view of the print's level; null while collecting or when there is none.
    const double* GetNoiseLevel(int unit) const;
    // The processing thread's view: the print it subtracts.
    const double* GetNoisePrintInUse(int unit) const;
    void BeginNoiseCapture(int unit);
    int IsCapturingNoise(int unit) const;
    void ClearNoisePrint(int unit);

    // One block of blockSize 16-bit samples.
    void ProcessBlock(const short* samples, unsigned count);

    // Offsets: 0 the current block, -1 the one before, down to -(historyLength - 1).
    const double* GetFrameSamples(int unit, int offset) const;
    const double* GetInputBlock(int offset) const;
    // A block that no unit noise-reduced (none was asked to, or a print was being collected)
    // has each unit's spectrum in its raw spectrum's array: the two pointers are equal. When one
    // unit reduced it, every unit's spectrum has an array of its own, so that a change written
    // into one of the two arrays never shows in the other.
    const double* GetRawSpectrum(int unit, int offset) const;
    const double* GetSpectrum(int unit, int offset) const;
    double GetLevel(int unit, int offset) const;
    int GetFrameCount() const { return frameCount_; }

    unsigned BaseRate() const { return baseRate_; }
    unsigned BlockSize() const { return blockSize_; }
    unsigned HistoryLength() const { return historyLength_; }
    std::size_t RingCount() const { return rings_.size(); }
    const SampleRing& Ring(std::size_t index) const { return *rings_[index]; }
    std::size_t UnitCount() const { return units_.size(); }
    const AnalysisUnit& Unit(std::size_t index) const { return *units_[index]; }

private:
    const AnalysisUnit* FindUnit(int unit) const;
    AnalysisUnit* FindUnit(int unit);
    // History slot of an offset, or -1 when it is out of range.
    int SlotOf(int offset) const;

    unsigned baseRate_;
    unsigned blockSize_;
    unsigned historyLength_;
    unsigned mirrorLength_;
    unsigned frameIndex_;
    int frameCount_ = 0;
    std::vector<std::unique_ptr<SampleRing>> rings_;
    std::vector<std::unique_ptr<AnalysisUnit>> units_;
    std::vector<unsigned> ringFactors_; // baseRate / ring rate, per ring
};

// The analyzer with its base ring, or null when the ring's storage cannot be allocated.
std::unique_ptr<SignalAnalyzer> CreateSignalAnalyzer(unsigned baseRate, unsigned blockSize,
                                                     unsigned historyLength, unsigned mirrorLength);

} // namespace cantalo
