#pragma once
// One instance of the LV2 plugin: the track's audio, resampled to 44100 Hz when the host runs
// at another rate, pushed into the converter engine in the host's audio callback, and what the
// MIDI output plays for each block written to the MIDI port at the frame where the block
// completed. The control ports are the panel's settings; a change takes effect in the run that
// sees it. Creation fails by returning null (no URID map, no resampler, no engine); running
// never fails, allocates or locks.

#include <array>
#include <cstdint>
#include <memory>

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <soxr.h>

#include "engine/ConverterSink.h"
#include "engine/PushedInput.h"
#include "midi/MidiOutput.h"
#include "plugin/AtomMidiDevice.h"

namespace cantalo {

class ConverterPlugin final : private ConverterSink
{
public:
    // The port indices of orcantalo.ttl.
    enum Port : std::uint32_t
    {
        kAudioIn,
        kMidiOut,
        kLatency,
        kMinLevel,
        kOnsetLevel,
        kMaxLevel,
        kLowNote,
        kHighNote,
        kOnsetSensitivity,
        kMethod,
        kBendRange,
        kPitchBendEffect,
        kVolumeEffect,
        kBrightnessEffect,
        kChannel,
        kOctave,
        kNoiseRobust,
        kProgram,
        kPortCount
    };

    static std::unique_ptr<ConverterPlugin> Create(double sampleRate,
                                                   const LV2_Feature* const* features);
    ~ConverterPlugin();
    ConverterPlugin(const ConverterPlugin&) = delete;
    ConverterPlugin& operator=(const ConverterPlugin&) = delete;

    void Connect(std::uint32_t port, void* data);
    // A fresh engine and resampler: nothing of the last activation is heard again. Not on the
    // audio thread.
    void Activate();
    void Run(std::uint32_t frames);
    // The sounding note ends, with All Notes Off, at the start of the next run.
    void Deactivate() { silencePending_ = true; }

    // Frames of the host's rate between a sound and the block that reports it, the resampler's
    // delay included.
    float LatencyFrames() const { return latency_; }

private:
    ConverterPlugin(double sampleRate, const LV2_URID_Map* map);
    bool CreateResampler();
    void ApplyControls();
    float Control(Port port) const;

    // ConverterSink
    void OnNote(const NoteEvent& record) override;
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int) override {}

    const double rate_;
    std::array<void*, kPortCount> ports_{};
    AtomMidiDevice device_;
    MidiOutput output_;
    std::unique_ptr<PushedInput> input_;
    soxr_t resampler_ = nullptr; // null at 44100 Hz
    std::unique_ptr<float[]> resampled_;
    std::uint32_t resampledCapacity_ = 0;
    float latency_ = 0.0f;

    // Where the samples being pushed came from in the run: chunkStart_ + index * chunkFrames_ /
    // pushed_.
    std::uint32_t chunkStart_ = 0;
    std::uint32_t chunkFrames_ = 0;
    std::uint32_t pushed_ = 0;

    // The control values in force; NaN until the first run after an activation applies them.
    std::array<float, kPortCount> applied_{};
    bool setUpPending_ = false;
    bool silencePending_ = false;
};

} // namespace cantalo
