#pragma once
// Where every control sits on the 675 x 343 panel, what kind of control it is, the command it
// runs or whose tooltip it shows, and the numbers of the pictures it draws with. The panel widget
// places its controls by this table, the controls cut and draw by it, the picture table sizes
// their pictures from it, the skin generator draws the skins to it and the tests look where it
// says. Constants only: nothing here can fail.
//
// The skins are drawn to these rectangles: a control cuts its pictures out of the skins at its
// rectangle, so each lit and unlit state lies inside it and nothing else differs between the
// two skins.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>

#include "app/Commands.h"

namespace cantalo::ui::layout {

inline constexpr int kWidth = 675;
inline constexpr int kHeight = 343;

// A rectangle given by its left, top, right and bottom edges (right and bottom excluded).
constexpr QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

enum class Kind
{
    Button,     // runs its command when pressed; lit and unlit cut from the skins, lit by the panel
    PushButton, // lit while held, runs its command on release
    Lamp,       // lit and dark cut from the skins
    Switch,     // ON cut from the normal skin, OFF from the lit skin
    Display,    // draws over a clean copy of the skin
    Meter,      // a display of a level
    Readout,    // a display of glyphs
    TextWindow, // a name over a clean copy of the skin; a click opens its menu
    Knob,       // frames of its own: the two knobs and the input level slider
    Travel,     // the area a moving control passes over
};

struct Control
{
    const char* name; // the label printed on it, or what it is
    Kind kind;
    QRect rect;
    int command = 0; // the command it runs, or whose tooltip it shows; 0 none
};

// Buttons and their labels.
inline constexpr Control kMidiOut{"MIDI OUT", Kind::Button, Edges(23, 68, 87, 89),
                                  commands::kMidiOut};
inline constexpr Control kOn{"ON", Kind::Button, Edges(56, 100, 73, 111), commands::kTurnOn};
inline constexpr Control kOff{"OFF", Kind::Button, Edges(56, 115, 75, 126), commands::kTurnOff};
inline constexpr Control kEnvelope{"ENVELOPE", Kind::Button, Edges(13, 203, 66, 213),
                                   commands::kEnvelopeDisplay};
inline constexpr Control kWaveform{"WAVEFORM", Kind::Button, Edges(13, 214, 68, 223),
                                   commands::kWaveformDisplay};
inline constexpr Control kSpectrum{"SPECTRUM", Kind::Button, Edges(15, 224, 67, 234),
                                   commands::kSpectrumDisplay};
inline constexpr Control kRotate{"ROTATE", Kind::PushButton, Edges(13, 236, 65, 250),
                                 commands::kRotateDisplay};
inline constexpr Control kBendEffect{"PITCH\nBEND", Kind::Button, Edges(341, 152, 378, 171),
                                     commands::kPitchBendEffect};
inline constexpr Control kVolumeEffect{"VOLUME", Kind::Button, Edges(392, 153, 441, 170),
                                       commands::kVolumeEffect};
inline constexpr Control kBrightnessEffect{"BRIGHTNESS", Kind::Button, Edges(448, 154, 493, 171),
                                           commands::kBrightnessEffect};
inline constexpr Control kManualOnset{"MANUAL\nONSET", Kind::PushButton, Edges(502, 132, 564, 166),
                                      commands::kManualOnset};
inline constexpr Control kOctaveUp{"octave up", Kind::PushButton, Edges(541, 28, 556, 40),
                                   commands::kOctaveUp};
inline constexpr Control kOctaveDown{"octave down", Kind::PushButton, Edges(541, 40, 556, 53),
                                     commands::kOctaveDown};
inline constexpr Control kNoiseReduction{"NOISE\nREDUCTION", Kind::Button,
                                         Edges(594, 112, 651, 129), commands::kNoiseReduction};
inline constexpr Control kCapture{"CAPTURE", Kind::PushButton, Edges(595, 145, 645, 158),
                                  commands::kCaptureNoisePrint};
inline constexpr Control kMic{"MIC", Kind::Button, Edges(614, 203, 649, 215),
                              commands::kMicrophone};
inline constexpr Control kLineIn{"LINE IN", Kind::Button, Edges(614, 215, 653, 226),
                                 commands::kLineIn};
inline constexpr Control kMicBoost{"MIC\nBOOST", Kind::Button, Edges(612, 314, 651, 331),
                                   commands::kMicBoost};
inline constexpr Control kPresetMenu{"preset management", Kind::PushButton, Edges(640, 25, 661, 40),
                                     commands::kPresetManagement};

// The zoom marks printed around the zoom knob, AUTO and x1 to x64, in knob order.
inline constexpr std::array<Control, 8> kZoomMarks = {{
    {"AUTO", Kind::Button, Edges(7, 284, 28, 291), commands::kAutoZoom},
    {"1", Kind::Button, Edges(18, 275, 27, 282), commands::kZoom1},
    {"2", Kind::Button, Edges(20, 266, 29, 273), commands::kZoom1 + 1},
    {"4", Kind::Button, Edges(26, 260, 35, 267), commands::kZoom1 + 2},
    {"8", Kind::Button, Edges(36, 258, 45, 265), commands::kZoom1 + 3},
    {"16", Kind::Button, Edges(46, 261, 55, 268), commands::kZoom1 + 4},
    {"32", Kind::Button, Edges(54, 267, 63, 274), commands::kZoom1 + 5},
    {"64", Kind::Button, Edges(55, 275, 64, 282), commands::kZoom64},
}};

// Every button, in the order the panel makes them: where two meet, the later lies over.
inline constexpr std::array<const Control*, 27> kButtons = {
    &kMidiOut,      &kOn,           &kOff,          &kEnvelope,       &kWaveform,
    &kSpectrum,     &kRotate,       &kBendEffect,   &kVolumeEffect,   &kBrightnessEffect,
    &kManualOnset,  &kOctaveUp,     &kOctaveDown,   &kNoiseReduction, &kCapture,
    &kMic,          &kLineIn,       &kMicBoost,     &kPresetMenu,     &kZoomMarks[0],
    &kZoomMarks[1], &kZoomMarks[2], &kZoomMarks[3], &kZoomMarks[4],   &kZoomMarks[5],
    &kZoomMarks[6], &kZoomMarks[7],
};

// Lamps. The noise print lamp also shows a picture of its own while a print is captured.
inline constexpr Control kBendLamp{"bend lamp", Kind::Lamp, Edges(354, 59, 367, 74)};
inline constexpr Control kVolumeLamp{"volume lamp", Kind::Lamp, Edges(406, 59, 419, 74)};
inline constexpr Control kBrightnessLamp{"brightness lamp", Kind::Lamp, Edges(459, 59, 472, 74)};
inline constexpr Control kOnsetLamp{"onset lamp", Kind::Lamp, Edges(506, 59, 519, 74)};
inline constexpr Control kNoisePrintLamp{"noise print lamp", Kind::Lamp, Edges(594, 134, 607, 145)};
inline constexpr int kNoisePrintCapturingPicture = 579;

inline constexpr std::array<const Control*, 5> kLamps = {&kBendLamp, &kVolumeLamp, &kBrightnessLamp,
                                                         &kOnsetLamp, &kNoisePrintLamp};

inline constexpr Control kPowerSwitch{"on/off switch", Kind::Switch, Edges(24, 94, 46, 148),
                                      commands::kPowerSwitch};
// The switch's thumb in its own coordinates, at ON and at OFF.
inline constexpr QRect kSwitchThumbOn = Edges(2, 2, 21, 39);
inline constexpr QRect kSwitchThumbOff = Edges(2, 16, 21, 53);

// The input display: the scope, its three readouts (glyphs 10 pixels high), the keyboard and the
// note range bar over it. The keyboard's 52 white keys are 9 pixels apart from the lowest A.
inline constexpr Control kScope{"scope", Kind::Display, Edges(90, 220, 557, 287)};
inline constexpr Control kZoomReadout{"zoom readout", Kind::Readout, Edges(100, 210, 154, 220)};
inline constexpr Control kFrequencyReadout{"frequency readout", Kind::Readout,
                                           Edges(250, 210, 328, 220)};
inline constexpr Control kLevelReadout{"level readout", Kind::Readout, Edges(500, 210, 570, 220)};
inline constexpr Control kKeyboard{"keyboard", Kind::Display, Edges(90, 310, 557, 335)};
inline constexpr Control kRangeBar{"note range bar", Kind::Display, Edges(90, 300, 557, 308)};
inline constexpr int kWhiteKeyWidth = 9;
// A lit key is drawn over the keyboard's top rows only, leaving the keys' front edge below them;
// a black key straddles the edge between two white keys.
inline constexpr int kLitKeyRows = 22;
inline constexpr int kBlackKeyOffset = -4;

inline constexpr int kReadoutDigitPictures = 335; // 0 to 9
inline constexpr int kReadoutPointPicture = 345;
inline constexpr int kReadoutMinusPicture = 346;
inline constexpr int kReadoutPlusPicture = 347;
inline constexpr int kReadoutTimesPicture = 453;
inline constexpr int kReadoutBlankPicture = 451;
inline constexpr int kReadoutHertzPicture = 333;
inline constexpr int kReadoutDecibelsPicture = 332;
inline constexpr int kReadoutZoomPicture = 452;

// The keyboard and its lit keys by shape: a black key; a white key with a black key on its
// right (C, F and the lowest A), on both sides (D, G and A), on its left (E and B); the top C.
inline constexpr int kKeyboardPicture = 315;
inline constexpr int kLitBlackKeyPicture = 317;
inline constexpr int kLitKeyBlackRightPicture = 321;
inline constexpr int kLitKeyBlackBothPicture = 325;
inline constexpr int kLitKeyBlackLeftPicture = 329;
inline constexpr int kLitTopCPicture = 455;

// Meters: the input level beside the input display (its rows are the volume levers' positions)
// and the three effect meters under their lamps.
inline constexpr Control kLevelMeter{"level meter", Kind::Meter, Edges(579, 212, 586, 324)};
inline constexpr Control kBendMeter{"bend meter", Kind::Meter, Edges(357, 80, 364, 146)};
inline constexpr Control kVolumeMeter{"volume meter", Kind::Meter, Edges(410, 80, 417, 146)};
inline constexpr Control kBrightnessMeter{"brightness meter", Kind::Meter,
                                          Edges(462, 80, 469, 146)};
inline constexpr int kMeterEmptyPicture = 670;
inline constexpr int kMeterActiveBarPicture = 672;
inline constexpr int kMeterInactiveBarPicture = 669;

// The note heard, on the white staff card: its name (a letter 32 pixels wide, then the sign),
// its octave, its frequency and the ottava line over or under the staff.
inline constexpr Control kNoteName{"note name", Kind::Display, Edges(229, 47, 277, 93)};
inline constexpr Control kNoteOctave{"note octave", Kind::Display, Edges(285, 70, 299, 90)};
inline constexpr Control kNoteFrequency{"note frequency", Kind::Readout, Edges(240, 96, 306, 111)};
inline constexpr Control kOttavaHigh{"ottava mark", Kind::Display, Edges(135, 15, 204, 28)};
inline constexpr Control kOttavaLow{"ottava mark (low)", Kind::Display, Edges(135, 160, 204, 173)};

inline constexpr int kLetterWidth = 32;
inline constexpr int kBlankLetterPicture = 444;
// The letters A to G of the eight naming styles, in the order of the style numbers the panel
// keeps: note keys, solfeggio, solfege, Japanese do re mi and i ro ha, Korean do re mi and
// ga na da, German.
inline constexpr int kNamingStyleCount = 8;
inline constexpr std::array<std::array<int, 7>, kNamingStyleCount> kLetterPictures = {{
    {368, 369, 370, 371, 372, 373, 374},
    {547, 548, 549, 550, 551, 552, 553},
    {587, 581, 585, 589, 591, 593, 580},
    {604, 632, 636, 640, 644, 648, 652},
    {606, 634, 638, 642, 646, 650, 654},
    {4035, 4037, 4039, 4041, 4043, 4045, 4047},
    {4060, 4058, 4056, 4054, 4052, 4050, 596},
    {656, 658, 660, 662, 664, 666, 728},
}};
inline constexpr int kFlatPicture = 375;
inline constexpr int kNoAccidentalPicture = 445;
inline constexpr int kSharpPicture = 376;

inline constexpr int kOctaveDigitPictures = 377; // 0 to 8
inline constexpr int kOctaveBlankPicture = 386;

inline constexpr int kFrequencyDigitPictures = 356; // 0 to 9
inline constexpr int kFrequencyPointPicture = 366;
inline constexpr int kFrequencyHertzPicture = 367;
inline constexpr int kFrequencyBlankPicture = 446;

// Each ottava line's picture and the part of it the mark shows.
struct OttavaLine
{
    int picture;
    QRect part;
};
inline constexpr OttavaLine kOttavaBassa{723, QRect(6, 4, 61, 7)};
inline constexpr OttavaLine kOttava8va{722, QRect(28, 2, 40, 10)};
inline constexpr OttavaLine kOttava15va{720, QRect(23, 2, 45, 9)};

// The staff: line rows of the treble and bass staves and middle C's ledger line. The staff note
// (the note head with its sign, cut from a strip of 12-pixel cells) moves up 4 pixels a step
// from its lowest place, centred on these rows.
inline constexpr std::array<int, 5> kTrebleLines = {54, 62, 70, 78, 86};
inline constexpr std::array<int, 5> kBassLines = {102, 110, 118, 126, 134};
inline constexpr int kMiddleCLedger = 94;
inline constexpr Control kStaffNote{"staff note", Kind::Display, Edges(185, 147, 209, 169)};
inline constexpr Control kStaffNoteTravel{"staff note", Kind::Travel, Edges(185, 19, 209, 169)};
inline constexpr int kStaffStepPixels = 4;
inline constexpr int kStaffNotePicture = 726;

// The staff note's top at a step (0 the lowest place).
constexpr int StaffNoteTop(int step)
{
    return kStaffNote.rect.top() - kStaffStepPixels * step;
}

// Text windows: the instrument's name and the preset's name.
inline constexpr Control kInstrumentName{"instrument name", Kind::TextWindow,
                                         Edges(355, 33, 473, 45)};
inline constexpr Control kPresetName{"preset name", Kind::TextWindow, Edges(595, 43, 659, 56)};

// The octave transposition readout: a sign and a digit from a strip of 10 by 12 glyphs (0 to 9,
// plus, minus), the digit from x 11.
inline constexpr Control kOctaveWheel{"octave wheel", Kind::Readout, Edges(517, 34, 537, 45),
                                      commands::kOctaveWheel};
inline constexpr int kOctaveWheelPicture = 741;

// Knobs and the input slider, each a strip of frames its own size, one frame a position.
inline constexpr Control kZoomKnob{"zoom knob", Kind::Knob, Edges(28, 267, 53, 289),
                                   commands::kZoomKnob};
inline constexpr Control kOnsetKnob{"onset knob", Kind::Knob, Edges(517, 78, 542, 100),
                                    commands::kOnsetKnob};
inline constexpr Control kInputLever{"input level lever", Kind::Knob, Edges(623, 226, 643, 305),
                                     commands::kInputLevelLever};
inline constexpr int kZoomKnobPicture = 711;
inline constexpr int kZoomKnobPositions = 8;
inline constexpr int kOnsetKnobPicture = 712;
inline constexpr int kOnsetKnobPositions = 27;
inline constexpr int kInputLeverPicture = 713;
inline constexpr int kInputLeverPositions = 64;
// The input slider's thumb at level 0 in the slider's own coordinates; it rises a row a level.
inline constexpr QRect kInputThumbAtZero = Edges(2, 66, 19, 76);

// The volume levers: arrows whose tip row points at a row of the level meter, moving down the
// travel beside it. Only the outline is the lever; the panel shows around it. The skin is one
// flat colour under the travel: the levers take their background once and carry it along.
inline constexpr Control kVolumeLeverTravel{"volume levers", Kind::Travel,
                                            Edges(586, 205, 595, 331)};
inline constexpr QSize kVolumeLeverSize{9, 15};
inline constexpr int kVolumeLeverTip = 7;
inline constexpr std::array<QPoint, 5> kVolumeLeverOutline = {
    {{0, 7}, {7, 0}, {9, 0}, {9, 15}, {7, 14}}};
inline constexpr int kVolumeLeverPicture = 671;
inline constexpr int kOnsetLeverPicture = 4061;

// The lever's top for a position, a row of the panel.
constexpr int VolumeLeverTop(int position)
{
    return position - kVolumeLeverTip;
}

// The note range levers: arrows pointing down with their tip on column 7, moving along the
// travel over the keyboard, flat under them as under the volume levers.
inline constexpr Control kNoteLeverTravel{"note range levers", Kind::Travel,
                                          Edges(83, 291, 564, 300)};
inline constexpr QSize kNoteLeverSize{15, 9};
inline constexpr int kNoteLeverTip = 7;
inline constexpr int kNoteLeverPicture = 667;

// A note lever's left edge over white key `key` (0 the lowest A .. 51 the top C): the tip on the
// keyboard's separator left of the key for the lowest lever, right of it for the highest, both
// kept inside the travel.
constexpr int NoteLeverLeft(bool highest, int key)
{
    const int separator = kKeyboard.rect.left() + kWhiteKeyWidth * (highest ? key + 1 : key) - 1;
    return std::clamp(separator - kNoteLeverTip, kNoteLeverTravel.rect.left(),
                      kNoteLeverTravel.rect.right() + 1 - kNoteLeverSize.width());
}

// What the review render outlines: every control with a place of its own, the moving ones as
// the area they travel over.
inline constexpr std::array<const Control*, 24> kDisplays = {
    &kScope,          &kKeyboard,        &kRangeBar,          &kLevelMeter,       &kBendMeter,
    &kVolumeMeter,    &kBrightnessMeter, &kOttavaHigh,        &kOttavaLow,        &kNoteFrequency,
    &kNoteName,       &kNoteOctave,      &kZoomReadout,       &kFrequencyReadout, &kLevelReadout,
    &kInstrumentName, &kPresetName,      &kOctaveWheel,       &kZoomKnob,         &kOnsetKnob,
    &kInputLever,     &kStaffNoteTravel, &kVolumeLeverTravel, &kNoteLeverTravel,
};

} // namespace cantalo::ui::layout
