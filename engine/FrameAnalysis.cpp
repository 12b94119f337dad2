// The per-block analysis step of the converter engine.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ConverterEngine.h"
#include "engine/Dsp.h"
#include "engine/NoteDecision.h"
#include "engine/PitchBlocks.h"

namespace cantalo {

void ConverterEngine::AnalyzeFrame(const std::atomic<bool>& live)
{
    if (!analyzer_)
        return;
    SignalAnalyzer& analyzer = *analyzer_;

    // One consistent set of settings for this block.
    const double minLevel = minLevel_.load(std::memory_order_relaxed);
    const double onsetLevel = onsetLevel_.load(std::memory_order_relaxed);
    const double maxLevel = maxLevel_.load(std::memory_order_relaxed);
    const int method = method_.load(std::memory_order_relaxed);
    const int lowNote = lowNote_.load(std::memory_order_relaxed);
    const int highNote = highNote_.load(std::memory_order_relaxed);
    const double lowBin = lowBin_.load(std::memory_order_relaxed);
    const double highBin = highBin_.load(std::memory_order_relaxed);
    const int bendRange = bendRange_.load(std::memory_order_relaxed);
    const int onsetControl = onsetControl_.load(std::memory_order_relaxed);
    const bool noiseRobust = noiseRobust_.load(std::memory_order_relaxed) != 0;

    // The record of this block, pointing into the analyzer's history.
    const NoteEvent& previous = events_[eventIndex_];
    eventIndex_ = (eventIndex_ + 1) % kRecords;
    NoteEvent& event = events_[eventIndex_];
    event.level = analyzer.GetLevel(0, 0);
    event.spectrumCount = kFrameSize;
    event.waveformCount = kBlockSize;
    event.spectrum = analyzer.GetSpectrum(0, 0);
    event.waveform = analyzer.GetInputBlock(0);
    event.frameCount = analyzer.GetFrameCount();
    event.rawSpectrum = analyzer.GetRawSpectrum(0, 0);

    // Merge the units: bin k at 11025 Hz and bin k/4 at 44100 Hz share a frequency; the smaller
    // value bounds what folded down from above 5512.5 Hz. Written back into the analyzer, so
    // later looks at this block see the merged spectra.
    {
        constexpr int kUnitRateRatio = kUnitRate1 / kUnitRate0;
        static_assert(pitch::kBins / kUnitRateRatio <= kReducedBins1);
        auto* spectrum = const_cast<double*>(event.spectrum);
        auto* raw = const_cast<double*>(event.rawSpectrum);
        // Without noise reduction spectrum and raw spectrum are one array (for both units).
        dsp::MinWithCoarse(raw, pitch::kBins, analyzer.GetRawSpectrum(1, 0), kUnitRateRatio);
        if (spectrum != raw)
            dsp::MinWithCoarse(spectrum, pitch::kBins, analyzer.GetSpectrum(1, 0), kUnitRateRatio);
    }

    // Pitch, by the estimator of the method.
    PitchInput in;
    in.rawSpectrum = event.rawSpectrum;
    in.spectrum = event.spectrum;
    in.frameSamples = analyzer.GetFrameSamples(0, 0);
    in.inputBlocks = analyzer.GetInputBlock(-3);
    in.level = event.level;
    in.lowBin = lowBin;
    in.highBin = highBin;
    in.methodParam = methodParam_.load(std::memory_order_relaxed);
    in.attack = &attack_;
    in.analyzer = &analyzer;
    in.noiseRobust = noiseRobust;
    event.frequency = estimators_[method]->Estimate(in);

    // A pitch carried over a block without one of its own only lengthens a sounding note; the
    // block after it is decided as after silence, so that every attack stays where it was.
    const bool afterCarry = carriedOver_;
    carriedOver_ = estimators_[method]->CarriedOver();
    if (carriedOver_ && previous.volume == 0)
        event.frequency = 0.0;
    const bool previousSounds = previous.volume > 0 && !afterCarry;

    // The fractional note of the pitch; a jump of more than six semitones is checked against
    // the spectrum.
    double note = notes::FractionalNote(event.frequency);
    if (previous.note != 0 && !afterCarry &&
        (note < previous.note - 6 || note > previous.note + 6)) {
        event.frequency =
            notes::ResolvePitchJump(previous.frequency, event.frequency, event.rawSpectrum, lowBin);
        note = notes::FractionalNote(event.frequency);
    }

    // Loudness from the level, between the minimum and the maximum level.
    double loudness = (event.level - minLevel) * 128.0 / (maxLevel - minLevel);
    if (std::isnan(loudness))
        loudness = 0.0;
    loudness = std::clamp(loudness, 0.0, 127.0);

    // A sound starts only loud enough and inside the note range; once sounding, only the level
    // decides.
    if (previousSounds ||
        (event.level >= onsetLevel && note >= lowNote - 0.5 && note <= highNote + 0.5))
        event.volume = static_cast<std::uint8_t>(loudness);
    else
        event.volume = 0;

    // Kind: an attack, a pitch step that may count as one, or neither.
    const double step = std::abs(note - previous.note);
    if (event.volume == 0)
        event.kind = 0;
    else if (onsetRequest_.exchange(0, std::memory_order_relaxed))
        event.kind = 1;
    else if (!previousSounds)
        event.kind = 1;
    else if (step > bendRange)
        event.kind = 1;
    else if (step > notes::OnsetStep(onsetControl))
        event.kind = 2;
    else
        event.kind = 0;

    // Note and pitch bend: a new note at each attack, else the sounding one bent.
    if (event.volume == 0) {
        event.note = 0;
        event.bendLsb = 128;
        event.bendMsb = 64;
    } else {
        // A pitch outside the MIDI range gives no note, and so a silent record (below).
        event.note =
            event.kind != 0 ? static_cast<std::uint8_t>(notes::NoteNumber(note)) : previous.note;
        const int bend = notes::BendValue(note, event.note, bendRange);
        event.bendLsb = static_cast<std::uint8_t>(bend % 128);
        event.bendMsb = static_cast<std::uint8_t>(bend / 128);
    }

    event.brightness = static_cast<std::uint8_t>(
        notes::EstimateBrightness(event.frequency, analyzer.GetRawSpectrum(1, 0)));

    // No note is silence.
    if (event.note == 0) {
        event.kind = 0;
        event.bendLsb = 128;
        event.bendMsb = 64;
        event.brightness = 64;
        event.volume = 0;
    }

    // Hand the record over, then report a noise print that has just been completed. The sink may
    // outlive the engine's wait for this thread: then nothing more is touched.
    if (sink_)
        sink_->OnNote(event);
    if (live.load(std::memory_order_acquire))
        PollNoiseCapture();
}

} // namespace cantalo
