/*
 * Keeps current_, the preset in force, in step with the converter's engine, the MIDI output and
 * the view. The engine is told of a change when there is one; otherwise the value waits in
 * current_, which is handed over when the converter is turned on. MIDI values go the other way
 * round: the session's output is set first, and TakeMidiSettings copies the result back. Levers
 * work in two stages, with the moves storing and showing a position and ApplyLevels or
 * ApplyNoteRange passing it to the engine. ApplyLoaded swaps in a whole preset and ends in
 * ApplyAll, which also sets up the panel at the start.
 */
#include "app/PanelControls.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "app/Commands.h"
#include "app/ConverterSession.h"
#include "app/DeferredMessages.h"
#include "app/GeneralMidi.h"
#include "app/PresetSettings.h"
#include "audio/AlsaMixerBackend.h"

namespace cantalo {

namespace {

constexpr int kOnsetSensitivityMax = 26;
// In rising order, as StepZoom moves to a neighbour in this table. ShowZoom also pairs each entry
// with the button command at the same distance from kZoom1.
constexpr int kZoomValues[] = {1, 2, 4, 8, 16, 32, 64};

} // namespace

PanelControls::PanelControls(PanelView& view, ConverterSession& session,
                             AppSettings& programSettings, DeferredMessages& deferred,
                             MixerBackend* mixer,
                             std::function<int(const std::vector<MixerBackend::Card>&)> chooseMixer,
                             Hooks hooks)
    : view_(view), session_(session), programSettings_(programSettings), hooks_(std::move(hooks))
{
    if (mixer == nullptr) {
        // ownMixer_ keeps the default mixer alive, as input_ below is given a reference to it and
        // does not own it.
        ownMixer_ = std::make_unique<AlsaMixerBackend>();
        mixer = ownMixer_.get();
    }
    // The card chosen before, while it is there; else the user's choice, remembered.
    const auto choose = [this, chooseMixer](const std::vector<MixerBackend::Card>& cards) {
        // Cards are remembered by id, not by index, so the choice survives when the cards come in
        // another order. With the ids "a" and "b" and "b" remembered, this returns 1 without
        // asking.
        const std::string remembered = programSettings_.MixerCard().toStdString();
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (cards[i].id == remembered)
                return static_cast<int>(i);
        // Without a chooser the first card is taken. An answer outside the list, such as -1, is
        // handed back as it is but not remembered, so the question comes up again next time.
        const int chosen = chooseMixer ? chooseMixer(cards) : 0;
        if (chosen >= 0 && chosen < static_cast<int>(cards.size()))
            programSettings_.SetMixerCard(
                QString::fromStdString(cards[static_cast<std::size_t>(chosen)].id));
        return chosen;
    };
    input_ = std::make_unique<RecordingInput>(*mixer, &deferred, choose,
                                              [this] { RefreshInputState(); });
}

PanelControls::~PanelControls() = default;

void PanelControls::Changed() const
{
    if (hooks_.changed)
        hooks_.changed();
}

// ---- Everything at once ------------------------------------------------------------------

void PanelControls::ApplyAll()
{
    MidiOutput& output = session_.Output();
    ApplyOnsetSensitivity();
    // ChooseInstrument ends in TakeMidiSettings, which overwrites all MIDI values in current_ with
    // the output's. The octave and the switches applied below are therefore the ones the output
    // already holds. A new set of MIDI values must reach the output before ApplyAll is called, as
    // ApplyLoaded does with TakeSettings.
    ChooseInstrument(current_.program);
    SetOctave(current_.octave);
    output.SetMidiOutEnabled(current_.midiOutEnabled, session_.Running());
    output.SetPitchBendEffect(current_.pitchBendEffect);
    output.SetVolumeEffect(current_.volumeEffect);
    output.SetBrightnessEffect(current_.brightnessEffect);
    TakeMidiSettings();
    ShowEffectButtons();
    Changed();
    ApplyNoteRange();
    ApplyLevels();
    SelectDisplayMode(current_.displayMode);
    view_.SetButtonLit(commands::kNoiseReduction, current_.noiseReduction);
    view_.SetNoisePrintLamp(current_.noisePrintCaptured ? NoisePrintLamp::kCaptured
                                                        : NoisePrintLamp::kOff);
    view_.SetHalfNoteMode(current_.halfNoteMode);
    view_.SetSyllableStyle(current_.syllableStyle);
}

void PanelControls::ApplyLoaded(const Preset& loaded)
{
    // Needed because the whole preset is replaced at once. With these fields put back, current_
    // goes on describing the input and noise reduction still in use until the steps below change
    // them.
    const Preset before = current_;
    current_ = loaded;
    // The recording input and the noise reduction are set below, as their commands set them.
    current_.micSelected = before.micSelected;
    current_.lineInSelected = before.lineInSelected;
    current_.inputLevelPosition = before.inputLevelPosition;
    current_.micBoost = before.micBoost;
    current_.noiseReduction = before.noiseReduction;
    current_.noisePrint0 = before.noisePrint0;
    current_.noisePrint1 = before.noisePrint1;
    // The MIDI output takes the device, channel, program and octave (also for the notes that
    // sound now) and the switches.
    session_.Output().TakeSettings(presets::ToMidiSettings(loaded));
    // Reads back what the output now holds, before ApplyAll sends the MIDI values out of current_
    // again.
    TakeMidiSettings();

    ApplyRecordingInput(loaded);
    current_.noiseReduction = loaded.noiseReduction;
    view_.SetButtonLit(commands::kNoiseReduction, current_.noiseReduction);
    current_.noisePrint0 = loaded.noisePrint0;
    current_.noisePrint1 = loaded.noisePrint1;
    // A running converter subtracts the preset's prints from now on, so that the noise print
    // lamp never says captured while other prints are in use.
    if (ConverterEngine* engine = session_.Engine())
        engine->SetFilter(current_.noiseReduction ? 1 : 0, current_.noisePrint0.data(),
                          current_.noisePrint1.data());

    // Cleared first, so that ApplyAll sets the knobs, buttons and lamps on an empty display and no
    // picture drawn under the former preset stays.
    view_.ClearDisplays();
    ApplyAll();
}

// ---- Knobs and levers --------------------------------------------------------------------

void PanelControls::MoveOnsetSensitivity(int delta)
{
    // May leave the range for a moment; ApplyOnsetSensitivity brings it back. From 25, a delta of
    // 5 gives 30 and ends at 26.
    current_.onsetSensitivity += delta;
    ApplyOnsetSensitivity();
}

void PanelControls::ApplyOnsetSensitivity()
{
    // Limited here and not in the move, so that a value from a preset applied by ApplyAll is held
    // to the same range.
    current_.onsetSensitivity = std::clamp(current_.onsetSensitivity, 0, kOnsetSensitivityMax);
    if (ConverterEngine* engine = session_.Engine())
        engine->SetOnsetControl(current_.onsetSensitivity);
    view_.SetOnsetKnob(current_.onsetSensitivity);
    Changed();
}

void PanelControls::SetMaxLevelPosition(int position)
{
    // Positions grow downwards, so the lever for the largest level has the smallest number. The
    // three keep the order max, onset, min with at least kLevelLeverGap between neighbours. With a
    // gap of 10 and the onset lever at 50, this one stops at 40.
    current_.maxLevelPosition = std::clamp(position, presets::kTopLevelPosition,
                                           current_.onsetLevelPosition - presets::kLevelLeverGap);
    // The engine does not hear of the move until ApplyLevels is called; this holds for all three
    // levers.
    ShowLevers();
}

void PanelControls::SetOnsetLevelPosition(int position)
{
    // Held between both neighbours. std::clamp needs a lower bound that is not above the upper
    // one, so the outer levers must be at least two gaps apart; the limits in the other two
    // setters keep them so once the levers are in order.
    current_.onsetLevelPosition =
        std::clamp(position, current_.maxLevelPosition + presets::kLevelLeverGap,
                   current_.minLevelPosition - presets::kLevelLeverGap);
    ShowLevers();
}

void PanelControls::SetMinLevelPosition(int position)
{
    current_.minLevelPosition =
        std::clamp(position, current_.onsetLevelPosition + presets::kLevelLeverGap,
                   presets::kBottomLevelPosition);
    ShowLevers();
}

void PanelControls::ShowLevers()
{
    view_.SetVolumeLevers(current_.maxLevelPosition, current_.onsetLevelPosition,
                          current_.minLevelPosition);
}

void PanelControls::ApplyLevels()
{
    // Shown before the engine is told, so the levers are right even when the converter is off. The
    // engine takes levels, not positions, in the order smallest, onset, largest.
    ShowLevers();
    if (ConverterEngine* engine = session_.Engine())
        engine->SetLevels(presets::LeverLevel(current_.minLevelPosition),
                          presets::LeverLevel(current_.onsetLevelPosition),
                          presets::LeverLevel(current_.maxLevelPosition));
    Changed();
}

void PanelControls::MoveLowNote(int delta)
{
    // The end of the scale limits the move, but the other lever refuses it altogether. With a gap
    // of 3, the high lever at 20 and this one at 15, a delta of 4 gives 19, and as 19 + 3 is above
    // 20 the lever stays at 15 instead of stopping at 17.
    const int low = std::max(current_.lowNotePosition + delta, 0);
    if (low + presets::kNoteLeverGap <= current_.highNotePosition)
        current_.lowNotePosition = low;
    // Also after a refused move, so that the view shows the position that is in force.
    ShowNoteRange();
}

void PanelControls::MoveHighNote(int delta)
{
    // The mirror image of MoveLowNote: limited at the top of the scale, refused when it comes too
    // near the low lever.
    const int high = std::min(current_.highNotePosition + delta, presets::kHighestNotePosition);
    if (high >= current_.lowNotePosition + presets::kNoteLeverGap)
        current_.highNotePosition = high;
    ShowNoteRange();
}

void PanelControls::ShowNoteRange()
{
    view_.SetNoteRange(current_.lowNotePosition, current_.highNotePosition);
}

void PanelControls::ApplyNoteRange()
{
    ShowNoteRange();
    if (ConverterEngine* engine = session_.Engine())
        engine->SetNoteRange(presets::LeverNote(current_.lowNotePosition),
                             presets::LeverNote(current_.highNotePosition));
    Changed();
}

// ---- MIDI --------------------------------------------------------------------------------

void PanelControls::ApplyPreference(int deviceId, int channel, int volumeChangeMode)
{
    session_.Output().ApplyPreference(deviceId, channel, volumeChangeMode);
    TakeMidiSettings();
    Changed();
}

void PanelControls::TakeMidiSettings()
{
    // The output is the authority for these nine values and current_ holds a copy. Whatever
    // changes one of them through the output must call this afterwards, or the preset that is
    // saved and the buttons that are shown fall behind.
    const MidiOutput::Settings& m = session_.Output().GetSettings();
    current_.midiOutEnabled = m.midiOutEnabled;
    current_.pitchBendEffect = m.pitchBendEffect;
    current_.volumeEffect = m.volumeEffect;
    current_.brightnessEffect = m.brightnessEffect;
    current_.program = m.program;
    current_.octave = m.octave;
    current_.channel = m.channel;
    current_.deviceId = m.deviceId;
    current_.volumeChangeMode = m.volumeChangeMode;
}

void PanelControls::StepOctave(int step)
{
    session_.Output().StepOctave(step);
    TakeMidiSettings();
    // Shows the octave read back from the output, not one worked out from the step.
    view_.SetOctave(current_.octave);
    Changed();
}

void PanelControls::SetOctave(int octave)
{
    session_.Output().SetOctave(octave);
    TakeMidiSettings();
    view_.SetOctave(current_.octave);
    Changed();
}

void PanelControls::ChooseInstrument(int program)
{
    session_.Output().SetProgram(program);
    TakeMidiSettings();
    // The engine is given the pitch method and the panel's fixed parameter; the program number
    // itself goes to the MIDI output alone.
    if (ConverterEngine* engine = session_.Engine())
        engine->SetInstrument(session_.PitchMethod(), presets::kPanelMethodParam);
    ShowInstrumentName();
    Changed();
}

void PanelControls::ShowInstrumentName()
{
    // A program outside 0 .. 127 gives an empty name.
    view_.SetInstrumentName(QString::fromStdString(gm::ProgramDisplayText(current_.program)));
}

void PanelControls::ToggleMidiOut()
{
    // The new state is the opposite of the copy in current_, which must therefore match the
    // output. The button is lit from the value read back.
    session_.Output().SetMidiOutEnabled(!current_.midiOutEnabled, session_.Running());
    TakeMidiSettings();
    view_.SetButtonLit(commands::kMidiOut, current_.midiOutEnabled);
    Changed();
}

void PanelControls::ToggleEffect(Effect effect)
{
    MidiOutput& output = session_.Output();
    switch (effect) {
    case Effect::kPitchBend:
        output.SetPitchBendEffect(!current_.pitchBendEffect);
        break;
    case Effect::kVolume:
        output.SetVolumeEffect(!current_.volumeEffect);
        break;
    case Effect::kBrightness:
        output.SetBrightnessEffect(!current_.brightnessEffect);
        break;
    }
    // One reading back and one refresh serve all three effects, so a new case in the switch needs
    // neither of its own.
    TakeMidiSettings();
    ShowEffectButtons();
    Changed();
}

void PanelControls::ShowEffectButtons()
{
    view_.SetButtonLit(commands::kMidiOut, current_.midiOutEnabled);
    view_.SetButtonLit(commands::kPitchBendEffect, current_.pitchBendEffect);
    view_.SetButtonLit(commands::kVolumeEffect, current_.volumeEffect);
    view_.SetButtonLit(commands::kBrightnessEffect, current_.brightnessEffect);
}

// ---- Displays ----------------------------------------------------------------------------

int& PanelControls::RememberedZoom(DisplayMode mode)
{
    // Returns a reference into current_, so the same call serves to read a mode's zoom and to
    // store it. The envelope's zoom also answers for a value outside the listed modes.
    switch (mode) {
    case DisplayMode::kWaveform:
        return current_.waveformZoom;
    case DisplayMode::kSpectrum:
        return current_.spectrumZoom;
    case DisplayMode::kEnvelope:
        break;
    }
    return current_.envelopeZoom;
}

void PanelControls::SelectDisplayMode(DisplayMode mode)
{
    current_.displayMode = mode;
    // Each mode has its own zoom: leaving the waveform at 8 for a spectrum at 0 gives automatic
    // zoom, and coming back gives 8 again.
    current_.zoomSetting = RememberedZoom(mode);
    // The display commands must be numbered in the order of DisplayMode, starting with the
    // envelope's, as the mode is used as the distance from the first.
    for (int m = 0; m < kDisplayModes; ++m)
        view_.SetButtonLit(commands::kEnvelopeDisplay + m, m == static_cast<int>(mode));
    ShowZoom();
    Changed();
}

void PanelControls::RotateDisplay()
{
    // The remainder leads from the last mode back to the first: with three modes, 2 becomes 3 % 3
    // = 0.
    SelectDisplayMode(
        static_cast<DisplayMode>((static_cast<int>(current_.displayMode) + 1) % kDisplayModes));
}

void PanelControls::SetZoom(int zoom)
{
    if (current_.zoomSetting == zoom)
        return;
    current_.zoomSetting = zoom;
    // Stored for the mode as well, or SelectDisplayMode would bring back the old zoom.
    RememberedZoom(current_.displayMode) = zoom;
    ShowZoom();
    Changed();
}

void PanelControls::SetAutoZoomScale(int scale)
{
    // Takes a scale from the table and ignores others, so that StepZoom can find its place from
    // it. After an ignored one the last good scale stays.
    if (std::find(std::begin(kZoomValues), std::end(kZoomValues), scale) != std::end(kZoomValues))
        current_.autoZoomScale = scale;
}

void PanelControls::ShowZoom()
{
    view_.SetZoomKnob(current_.zoomSetting);
    // A setting of 0 lights the automatic button and none of the scale buttons, as 0 is not in
    // kZoomValues.
    view_.SetButtonLit(commands::kAutoZoom, current_.zoomSetting == 0);
    for (int i = 0; i < static_cast<int>(std::size(kZoomValues)); ++i)
        view_.SetButtonLit(commands::kZoom1 + i, current_.zoomSetting == kZoomValues[i]);
}

void PanelControls::StepZoom(int direction)
{
    // In automatic zoom the scale the scope chose last is the starting point, while it runs.
    int zoom = current_.zoomSetting;
    if (zoom == 0) {
        if (!session_.Running() || current_.autoZoomScale == 0)
            return;
        // From automatic zoom at scale 8, direction 1 sets a fixed 16 and direction -1 a fixed 4.
        zoom = current_.autoZoomScale;
    }
    const auto* at = std::find(std::begin(kZoomValues), std::end(kZoomValues), zoom);
    if (at != std::end(kZoomValues)) {
        const auto next = at + direction;
        if (next >= std::begin(kZoomValues) && next < std::end(kZoomValues))
            zoom = *next;
    }
    // Also when the step stays where it was (x64 in, x1 out): automatic zoom has ended.
    current_.zoomSetting = zoom;
    RememberedZoom(current_.displayMode) = zoom;
    ShowZoom();
    Changed();
}

void PanelControls::SetHalfNoteMode(HalfNoteMode mode)
{
    // A matter of display: the view is told, and the engine and the MIDI output are not.
    current_.halfNoteMode = mode;
    view_.SetHalfNoteMode(mode);
    Changed();
}

void PanelControls::SetSyllableStyle(SyllableStyle style)
{
    current_.syllableStyle = style;
    view_.SetSyllableStyle(style);
    Changed();
}

void PanelControls::ConverterStopped()
{
    // The scale belonged to the run that has ended. At 0, StepZoom does nothing in automatic zoom
    // until a report of the next run brings a new one.
    current_.autoZoomScale = 0;
}

} // namespace cantalo
