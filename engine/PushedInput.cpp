#include "engine/PushedInput.h"

#include <cmath>
#include <new>
#include <type_traits>

#include "audio/CaptureSource.h"

namespace cantalo {

namespace {

// The engine's capture device needs a source to open; this one opens and never captures, and
// refuses to start, so that no capture thread ever runs beside the pushing one.
class NoCapture final : public CaptureSource
{
public:
    bool FindInput() override { return true; }
    bool CreateCapture() override { return true; }
    bool CreateBuffer(const CaptureRing&) override { return true; }
    bool Start() override { return false; }
    bool GetCurrentPosition(unsigned&) override { return false; }
    void Release() override {}
    std::string LastError() const override { return {}; }
};

} // namespace

// Value * 32768 rounded and held to the 16-bit range, so that 16-bit samples played as
// value / 32768 arrive unchanged; NaN counts as silence.
short PushedInput::ToSample(float value)
{
    const float scaled = value * 32768.0f;
    if (!(scaled > -32768.0f))
        return std::isnan(scaled) ? 0 : -32768;
    if (scaled >= 32767.0f)
        return 32767;
    return static_cast<short>(std::lrint(scaled));
}

std::unique_ptr<PushedInput> PushedInput::Create(ConverterSink* sink)
{
    std::unique_ptr<PushedInput> input(new (std::nothrow) PushedInput);
    if (!input)
        return nullptr;
    input->engine_ = CreateConverterEngine(sink, std::make_unique<NoCapture>());
    if (!input->engine_)
        return nullptr;
    return input;
}

template <typename Sample> void PushedInput::PushSamples(const Sample* samples, unsigned count)
{
    unsigned done = 0;
    while (done < count) {
        unsigned take = ConverterEngine::kBlockSize - filled_;
        if (take > count - done)
            take = count - done;
        for (unsigned i = 0; i < take; ++i) {
            if constexpr (std::is_same_v<Sample, float>)
                block_[filled_ + i] = ToSample(samples[done + i]);
            else
                block_[filled_ + i] = samples[done + i];
        }
        filled_ += take;
        done += take;
        if (filled_ == ConverterEngine::kBlockSize) {
            completedAt_ = done - 1;
            filled_ = 0;
            engine_->ProcessBlocks(block_.data(), ConverterEngine::kBlockSize);
        }
    }
}

void PushedInput::Push(const short* samples, unsigned count)
{
    PushSamples(samples, count);
}

void PushedInput::Push(const float* samples, unsigned count)
{
    PushSamples(samples, count);
}

} // namespace cantalo
