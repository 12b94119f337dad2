#pragma once
// What every pitch estimator receives for one block, and the interface they share. An estimator
// returns the fundamental in Hz, or 0 when it finds no pitch; its state lives as long as it does.

#include <atomic>

namespace cantalo {

class SignalAnalyzer;

// Attack state shared by the estimators that follow a sound from its onset. The engine owns it
// and clears it from the user-interface thread; the capture thread reads and advances it.
struct AttackState
{
    std::atomic<int> attackActive{0};
    std::atomic<int> framesSinceAttack{0};

    void Clear()
    {
        attackActive.store(0, std::memory_order_relaxed);
        framesSinceAttack.store(0, std::memory_order_relaxed);
    }
};

struct PitchInput
{
    const double* rawSpectrum = nullptr;  // unit 0, merged, before noise reduction
    const double* spectrum = nullptr;     // unit 0, merged, noise-reduced
    const double* frameSamples = nullptr; // unit 0's window
    const double* inputBlocks = nullptr;  // the last four 44100 Hz blocks, 8192 samples
    double level = 0.0;
    double lowBin = 0.0;  // bin position of note lowNote - 1
    double highBin = 0.0; // bin position of note highNote + 1
    double methodParam = 0.0;
    AttackState* attack = nullptr;
    const SignalAnalyzer* analyzer = nullptr; // for looking back at earlier blocks
    bool noiseRobust = false; // the engine's noise-robust mode: lower gates for weak peaks
};

class PitchEstimator
{
public:
    virtual ~PitchEstimator() = default;
    virtual double Estimate(const PitchInput& in) = 0;
    // True when the last result was no pitch of that block's own but the pitch of the block
    // before carried over it; the engine then decides the next block as after silence.
    virtual bool CarriedOver() const { return false; }
};

} // namespace cantalo
