#pragma once
// The numbers of the user's commands. One number is shared by a command's menu item, its
// accelerator, its panel button and its tooltip text (the string of the same number).

namespace cantalo::commands {

constexpr int kRotateDisplay = 32780;
constexpr int kEnvelopeDisplay = 32781;
constexpr int kWaveformDisplay = 32782;
constexpr int kSpectrumDisplay = 32783;
constexpr int kZoom1 = 32784; // to kZoom64 = 32790: zoom x1, x2, x4 ... x64
constexpr int kZoom64 = 32790;
constexpr int kAutoZoom = 32791;
constexpr int kZoomIn = 32792;
constexpr int kZoomOut = 32793;
constexpr int kZoomKnob = 32794; // tooltip of the zoom knob
constexpr int kSharpAlways = 32796;
constexpr int kFlatAlways = 32797;
constexpr int kAutoHalfNote = 32798;
constexpr int kMicrophone = 32800;
constexpr int kLineIn = 32801;
constexpr int kVolumeControl = 32802;
constexpr int kRecordControl = 32803;
constexpr int kMicBoost = 32804;
constexpr int kNoiseReduction = 32805;
constexpr int kCaptureNoisePrint = 32806;
constexpr int kLevelUp = 32807;
constexpr int kLevelDown = 32808;
constexpr int kInputLevelLever = 32809; // tooltip of the input level lever
constexpr int kExport = 32810;
constexpr int kMidiOut = 32811;
constexpr int kTurnOn = 32812;
constexpr int kTurnOff = 32813;
constexpr int kPowerSwitch = 32814; // tooltip of the on/off switch
constexpr int kPitchBendEffect = 32815;
constexpr int kVolumeEffect = 32816;
constexpr int kBrightnessEffect = 32817;
constexpr int kOnsetKnob = 32818; // tooltip of the onset knob
constexpr int kManualOnset = 32819;
constexpr int kFirstSyllableStyle = 32820; // to kLastSyllableStyle: the eight syllable styles
constexpr int kLastSyllableStyle = 32827;
constexpr int kPresetManagement = 32830;
constexpr int kPreference = 32831;
constexpr int kOctaveWheel = 32832; // tooltip of the octave wheel
constexpr int kOctaveUp = 32833;
constexpr int kOctaveDown = 32834;
constexpr int kHelp = 32840;
constexpr int kTipOfTheDay = 32841;
constexpr int kOnlineInformation = 32842;
constexpr int kOnlineForum = 32843;
constexpr int kOnlineFaq = 32844;
constexpr int kOnlineUpdate = 32845;
constexpr int kNoiseRobustMode = 32846;
constexpr int kOpenAudioFile = 32847;
constexpr int kPlayFilesInRealTime = 32848;
constexpr int kFirstPitchMethod = 32849; // to kLastPitchMethod: methods 0, 1 and 2
constexpr int kLastPitchMethod = 32851;
constexpr int kFirstRecentFile = 32852; // to kLastRecentFile: the File menu's recent audio files
constexpr int kLastRecentFile = 32859;
constexpr int kFirstInstrument = 32874; // program 0; program p is kFirstInstrument + p
constexpr int kFirstPreset = 33002;     // the preset menu's item i is kFirstPreset + i
constexpr int kLastPreset = 33257;
// The window's own commands.
constexpr int kAbout = 57664;
constexpr int kExit = 57665;

} // namespace cantalo::commands
