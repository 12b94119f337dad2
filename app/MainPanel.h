#pragma once
// The main panel's logic: the single owner of every user setting (a Preset), the converter and
// its sink, the MIDI output with its capture store and file export, and the handlers of the
// commands the panel's buttons, menus and keys run. The widgets show what it tells its
// PanelView and call its operations; everything here runs on the window thread.
//
// The converter's capture thread never waits for this thread: its reports, stop notices, errors
// and noise prints travel through ConverterEvents and are applied here in order, each tagged
// with the run it belongs to, so that nothing of a run is applied after the next TurnOn. Every
// report of a run is played and recorded; the displays show the newest. Messages are shown from
// the event loop, never inside the converter's or the MIDI output's operations.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppSettings.h"
#include "app/ConverterEvents.h"
#include "app/DeferredMessages.h"
#include "app/PanelView.h"
#include "app/Preset.h"
#include "app/RecordingInput.h"
#include "audio/MixerBackend.h"
#include "engine/ConverterEngine.h"
#include "midi/MidiCapture.h"
#include "midi/MidiFileExporter.h"
#include "midi/MidiOutput.h"
#include "midi/ScoreExporter.h"

namespace cantalo {

class CaptureSource;
class MidiDevice;

// What the panel is built on; tests put other parts in.
struct PanelServices
{
    // Makes the converter's sound input; by default the live input (JACK, PulseAudio, ALSA).
    std::function<std::unique_ptr<CaptureSource>()> soundInput;
    // The MIDI devices; by default the machine's (synthesizer, ports, virtual port), owned by
    // the panel. One given here must outlive the panel.
    MidiDevice* midiDevice = nullptr;
    // The folder presets are read from and written to; by default the program's preset folder.
    QString presetFolder;
    // Starts a program without a shell and without waiting; by default QProcess::startDetached.
    std::function<void(const QString& program, const QStringList& arguments)> startProgram;
    // The sound cards' mixers; by default the machine's (ALSA), owned by the panel. One given
    // here must outlive the panel.
    MixerBackend* mixer = nullptr;
    // Asks which of several cards that record to use (the answer is remembered); by default
    // the first.
    std::function<int(const std::vector<MixerBackend::Card>& cards)> chooseMixer;
};

class MainPanel : public QObject, private ConverterSink
{
    Q_OBJECT

public:
    // The panel's field defaults, the converter and the MIDI side; nothing shown yet.
    MainPanel(PanelView& view, MessagePresenter& messages, AppSettings& settings,
              PanelServices services = {}, QObject* parent = nullptr);
    // Stores the two settings and stops the converter, as closing the window does.
    ~MainPanel() override;

    // The start-up after the widgets exist: the preset folder, the two settings, the stored
    // preset (or the defaults) applied. A stored preset that does not load leaves the defaults,
    // shows why and is no longer current, so that no automatic save overwrites it.
    void Start();
    // Writes "Settings" / "Preset" and "Settings" / "AutoSave" now.
    void StoreSettings();
    // Closing: a delayed preset save still pending is made, the settings stored and the
    // converter stopped; later calls do nothing.
    void Shutdown();

    // Runs the handler of a command; false when the command has none here.
    bool RunCommand(int command);
    // Whether a command can run now, and whether its menu item carries a check mark.
    bool IsCommandEnabled(int command) const;
    bool IsCommandChecked(int command) const;

    void TurnOn();
    void TurnOff();
    void StepOctave(int step);
    void SetOctave(int octave);
    void ApplyOnsetSensitivity();
    // The panel's controls. While a knob turns or a lever is dragged the panel clamps and shows
    // the value; the converter takes it when the control lets go (Apply...).
    void MoveOnsetSensitivity(int delta);
    void SetMaxLevelPosition(int position);
    void SetOnsetLevelPosition(int position);
    void SetMinLevelPosition(int position);
    void ApplyLevels();
    // A step of a note lever that would leave fewer than 7 white keys in the range is refused.
    void MoveLowNote(int delta);
    void MoveHighNote(int delta);
    void ApplyNoteRange();
    // The recording level, 0 .. 63.
    void SetInputLevel(int position);
    // The Preference dialog's MIDI values: a new device or channel silences the old one and
    // opens the new one; the volume change kind alone waits for the next opening.
    void ApplyPreference(int deviceId, int channel, int volumeChangeMode);
    // The scope in automatic zoom tells the scale it chose; zooming in or out starts there.
    void SetAutoZoomScale(int scale);

    // Export: whether it is possible now (the converter off and a capture there), and the file
    // of what was played; or the score of the last run (its notes as a score reader would
    // write them, at 120 beats a minute).
    bool CanExport() const;
    bool ExportTo(const std::string& path);
    bool ExportScoreTo(const std::string& path);

    // Presets: the names in the preset folder (PresetNames), read at start-up and again when
    // the caller knows names were added or removed.
    void ListPresets();
    const QStringList& Presets() const { return presets_; }
    // Reads the preset file of that name and applies it, which makes it the current preset.
    // Nothing is applied when the file cannot be read or is no preset; a field out of range or
    // a broken relation between fields keeps the current value of those fields. A load writes
    // no preset file. False, after a message, when nothing was applied.
    bool LoadPreset(const QString& name);
    // Writes the current settings as the preset of that name; an existing file is replaced only
    // by a complete one. False, after a message, for a name IsValidPresetName refuses or a
    // file that could not be written.
    bool SavePreset(const QString& name);
    // The current preset, shown in the preset's text window; an empty name for none. False, and
    // nothing changes, for a name that is neither empty nor one IsValidPresetName accepts.
    bool SetCurrentPreset(const QString& name);
    // Removes a preset's file; false when it could not (nothing is shown).
    bool DeletePresetFile(const QString& name);
    // Gives a preset's file the new name in one step, replacing a preset of that name; false,
    // with both files as they were, when it could not.
    bool RenamePresetFile(const QString& from, const QString& to);
    bool PresetFileExists(const QString& name) const;
    void SetAutoSave(bool on);
    // Saves the current preset when automatic saving is on, a preset is current and no preset
    // is being loaded.
    void SaveIfAutomatic();
    // The recording input's state was read again (the sound card's mixer changed): the current
    // preset is saved once, a second after the first of a burst of such changes, if automatic
    // saving still applies then. A preset load schedules nothing.
    void RefreshInputState();
    bool DelayedSavePending() const { return delayedSave_.isActive(); }
    // Shows the current instrument's name in its window again (after a language change).
    void ShowInstrumentName();

    // State, for the widgets and the tests.
    const Preset& Settings() const { return settings_; }
    bool Running() const { return running_; }
    bool AutoSaveOn() const { return autoSave_; }
    const QString& PresetName() const { return presetName_; }
    const QString& PresetFolder() const { return presetFolder_; }
    int DeviceCount() const;
    std::string DeviceName(int deviceId) const;
    ConverterEngine* Engine() { return engine_.get(); }
    MidiCapture& Capture() { return capture_; }
    const MidiOutput& Output() const { return output_; }
    // Reports applied since construction, and reports the window thread could not take.
    std::uint64_t ReportsApplied() const { return reportsApplied_; }
    std::uint64_t ReportsDropped() const { return events_.Dropped(); }
    // While on, how long each application of arrived events took, with the number of reports
    // in it (for the benchmark of the window's cost per report).
    struct Application
    {
        double milliseconds;
        int reports;
    };
    void MeasureApplications(bool on);
    const std::vector<Application>& Applications() const { return applications_; }

    // How often a change asked for the automatic preset save (whether or not it then saved).
    int AutomaticSaves() const { return automaticSaves_; }

signals:
    // After anything that may change a command's enabled or checked state.
    void StateChanged();
    // After the events that arrived together were applied; `reports` of them were reports.
    void EventsApplied(int reports);

private:
    // ConverterSink
    void OnConverterStopped() override;
    void OnNoisePrintCaptured(const double* print11025, const double* print44100) override;
    void OnConverterError(int code) override;
    void OnNote(const NoteEvent& report) override;

    bool OnWindowThread() const { return std::this_thread::get_id() == windowThread_; }
    void ApplyEvents();
    void ApplyReport(const ConverterEvent& event);
    void ShowDisplays(std::uint64_t run);
    void ApplyStopped();
    void ApplyNoisePrints(const CapturedPrints& prints);
    void CreateConverter();
    void CreateRecordingInput();
    void StepInputLevel(int step);

    // Setting changes with what they show and send.
    void ApplyAllSettings();
    void ShowLevers();
    void ShowNoteRange();
    void ChooseInstrument(int program);
    bool Handle(int command);
    void SelectDisplayMode(int mode);
    void SetZoom(int zoom);
    void StepZoom(int direction);
    void ShowZoom();
    void SetHalfNoteMode(int mode);
    void SetSyllableStyle(int style);
    void StartMixer(const QString& commandLine);
    void ToggleMidiOut();
    void ToggleEffect(int command);
    void ToggleNoiseReduction();
    void CaptureNoisePrint();
    void ToggleNoiseRobust();
    void TakeMidiSettings();
    void ShowEffectButtons();
    void ApplyRecordingInput(const Preset& loaded);
    void SaveDelayed();
    std::string PresetErrorPrefix(const QString& name) const;

    PanelView& view_;
    MessagePresenter& messages_;
    DeferredMessages deferred_;
    AppSettings& appSettings_;
    PanelServices services_;
    const std::thread::id windowThread_;

    // The user's settings.
    Preset settings_;
    QString presetName_;
    QString presetFolder_;
    QStringList presets_;
    bool autoSave_ = false;
    bool loading_ = false; // a preset is being loaded: no automatic save
    QTimer delayedSave_;   // the one-second delayed save after recording input changes

    // Run-time state.
    bool running_ = false;
    NoteEvent shownReport_;                    // the newest report applied, without its arrays
    const DisplayFrame* shownFrame_ = nullptr; // the newest arrays taken, valid until the next
                                               // take
    bool shutDown_ = false;
    std::atomic<std::uint64_t> run_{0}; // the run the converter's callbacks belong to
    // The sound input failed while capturing (its device or JACK server gone): the converter
    // made on it cannot start it again, so the next start makes a new one.
    std::atomic<bool> inputFailed_{false};
    std::uint64_t reportsApplied_ = 0;
    int automaticSaves_ = 0;
    bool measuring_ = false;
    std::vector<Application> applications_;

    std::unique_ptr<MixerBackend> ownMixer_;
    std::unique_ptr<RecordingInput> input_;
    std::unique_ptr<MidiDevice> ownDevice_;
    MidiDevice* device_ = nullptr;
    MidiCapture capture_;
    MidiFileExporter exporter_;
    ScoreExporter score_;
    MidiOutput output_;
    ConverterEvents events_;
    std::unique_ptr<ConverterEngine> engine_;
};

} // namespace cantalo
