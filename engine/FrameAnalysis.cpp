// The per-block analysis step of the converter engine.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ConverterEngine.h"
#include "engine/Dsp.h"
#include "engine/NoteDecision.h"

namespace cantalo {

void ConverterEngine::AnalyzeFrame()
{
    if (!analyzer_)
        return;
    SignalAnalyzer& a = *analyzer_;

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

    // 1. The record of this block.
    const NoteEvent& previous = events_[eventIndex_];
    eventIndex_ = (eventIndex_ + 1) % kRecords;
    NoteEvent& e = events_[eventIndex_];
    e.level = a.GetLevel(0, 0);
    e.spectrumCount = 2048;
    e.waveformCount = 2048;
    e.spectrum = a.GetSpectrum(0, 0);
    e.waveform = a.GetInputBlock(0);
    e.frameCount = a.GetFrameCount();
    e.rawSpectrum = a.GetRawSpectrum(0, 0);

    // 2. Merge the units: bin k at 11025 Hz and bin k/4 at 44100 Hz share a frequency; the
    // smaller value bounds what folded down from above 5512.5 Hz. Written back into the
    // analyzer, so later looks at this block see the merged spectra.
    {
        auto* spectrum = const_cast<double*>(e.spectrum);
        auto* raw = const_cast<double*>(e.rawSpectrum);
        const double* spectrum1 = a.GetSpectrum(1, 0);
        const double* raw1 = a.GetRawSpectrum(1, 0);
        for (int k = 0; k < 1024; ++k) {
            spectrum[k] = std::min(spectrum[k], spectrum1[k / 4]);
            raw[k] = std::min(raw[k], raw1[k / 4]);
        }
    }

    // 3. Pitch, by the estimator of the method.
    PitchInput in;
    in.rawSpectrum = e.rawSpectrum;
    in.spectrum = e.spectrum;
    in.frameSamples = a.GetFrameSamples(0, 0);
    in.inputBlocks = a.GetInputBlock(-3);
    in.level = e.level;
    in.lowBin = lowBin;
    in.highBin = highBin;
    in.methodParam = methodParam_.load(std::memory_order_relaxed);
    in.attack = &attack_;
    in.analyzer = &a;
    e.frequency = estimators_[method]->Estimate(in);

    // 4., 5. The note of the pitch; a jump of more than six semitones is checked against the
    // spectrum.
    double n = notes::FractionalNote(e.frequency);
    if (previous.note != 0 && (n < previous.note - 6 || n > previous.note + 6)) {
        e.frequency =
            notes::ResolvePitchJump(previous.frequency, e.frequency, e.rawSpectrum, lowBin);
        n = notes::FractionalNote(e.frequency);
    }

    // 6. Raw volume from the level.
    double v = (e.level - minLevel) * 128.0 / (maxLevel - minLevel);
    if (std::isnan(v))
        v = 0.0;
    v = std::clamp(v, 0.0, 127.0);

    // 7. A sound starts only loud enough and inside the note range; once sounding, only the
    // level decides.
    if (previous.volume > 0 || (e.level >= onsetLevel && n >= lowNote - 0.5 && n <= highNote + 0.5))
        e.volume = static_cast<std::uint8_t>(v);
    else
        e.volume = 0;

    // 8. Kind of the block.
    const double d = std::abs(n - previous.note);
    if (e.volume == 0)
        e.kind = 0;
    else if (onsetRequest_.exchange(0, std::memory_order_relaxed))
        e.kind = 1;
    else if (previous.volume == 0)
        e.kind = 1;
    else if (d > bendRange)
        e.kind = 1;
    else if (d > notes::OnsetStep(onsetControl))
        e.kind = 2;
    else
        e.kind = 0;

    // 9. Note and bend.
    if (e.volume == 0) {
        e.note = 0;
        e.bendLsb = 128;
        e.bendMsb = 64;
    } else {
        e.note = e.kind != 0 ? static_cast<std::uint8_t>(notes::Rnd(n)) : previous.note;
        const int w = notes::BendValue(n, e.note, bendRange);
        e.bendLsb = static_cast<std::uint8_t>(w % 128);
        e.bendMsb = static_cast<std::uint8_t>(w / 128);
    }

    // 10. Brightness.
    e.brightness =
        static_cast<std::uint8_t>(notes::EstimateBrightness(e.frequency, a.GetRawSpectrum(1, 0)));

    // 12. No note is silence.
    if (e.note == 0) {
        e.kind = 0;
        e.bendLsb = 128;
        e.bendMsb = 64;
        e.brightness = 64;
        e.volume = 0;
    }

    // 13., 14. Hand the record over, then report a noise print that has just been completed.
    if (noteCallback_)
        noteCallback_(&e);
    PollNoiseCapture();
}

} // namespace cantalo
