/*
 * Holds the button table as compile-time data. Its rows carry the same commands, edges and push
 * kinds, in the same order, as the controls behind layout::kButtons in ui/PanelLayout.h, so a
 * change to one table needs the same change in the other.
 */
#pragma once
// The panel's buttons: each command's rectangle (left, top, right, bottom in panel pixels) and
// whether it is a push button (lit while held, runs on release).

#include <array>

#include "app/Commands.h"

namespace cantalo::ui {

// The table fills this by position, so reordering the fields would change what its rows mean.
struct PanelButton
{
    int command;
    // Read as in layout::Edges, with right and bottom excluded, MIDI OUT is 64 wide and 21 high,
    // and octave up, ending at 40, meets octave down without overlap.
    int left, top, right, bottom;
    bool push;
};

// The count has to follow the rows: a row too many does not compile, and a count too high leaves
// zeroed entries with empty rectangles.
inline constexpr std::array<PanelButton, 27> kPanelButtons = {{
    {commands::kMidiOut, 23, 68, 87, 89, false},
    {commands::kTurnOn, 56, 100, 73, 111, false},
    {commands::kTurnOff, 56, 115, 75, 126, false},
    {commands::kEnvelopeDisplay, 13, 203, 66, 213, false},
    {commands::kWaveformDisplay, 13, 214, 68, 223, false},
    {commands::kSpectrumDisplay, 15, 224, 67, 234, false},
    {commands::kRotateDisplay, 13, 236, 65, 250, true},
    {commands::kPitchBendEffect, 341, 152, 378, 171, false},
    {commands::kVolumeEffect, 392, 153, 441, 170, false},
    {commands::kBrightnessEffect, 448, 154, 493, 171, false},
    {commands::kManualOnset, 502, 132, 564, 166, true},
    {commands::kOctaveUp, 541, 28, 556, 40, true},
    {commands::kOctaveDown, 541, 40, 556, 53, true},
    {commands::kNoiseReduction, 594, 112, 651, 129, false},
    {commands::kCaptureNoisePrint, 595, 145, 645, 158, true},
    {commands::kMicrophone, 614, 203, 649, 215, false},
    {commands::kLineIn, 614, 215, 653, 226, false},
    {commands::kMicBoost, 612, 314, 651, 331, false},
    {commands::kPresetManagement, 640, 25, 661, 40, true},
    {commands::kAutoZoom, 7, 284, 28, 291, false},
    {commands::kZoom1, 18, 275, 27, 282, false},
    {commands::kZoom1 + 1, 20, 266, 29, 273, false},
    {commands::kZoom1 + 2, 26, 260, 35, 267, false},
    {commands::kZoom1 + 3, 36, 258, 45, 265, false},
    {commands::kZoom1 + 4, 46, 261, 55, 268, false},
    {commands::kZoom1 + 5, 54, 267, 63, 274, false},
    {commands::kZoom64, 55, 275, 64, 282, false},
}};

} // namespace cantalo::ui
