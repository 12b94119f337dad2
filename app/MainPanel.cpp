#include "app/MainPanel.h"

#include <QProcess>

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

MainPanel::MainPanel(PanelView& view, MessagePresenter& messages, AppSettings& programSettings,
                     PanelServices services, QObject* parent)
    : QObject(parent), view_(view), deferred_(messages), programSettings_(programSettings),
      services_(std::move(services)),
      session_(*this, view, deferred_, messages, SoundInput(services_.soundInput),
               services_.midiDevice, programSettings.NoiseRobust()),
      controls_(view, session_, programSettings, deferred_, services_.mixer, services_.chooseMixer,
                {[this] { presets_.SaveIfAutomatic(); }, [this] { presets_.SaveSoon(); },
                 [this] { emit StateChanged(); }}),
      presets_(view, controls_, session_, programSettings, deferred_)
{
    connect(&session_, &ConverterSession::EventsApplied, this, &MainPanel::EventsApplied);
}

MainPanel::~MainPanel()
{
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
    if (session_.TurnOn(controls_.Current()))
        emit StateChanged();
}

void MainPanel::TurnOff()
{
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
    QStringList words = QProcess::splitCommand(commandLine);
    bool started = false;
    if (!words.isEmpty()) {
        const QString program = words.takeFirst();
        started = services_.startProgram ? services_.startProgram(program, words)
                                         : QProcess::startDetached(program, words);
    }
    if (!started) {
        const char* key = record ? AppSettings::kRecordMixerKey : AppSettings::kPlaybackMixerKey;
        deferred_.ShowText(FormatText(strings::kMixerNotStarted,
                                      {commandLine.trimmed().toStdString(), key,
                                       programSettings_.FileName().toStdString()}),
                           kMessageNotice);
    }
}

// ---- What the converter's session hands on ---------------------------------------------

void MainPanel::ShowNewest(const NoteEvent& report, const NoteEvent* arrays)
{
    const Preset& preset = controls_.Current();
    const MidiOutput& output = session_.Output();
    DisplayUpdate update;
    update.arrays = arrays;
    update.displayMode = preset.displayMode;
    update.zoomSetting = preset.zoomSetting;
    update.note = output.Note();
    update.frequency = report.frequency;
    update.level = report.level;
    update.bendMsb = output.BendMsb();
    update.volume = output.Volume();
    update.brightness = output.Brightness();
    update.SetLamps(preset.pitchBendEffect, preset.volumeEffect, preset.brightnessEffect,
                    output.BendLsb(), output.Onset());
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
