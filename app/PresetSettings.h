#pragma once
// How the panel's settings drive the converter and the MIDI output: the lever conversions, the
// two settings records built from a preset, and the relations between preset fields that the
// converter and the scope rely on. Nothing here shows anything except CheckPresetRelations,
// which reports through the message presenter it is given.
//
// Which record owns which value:
// - Preset (app/Preset.h) owns every user setting: lever positions, onset sensitivity, effects,
//   MIDI device, channel, program, octave, displays, noise prints. The panel holds one, preset
//   files store one, and every other record is built from it here.
// - ConverterSettings (engine/ConverterEngine.h) is what one StartConverting applies: the levels
//   and notes converted from the lever positions, plus the values the panel never chooses
//   (method 0 with 0.00025, calibration 0). The engine copies them into its own fields; it
//   never hands them back.
// - MidiOutput::Settings (midi/MidiOutput.h) is the MIDI output's copy of the MIDI fields,
//   taken whole by MidiOutput::TakeSettings after a preset load. Setting changes go through
//   MidiOutput's setters and into the Preset together.

#include <filesystem>

#include "app/Preset.h"
#include "engine/ConverterEngine.h"
#include "midi/MidiOutput.h"

namespace cantalo {

class MessagePresenter;

namespace presets {

// Volume levers: pixel rows from the top of the level meter (full scale) to its bottom.
constexpr int kTopLevelPosition = 212;
constexpr int kBottomLevelPosition = 323;
constexpr int kLevelLeverGap = 3; // the smallest distance between two volume levers
// Note levers: white keys counted from A0 (0) to C8 (51).
constexpr int kHighestNotePosition = 51;
constexpr int kNoteLeverGap = 7; // the fewest white keys from the lowest to the highest note
// The scope's zooms: 0 automatic, else 1, 2, 4 ... kMaxZoom.
constexpr int kMaxZoom = 64;
// What the panel passes for the values it has no control for.
constexpr int kPanelMethod = 0;
constexpr double kPanelMethodParam = 0.00025;
constexpr int kPanelCalibration = 0;

// Level of a volume lever at pixel row p: 212 is full scale (0), 323 is -220.
double LeverLevel(int position);
// MIDI note of note lever position k, the k-th white key from A0 (0 .. 51); 0 otherwise.
int LeverNote(int position);

// The settings one start of the converter takes from the panel's preset. The noise print
// pointers point into `preset`, which must outlive the result's use.
ConverterSettings ToConverterSettings(const Preset& preset);
// The MIDI output's settings from the panel's preset.
MidiOutput::Settings ToMidiSettings(const Preset& preset);

// The note levers are at least 7 white keys apart, the volume levers are in order (maximum
// above onset above minimum) with at least 3 rows between neighbours, and every zoom is one the
// scope has (IsZoomValue). A loaded preset that breaks a relation keeps the values `before` had
// for the fields involved (both note levers, all three volume levers, or all five zooms), and
// one error for each broken relation names the preset file and the values; the other fields stay
// as loaded. Returns false when something was put back.
bool CheckPresetRelations(Preset& loaded, const Preset& before,
                          const std::filesystem::path& presetFile, MessagePresenter* messages);

// True for the zooms the scope has: 0 (automatic) and the powers of two up to kMaxZoom.
bool IsZoomValue(int zoom);

} // namespace presets
} // namespace cantalo
