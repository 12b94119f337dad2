/*
 * Spreads incoming blocks over rings, one for each distinct rate, and has each unit analyse its
 * window from the ring of its rate. Ring positions and unit histories share one slot number:
 * ProcessBlock moves frameIndex_ to the next slot, and the getters count back from it through
 * SlotOf. A new ring starts writing at position 0, so units with a new rate belong before the
 * first block, or slots and ring positions can disagree.
 */
#include "engine/SignalAnalyzer.h"

#include <new>
#include <utility>

namespace cantalo {

// frameIndex_ starts on the last slot so that the first block moves it to slot 0, where the rings
// begin writing. Ring 0 has the base rate, which GetInputBlock relies on.
SignalAnalyzer::SignalAnalyzer(unsigned baseRate, unsigned blockSize, unsigned historyLength,
                               unsigned mirrorLength)
    : baseRate_(baseRate), blockSize_(blockSize), historyLength_(historyLength),
      mirrorLength_(mirrorLength), frameIndex_(historyLength - 1)
{
    rings_.push_back(
        std::make_unique<SampleRing>(baseRate, historyLength * blockSize, mirrorLength));
    ringFactors_.push_back(1);
}

std::unique_ptr<SignalAnalyzer> CreateSignalAnalyzer(unsigned baseRate, unsigned blockSize,
                                                     unsigned historyLength, unsigned mirrorLength)
{
    // With a history length of 0, ProcessBlock would take a remainder by zero.
    if (baseRate == 0 || blockSize == 0 || historyLength == 0)
        return nullptr;
    try {
        return std::make_unique<SignalAnalyzer>(baseRate, blockSize, historyLength, mirrorLength);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int SignalAnalyzer::AddUnit(unsigned rate, unsigned frameSize, unsigned reducedBins)
{
    if (rate == 0 || rate > baseRate_ || baseRate_ % rate != 0 || frameSize == 0)
        return -1;
    // For example, 44100 Hz blocks of 2048 and a unit at 11025 Hz give d = 4 and hop = 512; a
    // window of 2048 exceeds the hop by 1536, so mirrorLength_ must be at least 6144.
    const unsigned d = baseRate_ / rate;
    const unsigned hop = blockSize_ / d;
    // A window reaches up to frameSize - hop samples past the end of its ring; they must lie
    // in the mirror, or the analysis would read beyond the ring's storage.
    const unsigned ringLength = historyLength_ * hop;
    // A hop of 0 makes ringLength 0 too and is refused here.
    if (frameSize > ringLength || (frameSize > hop && frameSize - hop > mirrorLength_ / d))
        return -1;
    try {
        std::size_t ring = 0;
        // Units of equal rate share a ring; the base rate finds ring 0.
        while (ring < rings_.size() && rings_[ring]->Rate() != rate)
            ++ring;
        if (ring == rings_.size()) {
            rings_.push_back(
                std::make_unique<SampleRing>(rate, historyLength_ * hop, mirrorLength_ / d));
            ringFactors_.push_back(d);
        }
        units_.push_back(std::make_unique<AnalysisUnit>(
            rate, frameSize, historyLength_, static_cast<unsigned>(ring), hop, reducedBins));
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return static_cast<int>(units_.size()) - 1;
}

const AnalysisUnit* SignalAnalyzer::FindUnit(int unit) const
{
    // The -1 of a failed AddUnit gives null here, which turns the setters into no-ops.
    if (unit < 0 || static_cast<std::size_t>(unit) >= units_.size())
        return nullptr;
    return units_[unit].get();
}

AnalysisUnit* SignalAnalyzer::FindUnit(int unit)
{
    return const_cast<AnalysisUnit*>(std::as_const(*this).FindUnit(unit));
}

int SignalAnalyzer::SlotOf(int offset) const
{
    const int history = static_cast<int>(historyLength_);
    if (offset > 0 || offset <= -history)
        return -1;
    // Adding history keeps the left side from going negative, where % would give a negative slot:
    // frame index 2, history 8 and offset -3 give 7.
    return (static_cast<int>(frameIndex_) + history + offset) % history;
}

void SignalAnalyzer::SetFilter(int unit, int mode, std::span<const double> print,
                               std::span<const double> level)
{
    if (AnalysisUnit* u = FindUnit(unit))
        u->SetFilter(mode, print, level);
}

void SignalAnalyzer::SetNoiseRobust(bool on)
{
    // Reaches only the units added so far.
    for (auto& unit : units_)
        unit->SetNoiseRobust(on);
}

const double* SignalAnalyzer::GetNoiseLevel(int unit) const
{
    const AnalysisUnit* u = FindUnit(unit);
    return u ? u->NoiseLevel() : nullptr;
}

const double* SignalAnalyzer::GetNoisePrint(int unit) const
{
    const AnalysisUnit* u = FindUnit(unit);
    return u ? u->NoisePrint() : nullptr;
}

const double* SignalAnalyzer::GetNoisePrintInUse(int unit) const
{
    const AnalysisUnit* u = FindUnit(unit);
    return u ? u->NoisePrintInUse() : nullptr;
}

void SignalAnalyzer::BeginNoiseCapture(int unit)
{
    if (AnalysisUnit* u = FindUnit(unit))
        u->BeginNoiseCapture();
}

int SignalAnalyzer::IsCapturingNoise(int unit) const
{
    const AnalysisUnit* u = FindUnit(unit);
    return u ? u->IsCapturingNoise() : 0;
}

void SignalAnalyzer::ClearNoisePrint(int unit)
{
    if (AnalysisUnit* u = FindUnit(unit))
        u->ClearNoisePrint();
}

void SignalAnalyzer::ProcessBlock(const short* samples, unsigned count)
{
    if (!samples || count != blockSize_)
        return;
    frameIndex_ = (frameIndex_ + 1) % historyLength_;
    ++frameCount_;

    // Every ring takes every d-th sample, without any filtering.
    for (std::size_t r = 0; r < rings_.size(); ++r) {
        const unsigned d = ringFactors_[r];
        // The count is rounded up to cover samples 0, d, 2d and so on: 2051 / 4 = 512 for a block
        // of 2048.
        rings_[r]->WriteScaled(samples, (count + d - 1) / d, d);
    }

    bool anyRaw = false;
    bool anyReduced = false;
    for (auto& unit : units_) {
        const SampleRing& ring = *rings_[unit->RingIndex()];
        // The conditional below yields one of the two flags itself, which is then set.
        unit->Analyze(frameIndex_, ring.At(unit->WindowStart(frameIndex_)));
        (unit->SpectrumIsRaw(frameIndex_) ? anyRaw : anyReduced) = true;
    }
    // A block's spectra are all the raw ones or all arrays of their own (see the header).
    if (anyRaw && anyReduced) {
        for (auto& unit : units_)
            unit->SeparateSpectrum(frameIndex_);
    }
}

const double* SignalAnalyzer::GetFrameSamples(int unit, int offset) const
{
    const AnalysisUnit* u = FindUnit(unit);
    const int slot = SlotOf(offset);
    if (!u || slot < 0)
        return nullptr;
    // Points into the ring itself, so later blocks overwrite what it shows.
    return rings_[u->RingIndex()]->At(u->WindowStart(slot));
}

const double* SignalAnalyzer::GetInputBlock(int offset) const
{
    const int slot = SlotOf(offset);
    if (slot < 0)
        return nullptr;
    // Slot 3 of 2048-sample blocks starts at 6144. Reading n blocks on from the last slot needs a
    // mirror of n - 1 blocks.
    return rings_[0]->At(static_cast<unsigned>(slot) * blockSize_);
}

const double* SignalAnalyzer::GetRawSpectrum(int unit, int offset) const
{
    const AnalysisUnit* u = FindUnit(unit);
    const int slot = SlotOf(offset);
    return u && slot >= 0 ? u->RawSpectrum(slot) : nullptr;
}

const double* SignalAnalyzer::GetSpectrum(int unit, int offset) const
{
    const AnalysisUnit* u = FindUnit(unit);
    const int slot = SlotOf(offset);
    return u && slot >= 0 ? u->Spectrum(slot) : nullptr;
}

double SignalAnalyzer::GetLevel(int unit, int offset) const
{
    const AnalysisUnit* u = FindUnit(unit);
    const int slot = SlotOf(offset);
    return u && slot >= 0 ? u->Level(slot) : 1.0;
}

} // namespace cantalo
