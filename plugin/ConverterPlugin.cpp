#include "plugin/ConverterPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include <lv2/urid/urid.h>

namespace cantalo {

namespace {

constexpr double kEngineRate = ConverterEngine::kBaseRate;
// Host frames resampled and pushed at a time, so that the resampler's output fits a buffer
// sized once.
constexpr std::uint32_t kChunkFrames = 1024;
// More than the resampler ever holds back (about 370 samples at the engine's rate).
constexpr std::uint32_t kHeldBack = 2048;
constexpr double kMethodParam = 0.00025; // method 2's partial stretch, as the panel sets it
// A level lever's step: 220 level units over the meter's 111 rows.
constexpr double kLevelPerRow = -1.981981981981982;
constexpr int kTopLevelRow = 212;

// What an unconnected control port reads as: the main panel's defaults.
constexpr float kDefaults[ConverterPlugin::kPortCount] = {
    0.0f,
    0.0f,
    0.0f,
    static_cast<float>((288 - kTopLevelRow) * kLevelPerRow),
    static_cast<float>((258 - kTopLevelRow) * kLevelPerRow),
    static_cast<float>((218 - kTopLevelRow) * kLevelPerRow),
    36.0f,  // low note
    108.0f, // high note
    13.0f,  // onset sensitivity
    0.0f,   // pitch method
    12.0f,  // bend range
    1.0f,   // pitch bend
    1.0f,   // volume
    0.0f,   // brightness
    1.0f,   // MIDI channel 1..16
    0.0f,   // octave
    0.0f,   // noise-robust mode
    30.0f,  // program
};

int Whole(float value)
{
    return static_cast<int>(std::lround(value));
}

bool On(float value)
{
    return value > 0.5f;
}

// libsoxr's high quality on one thread, with its transforms kept small: it holds back and
// releases its output in steps of its transform's size, and the note's timing wavers by as
// much (at most about 370 samples so, 840 with its larger default transforms).
soxr_t NewResampler(double rate)
{
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    runtime.log2_min_dft_size = 8;
    runtime.log2_large_dft_size = 8;
    soxr_t resampler = soxr_create(rate, kEngineRate, 1, &error, &io, &quality, &runtime);
    if (error && resampler) {
        soxr_delete(resampler);
        return nullptr;
    }
    return resampler;
}

// How far, on average, the output lags the input in samples at the engine's rate: half a
// second of silence in small host buffers through a resampler like the one that runs.
double MeanDelay(soxr_t resampler, float* out, std::uint32_t capacity)
{
    constexpr std::uint32_t kFrames = 64;
    const float silence[kFrames] = {};
    double sum = 0.0;
    int count = 0;
    for (double fed = 0.0; fed < kEngineRate / 2; fed += kFrames) {
        std::size_t used = 0;
        std::size_t made = 0;
        soxr_process(resampler, silence, kFrames, &used, out, capacity, &made);
        sum += soxr_delay(resampler);
        ++count;
    }
    return sum / count;
}

} // namespace

ConverterPlugin::ConverterPlugin(double sampleRate, const LV2_URID_Map* map)
    : rate_(sampleRate), device_(map), output_(&device_, nullptr, nullptr)
{
    applied_.fill(std::numeric_limits<float>::quiet_NaN());
}

ConverterPlugin::~ConverterPlugin()
{
    if (resampler_)
        soxr_delete(resampler_);
}

std::unique_ptr<ConverterPlugin> ConverterPlugin::Create(double sampleRate,
                                                         const LV2_Feature* const* features)
{
    const LV2_URID_Map* map = nullptr;
    for (int i = 0; features && features[i]; ++i)
        if (std::strcmp(features[i]->URI, LV2_URID__map) == 0)
            map = static_cast<const LV2_URID_Map*>(features[i]->data);
    if (!map || !(sampleRate > 0.0))
        return nullptr;
    std::unique_ptr<ConverterPlugin> plugin(new (std::nothrow) ConverterPlugin(sampleRate, map));
    if (!plugin || !plugin->CreateResampler())
        return nullptr;
    plugin->input_ = PushedInput::Create(plugin.get());
    if (!plugin->input_)
        return nullptr;
    return plugin;
}

bool ConverterPlugin::CreateResampler()
{
    // Reporting a note takes one whole block at the engine's rate.
    double delay = ConverterEngine::kBlockSize;
    if (rate_ != kEngineRate) {
        resampler_ = NewResampler(rate_);
        soxr_t twin = NewResampler(rate_);
        resampledCapacity_ =
            static_cast<std::uint32_t>(std::ceil(kChunkFrames * kEngineRate / rate_)) + kHeldBack;
        resampled_.reset(new (std::nothrow) float[resampledCapacity_]);
        if (!resampler_ || !twin || !resampled_) {
            if (twin)
                soxr_delete(twin);
            return false;
        }
        delay += MeanDelay(twin, resampled_.get(), resampledCapacity_);
        soxr_delete(twin);
    }
    latency_ = static_cast<float>(delay * rate_ / kEngineRate);
    return true;
}

void ConverterPlugin::Connect(std::uint32_t port, void* data)
{
    if (port < kPortCount)
        ports_[port] = data;
}

void ConverterPlugin::Activate()
{
    // A new engine forgets the last activation's blocks, attacks and held samples; should it
    // fail, the old one goes on.
    if (auto fresh = PushedInput::Create(this))
        input_ = std::move(fresh);
    input_->DropPending();
    if (resampler_)
        soxr_clear(resampler_);
    applied_.fill(std::numeric_limits<float>::quiet_NaN());
    setUpPending_ = true;
}

float ConverterPlugin::Control(Port port) const
{
    const auto* value = static_cast<const float*>(ports_[port]);
    return value && std::isfinite(*value) ? *value : kDefaults[port];
}

void ConverterPlugin::ApplyControls()
{
    std::array<float, kPortCount> now{};
    bool changed[kPortCount] = {};
    for (std::uint32_t p = kMinLevel; p < kPortCount; ++p) {
        now[p] = Control(static_cast<Port>(p));
        changed[p] = !(now[p] == applied_[p]);
        applied_[p] = now[p];
    }
    ConverterEngine& engine = input_->Engine();
    // A value the engine refuses leaves the last one in force.
    if (changed[kMinLevel] || changed[kOnsetLevel] || changed[kMaxLevel])
        engine.SetLevels(now[kMinLevel], now[kOnsetLevel], now[kMaxLevel]);
    if (changed[kLowNote] || changed[kHighNote])
        engine.SetNoteRange(Whole(now[kLowNote]), Whole(now[kHighNote]));
    if (changed[kOnsetSensitivity])
        engine.SetOnsetControl(Whole(now[kOnsetSensitivity]));
    if (changed[kMethod])
        engine.SetInstrument(Whole(now[kMethod]), kMethodParam);
    if (changed[kBendRange])
        engine.SetPitchBendRange(Whole(now[kBendRange]));
    if (changed[kNoiseRobust])
        engine.SetNoiseRobust(On(now[kNoiseRobust]));

    if (setUpPending_) {
        // As the panel turns MIDI output on: the settings, then the program change and the
        // effects' set-up messages.
        setUpPending_ = false;
        MidiOutput::Settings s = output_.GetSettings();
        s.channel = Whole(now[kChannel]) - 1;
        s.program = Whole(now[kProgram]);
        s.octave = Whole(now[kOctave]);
        s.pitchBendEffect = On(now[kPitchBendEffect]);
        s.volumeEffect = On(now[kVolumeEffect]);
        s.brightnessEffect = On(now[kBrightnessEffect]);
        output_.TakeSettings(s);
        output_.OpenDevice();
        return;
    }
    if (changed[kChannel])
        output_.ApplyPreference(-1, Whole(now[kChannel]) - 1,
                                output_.GetSettings().volumeChangeMode);
    if (changed[kProgram])
        output_.SetProgram(Whole(now[kProgram]));
    if (changed[kOctave])
        output_.SetOctave(Whole(now[kOctave]));
    if (changed[kPitchBendEffect])
        output_.SetPitchBendEffect(On(now[kPitchBendEffect]));
    if (changed[kVolumeEffect])
        output_.SetVolumeEffect(On(now[kVolumeEffect]));
    if (changed[kBrightnessEffect])
        output_.SetBrightnessEffect(On(now[kBrightnessEffect]));
}

void ConverterPlugin::Run(std::uint32_t frames)
{
    device_.Begin(static_cast<LV2_Atom_Sequence*>(ports_[kMidiOut]));
    if (silencePending_) {
        silencePending_ = false;
        output_.Silence();
    }
    ApplyControls();
    if (auto* latency = static_cast<float*>(ports_[kLatency]))
        *latency = latency_;
    const auto* in = static_cast<const float*>(ports_[kAudioIn]);
    if (!in)
        return;
    if (!resampler_) {
        chunkStart_ = 0;
        chunkFrames_ = pushed_ = frames;
        input_->Push(in, frames);
        return;
    }
    std::uint32_t start = 0;
    while (start < frames) {
        // The output buffer has room for all a chunk gives and all the resampler holds back, so
        // it takes the whole chunk; what it would not take goes round again.
        std::size_t used = 0;
        std::size_t made = 0;
        soxr_process(resampler_, in + start, std::min(kChunkFrames, frames - start), &used,
                     resampled_.get(), resampledCapacity_, &made);
        chunkStart_ = start;
        chunkFrames_ = static_cast<std::uint32_t>(used);
        pushed_ = static_cast<std::uint32_t>(made);
        if (made > 0)
            input_->Push(resampled_.get(), pushed_);
        if (used == 0)
            break;
        start += chunkFrames_;
    }
}

void ConverterPlugin::OnNote(const NoteEvent& record)
{
    // The completing sample's place in the chunk, scaled from the engine's rate to the host's.
    const std::uint64_t at =
        static_cast<std::uint64_t>(input_->CompletedAt()) * chunkFrames_ / std::max(pushed_, 1u);
    device_.SetFrame(chunkStart_ + static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                       at, chunkFrames_ ? chunkFrames_ - 1 : 0)));
    output_.ApplyEvent(record);
}

} // namespace cantalo
