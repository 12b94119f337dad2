#pragma once
// The converter engine fed by its caller instead of a capture thread: samples pushed in any
// count, each 2048-sample block analysed on the pushing thread as it completes, with the same
// analysis, note decision and records as the capture path. Creation fails by returning null
// (the engine has reported why to the sink); pushing never fails, allocates, locks or waits.

#include <array>
#include <memory>

#include "engine/ConverterEngine.h"

namespace cantalo {

class PushedInput
{
public:
    // The engine reports to `sink`; its records arrive inside Push.
    static std::unique_ptr<PushedInput> Create(ConverterSink* sink);

    // Settings go straight to the engine; it is never started, so nothing captures.
    ConverterEngine& Engine() { return *engine_; }

    // 16-bit mono samples at 44100 Hz.
    void Push(const short* samples, unsigned count);
    // Samples of -1..1 at 44100 Hz, rounded to 16 bits as the live input does.
    void Push(const float* samples, unsigned count);

    // Inside the sink's OnNote: the index, in the current Push, of the sample that completed
    // the block being reported.
    unsigned CompletedAt() const { return completedAt_; }
    // Samples held for the next block.
    unsigned Pending() const { return filled_; }
    // Drops the samples held for the next block.
    void DropPending() { filled_ = 0; }

    static short ToSample(float value);

private:
    PushedInput() = default;
    template <typename Sample> void PushSamples(const Sample* samples, unsigned count);

    std::unique_ptr<ConverterEngine> engine_;
    std::array<short, ConverterEngine::kBlockSize> block_{};
    unsigned filled_ = 0;
    unsigned completedAt_ = 0;
};

} // namespace cantalo
