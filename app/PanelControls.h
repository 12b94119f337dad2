#pragma once
// The panel's controls and their state: the single owner of the current Preset. Every knob,
// lever, button and menu setting changes it here, shows itself on the PanelView, and reaches the
// converter and the MIDI output at once (a lever or a knob while it moves only shows; the
// converter takes the value when the control lets go: Apply...). The sound card's recording
// input is one of them. Window thread only; nothing here fails but the card's own operations,
// which the recording input reports.

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "app/ConverterEvents.h"
#include "app/PanelView.h"
#include "app/Preset.h"
#include "app/RecordingInput.h"
#include "audio/MixerBackend.h"

namespace cantalo {

class ConverterSession;
class DeferredMessages;

class PanelControls
{
public:
    // What follows a change.
    struct Hooks
    {
        // A setting that a preset keeps changed (the preset is saved if saving is automatic).
        std::function<void()> changed;
        // The recording input changed by itself (the card's mixer): saved a moment later.
        std::function<void()> inputChanged;
        // A command's enabled or checked state may have changed.
        std::function<void()> stateChanged;
    };
    enum class Effect
    {
        kPitchBend,
        kVolume,
        kBrightness,
    };

    // `mixer` null: the machine's (ALSA), owned here; one given must outlive the controls.
    // `chooseMixer` asks which of several recording cards to use (the answer is remembered in
    // the program settings); none: the first.
    PanelControls(PanelView& view, ConverterSession& session, AppSettings& programSettings,
                  DeferredMessages& deferred, MixerBackend* mixer,
                  std::function<int(const std::vector<MixerBackend::Card>&)> chooseMixer,
                  Hooks hooks);
    ~PanelControls();

    const Preset& Current() const { return current_; }
    const RecordingInput& Input() const { return *input_; }

    // Every setting shown and sent again, as at start-up.
    void ApplyAll();
    // A preset's values, read from its file: the MIDI output, the recording input, the noise
    // reduction with its prints and the rest, in the order their commands would set them.
    void ApplyLoaded(const Preset& loaded);

    // Knobs and levers. While one moves the panel clamps and shows the value; the converter
    // takes it when the control lets go.
    void MoveOnsetSensitivity(int delta);
    void ApplyOnsetSensitivity();
    void SetMaxLevelPosition(int position);
    void SetOnsetLevelPosition(int position);
    void SetMinLevelPosition(int position);
    void ApplyLevels();
    // A step of a note lever that would leave fewer than 7 white keys in the range is refused.
    void MoveLowNote(int delta);
    void MoveHighNote(int delta);
    void ApplyNoteRange();

    // MIDI: the Preference dialog's values (a new device or channel silences the old one and
    // opens the new one; the volume change kind alone waits for the next opening), the octave,
    // the instrument, the switches.
    void ApplyPreference(int deviceId, int channel, int volumeChangeMode);
    void StepOctave(int step);
    void SetOctave(int octave);
    void ChooseInstrument(int program);
    void ShowInstrumentName();
    void ToggleMidiOut();
    void ToggleEffect(Effect effect);

    // Displays.
    void SelectDisplayMode(DisplayMode mode);
    void RotateDisplay();
    // 0 automatic, else one of the scales 1 .. 64.
    void SetZoom(int zoom);
    // One scale up (+1) or down (-1); in automatic zoom from the scale the scope chose last.
    void StepZoom(int direction);
    // The scope in automatic zoom tells the scale it chose; zooming in or out starts there.
    void SetAutoZoomScale(int scale);
    void SetHalfNoteMode(HalfNoteMode mode);
    void SetSyllableStyle(SyllableStyle style);

    // Noise: the reduction switch, a print captured while running (or cleared while off), and
    // the noise-robust mode, a setting of the program rather than of the preset.
    void ToggleNoiseReduction();
    void CaptureNoisePrint();
    void ApplyNoisePrints(const CapturedPrints& prints);
    void ToggleNoiseRobust();
    bool NoiseRobust() const { return programSettings_.NoiseRobust(); }

    // The recording input: its source, boost and level (0 .. 63), as the card has them.
    void SelectMicrophone();
    void SelectLineIn();
    void ToggleMicBoost();
    void SetInputLevel(int position);
    void StepInputLevel(int step);
    // The card's state read again into the preset (its mixer may have changed).
    void RefreshInputState();

    // The converter has stopped: automatic zoom forgets its scale.
    void ConverterStopped();

private:
    void ShowLevers();
    void ShowNoteRange();
    void ShowZoom();
    void ShowEffectButtons();
    void TakeMidiSettings();
    void ApplyRecordingInput(const Preset& loaded);
    void ClearNoisePrints();
    int& RememberedZoom(DisplayMode mode);
    void Changed() const;

    PanelView& view_;
    ConverterSession& session_;
    AppSettings& programSettings_;
    Hooks hooks_;
    Preset current_;
    std::unique_ptr<MixerBackend> ownMixer_;
    std::unique_ptr<RecordingInput> input_;
};

} // namespace cantalo
