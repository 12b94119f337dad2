#pragma once
// The main panel's logic, in three parts that it wires together: the converter's session (the
// engine, the MIDI output playing and recording its reports, export), the controls (the single
// owner of the current Preset, shown on the PanelView and sent to the converter and the output),
// and the preset files with their automatic saving. Commands from buttons, menus and keys run
// through the one command table (app/CommandTable.h). The widgets show what it tells its
// PanelView and call its operations; everything here runs on the window thread, and the
// converter's thread never waits for it (see ConverterSession).
//
// "Settings" here are the program's settings (AppSettings, kept across starts); the values a
// preset holds are the Preset, which the controls own.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/ConverterSession.h"
#include "app/DeferredMessages.h"
#include "app/PanelControls.h"
#include "app/PanelView.h"
#include "app/PresetSession.h"
#include "audio/MixerBackend.h"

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
    // Starts a program without a shell and without waiting, true when it started; by default
    // QProcess::startDetached.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    // The sound cards' mixers; by default the machine's (ALSA), owned by the panel. One given
    // here must outlive the panel.
    MixerBackend* mixer = nullptr;
    // Asks which of several cards that record to use (the answer is remembered); by default
    // the first.
    std::function<int(const std::vector<MixerBackend::Card>& cards)> chooseMixer;
};

// How an audio file converted as fast as it goes shows its progress (0..1); false cancels.
class FileProgress
{
public:
    virtual bool Update(double fraction) = 0;

protected:
    ~FileProgress() = default;
};

class MainPanel : public QObject, private ConverterSession::Owner
{
    Q_OBJECT

public:
    // The panel's defaults, the converter and the MIDI side; nothing shown yet.
    MainPanel(PanelView& view, MessagePresenter& messages, AppSettings& programSettings,
              PanelServices services = {}, QObject* parent = nullptr);
    // Stores the program settings and stops the converter, as closing the window does.
    ~MainPanel() override;

    // The start-up after the widgets exist: the preset folder, the program settings, the stored
    // preset (or the defaults) applied.
    void Start();
    // Writes the current preset's name and the automatic saving into the program settings.
    void StoreSettings();
    // Closing: a delayed preset save still pending is made, the settings stored and the
    // converter stopped; later calls do nothing.
    void Shutdown();

    // Commands (app/Commands.h), as the command table runs them. The window that runs the
    // window's own commands (export, the dialogs, help); without one they do nothing.
    void SetWindow(WindowCommands* window) { window_ = window; }
    // Runs a command; false when the number is no command.
    bool RunCommand(int command);
    bool IsCommandEnabled(int command) const;
    bool IsCommandChecked(int command) const;

    void TurnOn();
    void TurnOff();
    void TriggerOnset();
    // Input > Volume Control (false) or Record Control (true): the mixer program the program
    // settings name, started without a shell and without waiting.
    void StartMixer(bool record);

    // File > Open Audio File (or a file dropped on the panel): the file becomes the take, with
    // the panel's settings, converted as fast as it goes (progress shown when given; cancelled,
    // no take is left) or played in real time on the converter, as the program setting says. A
    // converter that is on is turned off first, with a notice. False when the file cannot be
    // read (the message has been shown) or the conversion was cancelled.
    bool OpenAudioFile(const std::string& path, FileProgress* progress = nullptr);
    // The audio file the current take came from; empty for a live take or none.
    const std::string& TakeFile() const { return takeFile_; }
    // Options > Play Audio Files in Real Time, and Options > Pitch Method: program settings.
    // The audio files opened last, for the File menu, the latest first.
    QStringList RecentFiles() const { return programSettings_.RecentFiles(); }
    void TogglePlayFilesInRealTime();
    bool PlayFilesInRealTime() const;
    void SetPitchMethod(int method);

    ConverterSession& Session() { return session_; }
    const ConverterSession& Session() const { return session_; }
    PanelControls& Controls() { return controls_; }
    const PanelControls& Controls() const { return controls_; }
    PresetSession& PresetFiles() { return presets_; }
    const PresetSession& PresetFiles() const { return presets_; }

signals:
    // After anything that may change a command's enabled or checked state.
    void StateChanged();
    // After the events that arrived together were applied; `reports` of them were reports.
    void EventsApplied(int reports);

private:
    // ConverterSession::Owner
    void ShowNewest(const NoteEvent& report, const NoteEvent* arrays) override;
    void ConverterStopped() override;
    void NoisePrintsCaptured(const CapturedPrints& prints) override;

    PanelView& view_;
    DeferredMessages deferred_;
    AppSettings& programSettings_;
    PanelServices services_;
    WindowCommands* window_ = nullptr;
    bool shutDown_ = false;
    std::string takeFile_;

    ConverterSession session_;
    PanelControls controls_;
    PresetSession presets_;
};

} // namespace cantalo
