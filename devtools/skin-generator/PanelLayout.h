#pragma once
// Where every control sits on the 675 by 343 panel, in panel pixels. The skins are drawn to
// these rectangles: a control cuts its pictures out of the skins at its rectangle, so each lit
// and unlit state is drawn inside it and nothing else differs between the two skins.

#include <QRect>

#include <array>

namespace cantalo::skin {

constexpr int kPanelWidth = 675;
constexpr int kPanelHeight = 343;

// A rectangle given by its left, top, right and bottom edges (right and bottom excluded).
constexpr QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

enum class Part
{
    Button,     // lit and unlit cut from the skins, toggled by the panel
    PushButton, // lit while held
    Lamp,       // lit and unlit cut from the skins
    Switch,     // ON from the normal skin, OFF from the lit skin
    Display,    // draws over a clean copy of the skin
    Knob,       // frames of its own
    Travel,     // the area a moving control passes over
};

struct Control
{
    const char* name;
    Part part;
    QRect rect;
};

// Buttons and their labels.
constexpr Control kMidiOut{"MIDI OUT", Part::Button, Edges(23, 68, 87, 89)};
constexpr Control kOn{"ON", Part::Button, Edges(56, 100, 73, 111)};
constexpr Control kOff{"OFF", Part::Button, Edges(56, 115, 75, 126)};
constexpr Control kEnvelope{"ENVELOPE", Part::Button, Edges(13, 203, 66, 213)};
constexpr Control kWaveform{"WAVEFORM", Part::Button, Edges(13, 214, 68, 223)};
constexpr Control kSpectrum{"SPECTRUM", Part::Button, Edges(15, 224, 67, 234)};
constexpr Control kRotate{"ROTATE", Part::PushButton, Edges(13, 236, 65, 250)};
constexpr Control kBendEffect{"PITCH\nBEND", Part::Button, Edges(341, 152, 378, 171)};
constexpr Control kVolumeEffect{"VOLUME", Part::Button, Edges(392, 153, 441, 170)};
constexpr Control kBrightnessEffect{"BRIGHTNESS", Part::Button, Edges(448, 154, 493, 171)};
constexpr Control kManualOnset{"MANUAL\nONSET", Part::PushButton, Edges(502, 132, 564, 166)};
constexpr Control kOctaveUp{"octave up", Part::PushButton, Edges(541, 28, 556, 40)};
constexpr Control kOctaveDown{"octave down", Part::PushButton, Edges(541, 40, 556, 53)};
constexpr Control kNoiseReduction{"NOISE\nREDUCTION", Part::Button, Edges(594, 112, 651, 129)};
constexpr Control kCapture{"CAPTURE", Part::PushButton, Edges(595, 145, 645, 158)};
constexpr Control kMic{"MIC", Part::Button, Edges(614, 203, 649, 215)};
constexpr Control kLineIn{"LINE IN", Part::Button, Edges(614, 215, 653, 226)};
constexpr Control kMicBoost{"MIC\nBOOST", Part::Button, Edges(612, 314, 651, 331)};
constexpr Control kPresetMenu{"preset management", Part::PushButton, Edges(640, 25, 661, 40)};

// The zoom marks printed around the zoom knob, AUTO and x1 to x64, in knob order.
constexpr std::array<Control, 8> kZoomMarks = {{
    {"AUTO", Part::Button, Edges(7, 284, 28, 291)},
    {"1", Part::Button, Edges(18, 275, 27, 282)},
    {"2", Part::Button, Edges(20, 266, 29, 273)},
    {"4", Part::Button, Edges(26, 260, 35, 267)},
    {"8", Part::Button, Edges(36, 258, 45, 265)},
    {"16", Part::Button, Edges(46, 261, 55, 268)},
    {"32", Part::Button, Edges(54, 267, 63, 274)},
    {"64", Part::Button, Edges(55, 275, 64, 282)},
}};

// Lamps.
constexpr Control kBendLamp{"bend lamp", Part::Lamp, Edges(354, 59, 367, 74)};
constexpr Control kVolumeLamp{"volume lamp", Part::Lamp, Edges(406, 59, 419, 74)};
constexpr Control kBrightnessLamp{"brightness lamp", Part::Lamp, Edges(459, 59, 472, 74)};
constexpr Control kOnsetLamp{"onset lamp", Part::Lamp, Edges(506, 59, 519, 74)};
constexpr Control kNoisePrintLamp{"noise print lamp", Part::Lamp, Edges(594, 134, 607, 145)};

constexpr Control kPowerSwitch{"on/off switch", Part::Switch, Edges(24, 94, 46, 148)};
// The switch's thumb in its own coordinates, at ON and at OFF.
constexpr QRect kSwitchThumbOn = Edges(2, 2, 21, 39);
constexpr QRect kSwitchThumbOff = Edges(2, 16, 21, 53);

// Displays.
constexpr Control kScope{"scope", Part::Display, Edges(90, 220, 557, 287)};
constexpr Control kKeyboard{"keyboard", Part::Display, Edges(90, 310, 557, 335)};
constexpr Control kRangeBar{"note range bar", Part::Display, Edges(90, 300, 557, 308)};
constexpr Control kLevelMeter{"level meter", Part::Display, Edges(579, 212, 586, 324)};
constexpr Control kBendMeter{"bend meter", Part::Display, Edges(357, 80, 364, 146)};
constexpr Control kVolumeMeter{"volume meter", Part::Display, Edges(410, 80, 417, 146)};
constexpr Control kBrightnessMeter{"brightness meter", Part::Display, Edges(462, 80, 469, 146)};
constexpr Control kOttavaHigh{"ottava mark", Part::Display, Edges(135, 15, 204, 28)};
constexpr Control kOttavaLow{"ottava mark (low)", Part::Display, Edges(135, 160, 204, 173)};
constexpr Control kNoteFrequency{"note frequency", Part::Display, Edges(240, 96, 306, 111)};
constexpr Control kNoteName{"note name", Part::Display, Edges(229, 47, 277, 93)};
constexpr Control kNoteOctave{"note octave", Part::Display, Edges(285, 70, 299, 90)};
constexpr Control kZoomReadout{"zoom readout", Part::Display, Edges(100, 210, 154, 220)};
constexpr Control kFrequencyReadout{"frequency readout", Part::Display, Edges(250, 210, 328, 220)};
constexpr Control kLevelReadout{"level readout", Part::Display, Edges(500, 210, 570, 220)};
constexpr Control kInstrumentName{"instrument name", Part::Display, Edges(355, 33, 473, 45)};
constexpr Control kPresetName{"preset name", Part::Display, Edges(595, 43, 659, 56)};
constexpr Control kOctaveWheel{"octave wheel", Part::Display, Edges(517, 34, 537, 45)};

// Knobs and the input slider.
constexpr Control kZoomKnob{"zoom knob", Part::Knob, Edges(28, 267, 53, 289)};
constexpr Control kOnsetKnob{"onset knob", Part::Knob, Edges(517, 78, 542, 100)};
constexpr Control kInputLever{"input level lever", Part::Knob, Edges(623, 226, 643, 305)};

// Where the moving controls travel. The skin is one flat colour under the levers, which take
// their background once and carry it along.
constexpr Control kStaffNoteTravel{"staff note", Part::Travel, Edges(185, 19, 209, 169)};
constexpr Control kVolumeLeverTravel{"volume levers", Part::Travel, Edges(586, 205, 595, 330)};
constexpr Control kNoteLeverTravel{"note range levers", Part::Travel, Edges(83, 291, 564, 300)};

// The staff: line rows of the treble and bass staves and middle C's ledger line. A note head
// 22 pixels high with its top at 147 - 4 x step is centred on these rows.
constexpr std::array<int, 5> kTrebleLines = {54, 62, 70, 78, 86};
constexpr std::array<int, 5> kBassLines = {102, 110, 118, 126, 134};
constexpr int kMiddleCLedger = 94;
constexpr int kStaffNoteX = 185;

constexpr std::array<const Control*, 19> kButtons = {
    &kMidiOut,     &kOn,       &kOff,        &kEnvelope,       &kWaveform,
    &kSpectrum,    &kRotate,   &kBendEffect, &kVolumeEffect,   &kBrightnessEffect,
    &kManualOnset, &kOctaveUp, &kOctaveDown, &kNoiseReduction, &kCapture,
    &kMic,         &kLineIn,   &kMicBoost,   &kPresetMenu,
};

constexpr std::array<const Control*, 5> kLamps = {&kBendLamp, &kVolumeLamp, &kBrightnessLamp,
                                                  &kOnsetLamp, &kNoisePrintLamp};

constexpr std::array<const Control*, 24> kDisplays = {
    &kScope,          &kKeyboard,        &kRangeBar,          &kLevelMeter,       &kBendMeter,
    &kVolumeMeter,    &kBrightnessMeter, &kOttavaHigh,        &kOttavaLow,        &kNoteFrequency,
    &kNoteName,       &kNoteOctave,      &kZoomReadout,       &kFrequencyReadout, &kLevelReadout,
    &kInstrumentName, &kPresetName,      &kOctaveWheel,       &kZoomKnob,         &kOnsetKnob,
    &kInputLever,     &kStaffNoteTravel, &kVolumeLeverTravel, &kNoteLeverTravel,
};

} // namespace cantalo::skin
