/*
 * Wires the converter's session, the controls and the preset files together and carries traffic
 * between them. Commands enter through RunCommand and the command table, which calls back into the
 * panel's operations. Reports come back from the session through ShowNewest, which combines them
 * with the preset and the MIDI output's state into one DisplayUpdate for the view. An audio file
 * is either played through the converter or converted in slices on the calling thread, and both
 * ways end with takeFile_ naming the take's source. Start must follow the making of the widgets,
 * and Shutdown runs its work once.
 */
#include "app/MainPanel.h"

#include <QProcess>

#include "app/AudioFileTake.h"
#include "app/DisplayUpdate.h"
#include "audio/LiveInputSource.h"

namespace cantalo {

namespace {

std::function<std::unique_ptr<CaptureSource>()>
SoundInput(std::function<std::unique_ptr<CaptureSource>()> given)
{
    if (given)
        return given;
    return [] { return std::make_unique<LiveInputSource>(); };
}

} // namespace

// The members are built in the order the class declares them: session_, then controls_, then
// presets_. The hooks given to controls_ reach presets_, which does not exist yet at that point,
// so they must not be called before the constructor's body is reached.
MainPanel::MainPanel(PanelView& view, MessagePresenter& messages, AppSettings& programSettings,
                     PanelServices services, QObject* parent)
    : QObject(parent), view_(view), deferred_(messages), programSettings_(programSettings),
      services_(std::move(services)),
      session_(*this, view, deferred_, messages, SoundInput(services_.soundInput),
               services_.midiDevice, programSettings.NoiseRobust(), programSettings.PitchMethod()),
      controls_(view, session_, programSettings, deferred_, services_.mixer, services_.chooseMixer,
                {[this] { presets_.SaveIfAutomatic(); }, [this] { presets_.SaveSoon(); },
                 [this] { emit StateChanged(); }}),
      presets_(view, controls_, session_, programSettings, deferred_)
{
    connect(&session_, &ConverterSession::EventsApplied, this, &MainPanel::EventsApplied);
}

MainPanel::~MainPanel()
{
    // The members still exist here, so the settings can be stored and the converter stopped. After
    // an earlier Shutdown this does nothing.
    Shutdown();
}

void MainPanel::Start()
{
    view_.SetSwitchOn(session_.Running());
    // A stored preset that loads has applied everything itself.
    if (presets_.Start(services_.presetFolder))
        return;
    controls_.RefreshInputState();
    view_.ClearDisplays();
    controls_.ApplyAll();
}

void MainPanel::StoreSettings()
{
    presets_.StoreSettings();
}

void MainPanel::Shutdown()
{
    if (shutDown_)
        return;
    // Set before the work starts, so that a call made in the course of it, or the destructor's
    // later one, returns at once. OpenAudioFile refuses new files from here on too.
    shutDown_ = true;
    presets_.Shutdown();
    StoreSettings();
    session_.Shutdown();
}

// ---- Commands ----------------------------------------------------------------------------

bool MainPanel::RunCommand(int command)
{
    const bool ran = commands::Run(command, *this, window_);
    if (ran)
        emit StateChanged();
    return ran;
}

bool MainPanel::IsCommandEnabled(int command) const
{
    return commands::IsEnabled(command, *this);
}

bool MainPanel::IsCommandChecked(int command) const
{
    return commands::IsChecked(command, *this);
}

void MainPanel::TurnOn()
{
    // A live take comes from no file, so the name of an earlier one must not stay behind.
    takeFile_.clear();
    if (session_.TurnOn(controls_.Current()))
        emit StateChanged();
}

void MainPanel::TurnOff()
{
    // No signal is sent from here: StateChanged goes out in ConverterStopped, the session's call
    // to its owner.
    session_.TurnOff();
}

void MainPanel::TriggerOnset()
{
    if (ConverterEngine* engine = session_.Engine())
        engine->TriggerOnset();
}

void MainPanel::StartMixer(bool record)
{
    // No shell and no wait; a program that is not there is said, with the setting that names it.
    const QString commandLine =
        record ? programSettings_.RecordMixer() : programSettings_.PlaybackMixer();
    // The first word is the program and the others its arguments: "mixer -c 0" starts "mixer" with
    // "-c" and "0". An empty setting gives no words, leaves `started` false and so ends in the
    // same notice as a program that would not start.
    QStringList words = QProcess::splitCommand(commandLine);
    bool started = false;
    if (!words.isEmpty()) {
        const QString program = words.takeFirst();
        started = services_.startProgram ? services_.startProgram(program, words)
                                         : QProcess::startDetached(program, words);
    }
    if (!started) {
        const char* key = record ? AppSettings::kRecordMixerKey : AppSettings::kPlaybackMixerKey;
        deferred_.ShowText(
            FormatText(strings::kMixerNotStarted, {commandLine.trimmed().toStdString(), key,
                                                   programSettings_.FileName().toStdString()}),
            kMessageNotice);
    }
}

// ---- Audio files ---------------------------------------------------------------------------

bool MainPanel::OpenAudioFile(const std::string& path, FileProgress* progress)
{
    if (shutDown_)
        return false;
    // The file is read first: one that cannot be converted changes nothing, and the converter
    // keeps running.
    AudioFileTake take(session_);
    if (!take.Open(path)) {
        deferred_.ShowText(take.LastError(), kMessageError);
        return false;
    }
    if (session_.Running()) {
        session_.TurnOff();
        deferred_.ShowText(FormatText(strings::kLiveInputStopped, {path}), kMessageNotice);
    }
    const Preset& preset = controls_.Current();
    // The file counts as recently opened from here, even when its conversion fails to begin or is
    // cancelled below.
    programSettings_.AddRecentFile(QString::fromStdString(path));
    programSettings_.Sync();
    if (programSettings_.PlayFilesInRealTime()) {
        // The converter is given the path, not the take opened above; that take has served to show
        // that the file can be read before the live input was stopped.
        const bool on = session_.TurnOnWithFile(preset, path);
        takeFile_ = on ? path : std::string();
        emit StateChanged();
        return on;
    }

    const bool opened = take.Begin(preset);
    // Emptied until the conversion is complete, so that a failed or cancelled one leaves no file
    // name behind. The name is set after Finish.
    takeFile_.clear();
    if (!opened) {
        deferred_.ShowText(take.LastError(), kMessageError);
        emit StateChanged();
        return false;
    }
    // Between two slices the window shows the progress and the newest block, and may cancel.
    constexpr int kSlice = 256; // about 25 ms of work: the window stays responsive
    bool more = true;
    while (more) {
        // False after the last slice. Its newest report is still shown, but the progress is not
        // asked again inside the loop, so a finished conversion can no longer be cancelled.
        more = take.Step(kSlice);
        if (const NoteEvent* newest = take.Newest())
            ShowNewest(*newest, newest);
        if (more && progress != nullptr && !progress->Update(take.Fraction())) {
            take.Cancel();
            view_.ClearDisplays();
            emit StateChanged();
            return false;
        }
    }
    take.Finish();
    // The answer is ignored, as there is nothing left to cancel.
    if (progress != nullptr)
        progress->Update(1.0);
    takeFile_ = path;
    emit StateChanged();
    return true;
}

void MainPanel::TogglePlayFilesInRealTime()
{
    // Read when a file is opened, so a change takes effect with the next file and leaves a current
    // take alone.
    programSettings_.SetPlayFilesInRealTime(!programSettings_.PlayFilesInRealTime());
    programSettings_.Sync();
}

bool MainPanel::PlayFilesInRealTime() const
{
    return programSettings_.PlayFilesInRealTime();
}

void MainPanel::SetPitchMethod(int method)
{
    // A setting of the program, not of the preset, as the noise-robust mode.
    programSettings_.SetPitchMethod(method);
    programSettings_.Sync();
    session_.SetPitchMethod(method);
}

// ---- What the converter's session hands on ---------------------------------------------

void MainPanel::ShowNewest(const NoteEvent& report, const NoteEvent* arrays)
{
    const Preset& preset = controls_.Current();
    const MidiOutput& output = session_.Output();
    DisplayUpdate update;
    // May be a different report from `report`, or null; the numbers below come from `report` and
    // the MIDI output.
    update.arrays = arrays;
    update.displayMode = preset.displayMode;
    update.zoomSetting = preset.zoomSetting;
    update.note = output.Note();
    update.frequency = report.frequency;
    update.level = report.level;
    update.bendMsb = output.BendMsb();
    update.volume = output.Volume();
    update.brightness = output.Brightness();
    // Must come after bendMsb, volume and brightness are set, as the lamps are worked out from
    // them.
    update.SetLamps(preset.pitchBendEffect, preset.volumeEffect, preset.brightnessEffect,
                    output.BendLsb(), output.Onset());
    // In automatic zoom the view's answer is kept as the scale from which StepZoom sets out. With
    // a fixed zoom it is dropped.
    const int zoom = view_.ShowReport(update);
    if (preset.zoomSetting == 0)
        controls_.SetAutoZoomScale(zoom);
}

void MainPanel::ConverterStopped()
{
    controls_.ConverterStopped();
    emit StateChanged();
}

void MainPanel::NoisePrintsCaptured(const CapturedPrints& prints)
{
    controls_.ApplyNoisePrints(prints);
}

} // namespace cantalo
