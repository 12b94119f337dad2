#pragma once
// Presets for tests. Header-only.

#include <cstddef>

#include "app/Preset.h"

namespace cantalo::test {

// A preset whose every field differs from the defaults and is valid.
inline Preset EveryFieldDifferent()
{
    Preset p;
    p.lowNotePosition = 3;
    p.highNotePosition = 40;
    p.minLevelPosition = 300;
    p.onsetLevelPosition = 250;
    p.maxLevelPosition = 220;
    p.bendRangeSetting = 2;
    p.onsetSensitivity = 20;
    p.scaleEnabled = 1;
    p.scaleKey = 30;
    p.scaleKind = 3;
    p.noiseReduction = 1;
    p.reservedFlag = 0;
    p.reservedLevel = 5;
    p.volumeChangeMode = 1;
    p.channel = 9;
    p.program = 73;
    p.octave = -2;
    p.displayMode = 2;
    p.zoomSetting = 8;
    p.envelopeZoom = 2;
    p.waveformZoom = 4;
    p.spectrumZoom = 16;
    p.autoZoomScale = 32;
    p.micBoost = 1;
    p.micSelected = 1;
    p.lineInSelected = 1;
    p.inputLevelPosition = 40;
    p.pitchBendEffect = 0;
    p.volumeEffect = 0;
    p.brightnessEffect = 1;
    p.noisePrintCaptured = 1;
    p.deviceId = 1;
    p.midiOutEnabled = 0;
    p.halfNoteMode = 2;
    p.syllableStyle = 6;
    for (std::size_t i = 0; i < kPresetNoisePrintLength; ++i) {
        p.noisePrint0[i] = -0.5 * static_cast<double>(i);
        p.noisePrint1[i] = 1.0 / (1.0 + static_cast<double>(i));
    }
    return p;
}

} // namespace cantalo::test
