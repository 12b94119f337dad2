/*
 * Fills a Preset with distinctive values, so that a test which stores, copies or compares presets
 * can notice a field lost or swapped on the way.
 */
#pragma once
// Presets for tests. Header-only.

#include <cstddef>

#include "app/Preset.h"

namespace cantalo::test {

// A preset whose every field differs from the defaults and is valid.
inline Preset EveryFieldDifferent()
{
    // A field without an assignment below keeps its initial value, so one added to Preset needs a
    // line here as well.
    Preset p;
    p.lowNotePosition = 3;
    p.highNotePosition = 40;
    p.minLevelPosition = 300;
    p.onsetLevelPosition = 250;
    p.maxLevelPosition = 220;
    p.bendRangeSetting = 2;
    p.onsetSensitivity = 20;
    p.scaleEnabled = true;
    p.scaleKey = 30;
    p.scaleKind = 3;
    p.noiseReduction = true;
    p.reservedFlag = false;
    p.reservedLevel = 5;
    p.volumeChangeMode = 1;
    p.channel = 9;
    p.program = 73;
    p.octave = -2;
    p.displayMode = DisplayMode::kSpectrum;
    p.zoomSetting = 8;
    p.envelopeZoom = 2;
    p.waveformZoom = 4;
    p.spectrumZoom = 16;
    p.autoZoomScale = 32;
    p.micBoost = true;
    p.micSelected = true;
    p.lineInSelected = true;
    p.inputLevelPosition = 40;
    p.pitchBendEffect = false;
    p.volumeEffect = false;
    p.brightnessEffect = true;
    p.noisePrintCaptured = true;
    p.deviceId = 1;
    p.midiOutEnabled = false;
    p.halfNoteMode = HalfNoteMode::kFlat;
    p.syllableStyle = SyllableStyle::kKoreanGanada;
    // The two arrays share no value, since the first is never positive and the second always is:
    // index 2 gives -1.0 and 1/3. Mixing them up therefore shows at every index.
    for (std::size_t i = 0; i < kPresetNoisePrintLength; ++i) {
        p.noisePrint0[i] = -0.5 * static_cast<double>(i);
        p.noisePrint1[i] = 1.0 / (1.0 + static_cast<double>(i));
    }
    return p;
}

} // namespace cantalo::test
