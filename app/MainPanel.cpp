#include "app/MainPanel.h"

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>

#include "app/Commands.h"
#include "app/GeneralMidi.h"
#include "app/PresetFolder.h"
#include "app/PresetSettings.h"
#include "audio/AlsaMixerBackend.h"
#include "audio/LiveInputSource.h"
#include "base/ConverterErrors.h"
#include "midi/SystemMidiDevice.h"

namespace cantalo {

namespace {

constexpr int kOnsetSensitivityMax = 26;
constexpr int kInputLevelMax = 63;
constexpr int kLevelPerPosition = 4; // the card's level 0 .. 255 by lever positions 0 .. 63
// A burst of changes to the recording input is saved once, this long after the first.
constexpr int kDelayedSaveMs = 1000;
constexpr int kDisplayModes = 3;
constexpr int kLampOff = 0;
constexpr int kLampCapturing = 1;
constexpr int kLampCaptured = 2;
constexpr int kZoomValues[] = {1, 2, 4, 8, 16, 32, 64};
constexpr int kHalfNoteAutomatic = 0;
constexpr int kHalfNoteSharp = 1;
constexpr int kHalfNoteFlat = 2;
// The syllable style of each style command, in command order: Note Key, Deutsch Key, Solfeggio,
// Solfege, Japanese Do-Re-Mi, Japanese Ha-Ni-Ho, Korean Do-Re-Mi, Korean Da-La-Ma.
constexpr int kSyllableStyles[] = {0, 7, 1, 2, 3, 4, 5, 6};

// The zoom each display mode remembers.
int& RememberedZoom(Preset& p, int mode)
{
    switch (mode) {
    case 1:
        return p.waveformZoom;
    case 2:
        return p.spectrumZoom;
    default:
        return p.envelopeZoom;
    }
}

} // namespace

MainPanel::MainPanel(PanelView& view, MessagePresenter& messages, AppSettings& settings,
                     PanelServices services, QObject* parent)
    : QObject(parent), view_(view), messages_(messages), deferred_(messages),
      appSettings_(settings), services_(std::move(services)),
      windowThread_(std::this_thread::get_id()),
      ownDevice_(services_.midiDevice ? nullptr : std::make_unique<SystemMidiDevice>()),
      device_(services_.midiDevice ? services_.midiDevice : ownDevice_.get()), capture_(&deferred_),
      exporter_(capture_, &messages_), score_(&messages_), output_(device_, &capture_, &deferred_)
{
    if (!services_.soundInput)
        services_.soundInput = [] { return std::make_unique<LiveInputSource>(); };
    connect(&events_, &ConverterEvents::Arrived, this, &MainPanel::ApplyEvents);
    delayedSave_.setSingleShot(true);
    delayedSave_.setInterval(kDelayedSaveMs);
    connect(&delayedSave_, &QTimer::timeout, this, &MainPanel::SaveDelayed);

    // The defaults are the Preset's own; the recording input and the converter are made at
    // once.
    CreateRecordingInput();
    CreateConverter();
}

void MainPanel::CreateRecordingInput()
{
    if (services_.mixer == nullptr) {
        ownMixer_ = std::make_unique<AlsaMixerBackend>();
        services_.mixer = ownMixer_.get();
    }
    // The card chosen before, while it is there; else the user's choice, remembered.
    const auto choose = [this](const std::vector<MixerBackend::Card>& cards) {
        const std::string remembered = appSettings_.MixerCard().toStdString();
        for (std::size_t i = 0; i < cards.size(); ++i)
            if (cards[i].id == remembered)
                return static_cast<int>(i);
        const int chosen = services_.chooseMixer ? services_.chooseMixer(cards) : 0;
        if (chosen >= 0 && chosen < static_cast<int>(cards.size()))
            appSettings_.SetMixerCard(
                QString::fromStdString(cards[static_cast<std::size_t>(chosen)].id));
        return chosen;
    };
    input_ = std::make_unique<RecordingInput>(*services_.mixer, &deferred_, choose,
                                              [this] { RefreshInputState(); });
}

MainPanel::~MainPanel()
{
    Shutdown();
    engine_.reset();
}

void MainPanel::CreateConverter()
{
    engine_ = CreateConverterEngine(this, services_.soundInput());
    if (engine_)
        engine_->SetNoiseRobust(appSettings_.NoiseRobust());
}

int MainPanel::DeviceCount() const
{
    return device_ != nullptr ? device_->DeviceCount() : 0;
}

std::string MainPanel::DeviceName(int deviceId) const
{
    return device_ != nullptr ? device_->DeviceName(deviceId) : std::string();
}

void MainPanel::ApplyPreference(int deviceId, int channel, int volumeChangeMode)
{
    output_.ApplyPreference(deviceId, channel, volumeChangeMode);
    TakeMidiSettings();
    SaveIfAutomatic();
}

void MainPanel::Start()
{
    presetFolder_ = services_.presetFolder.isEmpty() ? PreparePresetFolder(QDir::currentPath())
                                                     : services_.presetFolder;
    ListPresets();
    autoSave_ = appSettings_.AutoSave();
    presetName_ = appSettings_.Preset();
    view_.SetPresetName(presetName_);
    view_.SetSwitchOn(running_);
    if (!presetName_.isEmpty()) {
        // A successful load has applied everything itself.
        if (LoadPreset(presetName_))
            return;
        // The defaults stay; the file that did not load is no longer current, so that no
        // automatic save replaces the user's preset with them.
        SetCurrentPreset({});
    }
    RefreshInputState();
    view_.ClearDisplays();
    ApplyAllSettings();
}

void MainPanel::StoreSettings()
{
    appSettings_.SetPreset(presetName_);
    appSettings_.SetAutoSave(autoSave_);
    appSettings_.Sync();
}

void MainPanel::Shutdown()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    // A change of the recording input in the last second is not lost.
    if (delayedSave_.isActive())
        SaveDelayed();
    StoreSettings();
    if (engine_)
        engine_->StopConverting();
}

// ---- Converter sink ------------------------------------------------------------------------

void MainPanel::OnNote(const NoteEvent& report)
{
    const std::uint64_t run = run_.load(std::memory_order_acquire);
    ConverterEvent event;
    event.kind = ConverterEvent::Kind::kReport;
    event.run = run;
    event.report = report;
    event.columns = ScopeColumns::FromWaveform(report.waveform, report.waveformCount);
    // The samples live only until the analyzer moves on: their energies go with the report.
    event.record = score::KeepRecord(report);
    events_.Push(event);
    events_.PublishDisplay(report, run);
    events_.Wake();
}

void MainPanel::OnConverterStopped()
{
    if (OnWindowThread()) {
        ApplyStopped();
        return;
    }
    ConverterEvent event;
    event.kind = ConverterEvent::Kind::kStopped;
    event.run = run_.load(std::memory_order_acquire);
    events_.Push(event);
    events_.Wake();
}

void MainPanel::OnNoisePrintCaptured(const double* print11025, const double* print44100)
{
    if (OnWindowThread()) {
        CapturedPrints prints;
        prints.Take(print11025, print44100);
        ApplyNoisePrints(prints);
        return;
    }
    events_.PublishPrints(print11025, print44100);
    ConverterEvent event;
    event.kind = ConverterEvent::Kind::kNoisePrints;
    event.run = run_.load(std::memory_order_acquire);
    events_.Push(event);
    events_.Wake();
}

void MainPanel::OnConverterError(int code)
{
    if (code == errors::kCaptureRead)
        inputFailed_.store(true, std::memory_order_release);
    if (OnWindowThread()) {
        ShowConverterError(deferred_, code);
        return;
    }
    ConverterEvent event;
    event.kind = ConverterEvent::Kind::kError;
    event.run = run_.load(std::memory_order_acquire);
    event.code = code;
    events_.Push(event);
    events_.Wake();
}

void MainPanel::MeasureApplications(bool on)
{
    measuring_ = on;
    applications_.clear();
    if (on)
        applications_.reserve(100000);
}

void MainPanel::ApplyEvents()
{
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t run = run_.load(std::memory_order_acquire);
    int reports = 0;
    ConverterEvent event;
    while (events_.Pop(event)) {
        // Nothing of an earlier run reaches this one.
        if (event.run != run)
            continue;
        switch (event.kind) {
        case ConverterEvent::Kind::kReport:
            ApplyReport(event);
            ++reports;
            break;
        case ConverterEvent::Kind::kStopped:
            ApplyStopped();
            break;
        case ConverterEvent::Kind::kError:
            ShowConverterError(deferred_, event.code);
            break;
        case ConverterEvent::Kind::kNoisePrints:
            ApplyNoisePrints(events_.TakePrints());
            break;
        }
    }
    // The displays skip to the newest report.
    if (reports > 0 && running_)
        ShowDisplays(run);
    if (measuring_ && reports > 0 && applications_.size() < applications_.capacity())
        applications_.push_back(
            {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                 .count(),
             reports});
    emit EventsApplied(reports);
}

void MainPanel::ApplyReport(const ConverterEvent& event)
{
    if (!running_)
        return;
    output_.ApplyEvent(event.report);
    score_.Record(event.record);
    shownReport_ = event.report;
    view_.AddScopeColumns(event.columns);
    ++reportsApplied_;
}

void MainPanel::ShowDisplays(std::uint64_t run)
{
    // The arrays come a moment after their report's event: when they are not here yet, the
    // scope draws the last ones of this run.
    if (const DisplayFrame* frame = events_.TakeDisplay())
        shownFrame_ = frame;
    DisplayUpdate update;
    if (shownFrame_ != nullptr && shownFrame_->run == run)
        update.arrays = &shownFrame_->report;
    update.displayMode = settings_.displayMode;
    update.zoomSetting = settings_.zoomSetting;
    update.note = output_.Note();
    update.frequency = shownReport_.frequency;
    update.level = shownReport_.level;
    update.bendMsb = output_.BendMsb();
    update.volume = output_.Volume();
    update.brightness = output_.Brightness();
    update.SetLamps(settings_.pitchBendEffect != 0, settings_.volumeEffect != 0,
                    settings_.brightnessEffect != 0, output_.BendLsb(), output_.Onset());
    const int zoom = view_.ShowReport(update);
    if (settings_.zoomSetting == 0)
        SetAutoZoomScale(zoom);
}

void MainPanel::ApplyStopped()
{
    // Repeatable: the notice comes once from the stop and once from the ending capture thread.
    if (settings_.midiOutEnabled)
        output_.Silence();
    settings_.autoZoomScale = 0;
    running_ = false;
    view_.SetSwitchOn(false);
    view_.ClearDisplays();
    emit StateChanged();
}

void MainPanel::ApplyNoisePrints(const CapturedPrints& prints)
{
    if (prints.has11025 && prints.has44100) {
        settings_.noisePrint0 = prints.print11025;
        settings_.noisePrint1 = prints.print44100;
        settings_.noisePrintCaptured = 1;
        view_.SetNoisePrintLamp(kLampCaptured);
    } else {
        view_.SetNoisePrintLamp(kLampOff);
    }
    SaveIfAutomatic();
}

// ---- On and off --------------------------------------------------------------------------

void MainPanel::TurnOn()
{
    if (running_ || shutDown_)
        return;
    running_ = true;
    view_.SetSwitchOn(true);
    if (engine_ && inputFailed_.exchange(false, std::memory_order_acq_rel))
        engine_.reset(); // its capture thread has ended with the failure
    if (!engine_)
        CreateConverter();
    // Nothing of the last run may be taken for this one: its capture thread has ended before
    // the run's number changes.
    if (!engine_ || !engine_->WaitForCaptureThread()) {
        running_ = false;
        view_.SetSwitchOn(false);
        if (engine_)
            ShowConverterError(deferred_, errors::kCaptureStart);
        return;
    }
    run_.fetch_add(1, std::memory_order_acq_rel);
    if (engine_->StartConverting(presets::ToConverterSettings(settings_)) != 0) {
        running_ = false;
        view_.SetSwitchOn(false);
        return;
    }
    capture_.Start();
    score_.Clear();
    exporter_.BuildPrefix(settings_.program);
    if (settings_.midiOutEnabled)
        output_.OpenDevice();
    emit StateChanged();
}

void MainPanel::TurnOff()
{
    if (running_ && engine_)
        engine_->StopConverting();
}

// ---- Commands ----------------------------------------------------------------------------

bool MainPanel::RunCommand(int command)
{
    const bool handled = Handle(command);
    if (handled)
        emit StateChanged();
    return handled;
}

bool MainPanel::Handle(int command)
{
    using namespace commands;
    if (command >= kZoom1 && command <= kZoom64) {
        SetZoom(kZoomValues[command - kZoom1]);
        return true;
    }
    if (command >= kFirstInstrument && command < kFirstInstrument + gm::kPrograms) {
        ChooseInstrument(command - kFirstInstrument);
        return true;
    }
    if (command >= kFirstPreset && command <= kLastPreset) {
        const qsizetype index = command - kFirstPreset;
        if (index < presets_.size())
            LoadPreset(presets_[index]);
        return true;
    }
    if (command >= kFirstSyllableStyle && command <= kLastSyllableStyle) {
        SetSyllableStyle(kSyllableStyles[command - kFirstSyllableStyle]);
        return true;
    }
    switch (command) {
    case kTurnOn:
        TurnOn();
        return true;
    case kTurnOff:
        TurnOff();
        return true;
    case kMidiOut:
        ToggleMidiOut();
        return true;
    case kEnvelopeDisplay:
    case kWaveformDisplay:
    case kSpectrumDisplay:
        SelectDisplayMode(command - kEnvelopeDisplay);
        return true;
    case kRotateDisplay:
        SelectDisplayMode((settings_.displayMode + 1) % kDisplayModes);
        return true;
    case kAutoZoom:
        SetZoom(0);
        return true;
    case kZoomIn:
        StepZoom(+1);
        return true;
    case kZoomOut:
        StepZoom(-1);
        return true;
    case kSharpAlways:
        SetHalfNoteMode(kHalfNoteSharp);
        return true;
    case kFlatAlways:
        SetHalfNoteMode(kHalfNoteFlat);
        return true;
    case kAutoHalfNote:
        SetHalfNoteMode(kHalfNoteAutomatic);
        return true;
    case kVolumeControl:
        StartMixer(appSettings_.PlaybackMixer());
        return true;
    case kRecordControl:
        StartMixer(appSettings_.RecordMixer());
        return true;
    case kPitchBendEffect:
    case kVolumeEffect:
    case kBrightnessEffect:
        ToggleEffect(command);
        return true;
    case kManualOnset:
        if (engine_)
            engine_->TriggerOnset();
        return true;
    case kOctaveUp:
        StepOctave(+1);
        return true;
    case kOctaveDown:
        StepOctave(-1);
        return true;
    case kNoiseReduction:
        ToggleNoiseReduction();
        return true;
    case kCaptureNoisePrint:
        CaptureNoisePrint();
        return true;
    case kMicrophone:
        input_->SelectMicrophone();
        RefreshInputState();
        return true;
    case kLineIn:
        input_->SelectLineIn();
        RefreshInputState();
        return true;
    case kMicBoost:
        settings_.micBoost = settings_.micBoost != 0 ? 0 : 1;
        input_->SetBoost(settings_.micBoost != 0);
        RefreshInputState();
        return true;
    case kLevelUp:
        StepInputLevel(+1);
        return true;
    case kLevelDown:
        StepInputLevel(-1);
        return true;
    case kNoiseRobustMode:
        ToggleNoiseRobust();
        return true;
    default:
        return false;
    }
}

bool MainPanel::IsCommandEnabled(int command) const
{
    switch (command) {
    case commands::kExport:
        return CanExport();
    case commands::kTurnOn:
        return !running_;
    case commands::kTurnOff:
        return running_;
    case commands::kMicrophone:
        return input_->MicrophoneFound();
    case commands::kLineIn:
        return input_->LineFound();
    default:
        return true;
    }
}

bool MainPanel::IsCommandChecked(int command) const
{
    using namespace commands;
    const Preset& p = settings_;
    if (command >= kFirstInstrument && command < kFirstInstrument + gm::kPrograms)
        return p.program == command - kFirstInstrument;
    if (command >= kFirstPreset && command <= kLastPreset) {
        const qsizetype index = command - kFirstPreset;
        return index < presets_.size() && presets_[index] == presetName_;
    }
    if (command >= kFirstSyllableStyle && command <= kLastSyllableStyle)
        return p.syllableStyle == kSyllableStyles[command - kFirstSyllableStyle];
    switch (command) {
    case kEnvelopeDisplay:
    case kWaveformDisplay:
    case kSpectrumDisplay:
        return p.displayMode == command - kEnvelopeDisplay;
    case kAutoZoom:
        return p.zoomSetting == 0;
    case kSharpAlways:
        return p.halfNoteMode == kHalfNoteSharp;
    case kFlatAlways:
        return p.halfNoteMode == kHalfNoteFlat;
    case kAutoHalfNote:
        return p.halfNoteMode == kHalfNoteAutomatic;
    case kMicBoost:
        return p.micBoost != 0;
    case kMicrophone:
        return p.micSelected != 0;
    case kLineIn:
        return p.lineInSelected != 0;
    case kNoiseReduction:
        return p.noiseReduction != 0;
    case kNoiseRobustMode:
        return appSettings_.NoiseRobust();
    case kMidiOut:
        return p.midiOutEnabled != 0;
    case kPitchBendEffect:
        return p.pitchBendEffect != 0;
    case kVolumeEffect:
        return p.volumeEffect != 0;
    case kBrightnessEffect:
        return p.brightnessEffect != 0;
    default:
        return false;
    }
}

void MainPanel::ToggleMidiOut()
{
    output_.SetMidiOutEnabled(!settings_.midiOutEnabled, running_);
    TakeMidiSettings();
    view_.SetButtonLit(commands::kMidiOut, settings_.midiOutEnabled != 0);
    SaveIfAutomatic();
}

void MainPanel::ToggleEffect(int command)
{
    switch (command) {
    case commands::kPitchBendEffect:
        output_.SetPitchBendEffect(settings_.pitchBendEffect == 0);
        break;
    case commands::kVolumeEffect:
        output_.SetVolumeEffect(settings_.volumeEffect == 0);
        break;
    default:
        output_.SetBrightnessEffect(settings_.brightnessEffect == 0);
        break;
    }
    TakeMidiSettings();
    ShowEffectButtons();
    SaveIfAutomatic();
}

void MainPanel::ShowEffectButtons()
{
    view_.SetButtonLit(commands::kMidiOut, settings_.midiOutEnabled != 0);
    view_.SetButtonLit(commands::kPitchBendEffect, settings_.pitchBendEffect != 0);
    view_.SetButtonLit(commands::kVolumeEffect, settings_.volumeEffect != 0);
    view_.SetButtonLit(commands::kBrightnessEffect, settings_.brightnessEffect != 0);
}

void MainPanel::TakeMidiSettings()
{
    const MidiOutput::Settings& m = output_.GetSettings();
    settings_.midiOutEnabled = m.midiOutEnabled ? 1 : 0;
    settings_.pitchBendEffect = m.pitchBendEffect ? 1 : 0;
    settings_.volumeEffect = m.volumeEffect ? 1 : 0;
    settings_.brightnessEffect = m.brightnessEffect ? 1 : 0;
    settings_.program = m.program;
    settings_.octave = m.octave;
    settings_.channel = m.channel;
    settings_.deviceId = m.deviceId;
    settings_.volumeChangeMode = m.volumeChangeMode;
}

void MainPanel::StepOctave(int step)
{
    output_.StepOctave(step);
    TakeMidiSettings();
    view_.SetOctave(settings_.octave);
    SaveIfAutomatic();
}

void MainPanel::SetOctave(int octave)
{
    output_.SetOctave(octave);
    TakeMidiSettings();
    view_.SetOctave(settings_.octave);
    SaveIfAutomatic();
}

void MainPanel::ApplyOnsetSensitivity()
{
    settings_.onsetSensitivity = std::clamp(settings_.onsetSensitivity, 0, kOnsetSensitivityMax);
    if (engine_)
        engine_->SetOnsetControl(settings_.onsetSensitivity);
    view_.SetOnsetKnob(settings_.onsetSensitivity);
    SaveIfAutomatic();
}

void MainPanel::ChooseInstrument(int program)
{
    output_.SetProgram(program);
    TakeMidiSettings();
    if (engine_)
        engine_->SetInstrument(presets::kPanelMethod, presets::kPanelMethodParam);
    ShowInstrumentName();
    SaveIfAutomatic();
}

void MainPanel::ShowInstrumentName()
{
    view_.SetInstrumentName(QString::fromStdString(gm::ProgramDisplayText(settings_.program)));
}

void MainPanel::MoveOnsetSensitivity(int delta)
{
    settings_.onsetSensitivity += delta;
    ApplyOnsetSensitivity();
}

void MainPanel::SetMaxLevelPosition(int position)
{
    settings_.maxLevelPosition = std::clamp(position, presets::kTopLevelPosition,
                                            settings_.onsetLevelPosition - presets::kLevelLeverGap);
    ShowLevers();
}

void MainPanel::SetOnsetLevelPosition(int position)
{
    settings_.onsetLevelPosition =
        std::clamp(position, settings_.maxLevelPosition + presets::kLevelLeverGap,
                   settings_.minLevelPosition - presets::kLevelLeverGap);
    ShowLevers();
}

void MainPanel::SetMinLevelPosition(int position)
{
    settings_.minLevelPosition =
        std::clamp(position, settings_.onsetLevelPosition + presets::kLevelLeverGap,
                   presets::kBottomLevelPosition);
    ShowLevers();
}

void MainPanel::ShowLevers()
{
    view_.SetVolumeLevers(settings_.maxLevelPosition, settings_.onsetLevelPosition,
                          settings_.minLevelPosition);
}

void MainPanel::MoveLowNote(int delta)
{
    const int low = std::max(settings_.lowNotePosition + delta, 0);
    if (low + presets::kNoteLeverGap <= settings_.highNotePosition)
        settings_.lowNotePosition = low;
    ShowNoteRange();
}

void MainPanel::MoveHighNote(int delta)
{
    const int high = std::min(settings_.highNotePosition + delta, presets::kHighestNotePosition);
    if (high >= settings_.lowNotePosition + presets::kNoteLeverGap)
        settings_.highNotePosition = high;
    ShowNoteRange();
}

void MainPanel::ShowNoteRange()
{
    view_.SetNoteRange(settings_.lowNotePosition, settings_.highNotePosition);
}

void MainPanel::SetInputLevel(int position)
{
    position = std::clamp(position, 0, kInputLevelMax);
    const int before = input_->ReadLevel() / kLevelPerPosition;
    input_->SetLevel(kLevelPerPosition * position);
    // A card of few steps may round a new position back onto the level it had: then it moves
    // one step of its own, so that the lever never sticks.
    if (position != before && input_->ReadLevel() / kLevelPerPosition == before)
        input_->StepLevel(position > before ? 1 : -1);
    RefreshInputState();
}

void MainPanel::StepInputLevel(int step)
{
    // Without a card's level to change, the position stays what the preset says.
    if (!input_->RecordingFound())
        return;
    const int position = settings_.inputLevelPosition + step;
    if (position >= 0 && position <= kInputLevelMax)
        SetInputLevel(position);
}

void MainPanel::ApplyNoteRange()
{
    ShowNoteRange();
    if (engine_)
        engine_->SetNoteRange(presets::LeverNote(settings_.lowNotePosition),
                              presets::LeverNote(settings_.highNotePosition));
    SaveIfAutomatic();
}

void MainPanel::ApplyLevels()
{
    ShowLevers();
    if (engine_)
        engine_->SetLevels(presets::LeverLevel(settings_.minLevelPosition),
                           presets::LeverLevel(settings_.onsetLevelPosition),
                           presets::LeverLevel(settings_.maxLevelPosition));
    SaveIfAutomatic();
}

void MainPanel::SelectDisplayMode(int mode)
{
    settings_.displayMode = mode;
    settings_.zoomSetting = RememberedZoom(settings_, mode);
    for (int m = 0; m < kDisplayModes; ++m)
        view_.SetButtonLit(commands::kEnvelopeDisplay + m, m == mode);
    ShowZoom();
    SaveIfAutomatic();
}

void MainPanel::SetZoom(int zoom)
{
    if (settings_.zoomSetting == zoom)
        return;
    settings_.zoomSetting = zoom;
    RememberedZoom(settings_, settings_.displayMode) = zoom;
    ShowZoom();
    SaveIfAutomatic();
}

void MainPanel::SetAutoZoomScale(int scale)
{
    if (std::find(std::begin(kZoomValues), std::end(kZoomValues), scale) != std::end(kZoomValues))
        settings_.autoZoomScale = scale;
}

void MainPanel::ShowZoom()
{
    view_.SetZoomKnob(settings_.zoomSetting);
    view_.SetButtonLit(commands::kAutoZoom, settings_.zoomSetting == 0);
    for (int i = 0; i < static_cast<int>(std::size(kZoomValues)); ++i)
        view_.SetButtonLit(commands::kZoom1 + i, settings_.zoomSetting == kZoomValues[i]);
}

void MainPanel::StepZoom(int direction)
{
    // In automatic zoom the scale the scope chose last is the starting point, while it runs.
    int zoom = settings_.zoomSetting;
    if (zoom == 0) {
        if (!running_ || settings_.autoZoomScale == 0)
            return;
        zoom = settings_.autoZoomScale;
    }
    const auto* at = std::find(std::begin(kZoomValues), std::end(kZoomValues), zoom);
    if (at != std::end(kZoomValues)) {
        const auto next = at + direction;
        if (next >= std::begin(kZoomValues) && next < std::end(kZoomValues))
            zoom = *next;
    }
    // Also when the step stays where it was (x64 in, x1 out): automatic zoom has ended.
    settings_.zoomSetting = zoom;
    RememberedZoom(settings_, settings_.displayMode) = zoom;
    ShowZoom();
    SaveIfAutomatic();
}

void MainPanel::SetHalfNoteMode(int mode)
{
    settings_.halfNoteMode = mode;
    view_.SetHalfNoteMode(mode);
    SaveIfAutomatic();
}

void MainPanel::SetSyllableStyle(int style)
{
    settings_.syllableStyle = style;
    view_.SetSyllableStyle(style);
    SaveIfAutomatic();
}

void MainPanel::StartMixer(const QString& commandLine)
{
    // No shell and no wait; a program that is not there is ignored.
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return;
    const QString program = words.takeFirst();
    if (services_.startProgram)
        services_.startProgram(program, words);
    else
        QProcess::startDetached(program, words);
}

void MainPanel::ToggleNoiseReduction()
{
    settings_.noiseReduction = settings_.noiseReduction != 0 ? 0 : 1;
    if (engine_)
        engine_->SetFilter(settings_.noiseReduction, nullptr, nullptr);
    view_.SetButtonLit(commands::kNoiseReduction, settings_.noiseReduction != 0);
    SaveIfAutomatic();
}

void MainPanel::ToggleNoiseRobust()
{
    // A setting of the program, not of the preset: it stays when another preset is chosen.
    const bool on = !appSettings_.NoiseRobust();
    appSettings_.SetNoiseRobust(on);
    appSettings_.Sync();
    if (engine_)
        engine_->SetNoiseRobust(on);
}

void MainPanel::CaptureNoisePrint()
{
    if (running_ && engine_) {
        engine_->CaptureNoisePrint();
        view_.SetNoisePrintLamp(kLampCapturing);
    } else {
        settings_.noisePrint0.fill(0.0);
        settings_.noisePrint1.fill(0.0);
        if (engine_)
            engine_->SetFilter(settings_.noiseReduction, settings_.noisePrint0.data(),
                               settings_.noisePrint1.data());
        view_.SetNoisePrintLamp(kLampOff);
    }
    SaveIfAutomatic();
}

void MainPanel::ApplyAllSettings()
{
    ApplyOnsetSensitivity();
    ChooseInstrument(settings_.program);
    SetOctave(settings_.octave);
    output_.SetMidiOutEnabled(settings_.midiOutEnabled != 0, running_);
    output_.SetPitchBendEffect(settings_.pitchBendEffect != 0);
    output_.SetVolumeEffect(settings_.volumeEffect != 0);
    output_.SetBrightnessEffect(settings_.brightnessEffect != 0);
    TakeMidiSettings();
    ShowEffectButtons();
    SaveIfAutomatic();
    ApplyNoteRange();
    ApplyLevels();
    SelectDisplayMode(settings_.displayMode);
    view_.SetButtonLit(commands::kNoiseReduction, settings_.noiseReduction != 0);
    view_.SetNoisePrintLamp(settings_.noisePrintCaptured != 0 ? kLampCaptured : kLampOff);
    view_.SetHalfNoteMode(settings_.halfNoteMode);
    view_.SetSyllableStyle(settings_.syllableStyle);
}

// ---- Export and presets ------------------------------------------------------------------

bool MainPanel::CanExport() const
{
    return !running_ && capture_.CaptureAvailable();
}

bool MainPanel::ExportTo(const std::string& path)
{
    return exporter_.ExportTo(path);
}

bool MainPanel::ExportScoreTo(const std::string& path)
{
    return score_.ExportTo(path, score::ScoreFileSettings{});
}

void MainPanel::ListPresets()
{
    presets_ = PresetNames(presetFolder_);
}

std::string MainPanel::PresetErrorPrefix(const QString& name) const
{
    const QString file =
        presetFolder_ + '/' + name +
        QString::fromUtf8(kPresetExtension.data(), qsizetype(kPresetExtension.size()));
    return StringText(strings::kPresetPrefix) + file.toStdString() + "\n";
}

bool MainPanel::LoadPreset(const QString& name)
{
    // A change of the recording input not saved yet belongs to the preset current until now.
    if (delayedSave_.isActive())
        SaveDelayed();
    const auto path = PresetFilePath(presetFolder_.toStdString(), name.toStdString());
    if (!path) {
        deferred_.ShowFileError(filecause::kBadPath, PresetErrorPrefix(name));
        return false;
    }
    Preset loaded = settings_;
    if (!ReadPresetFile(*path, loaded, DeviceCount(), &deferred_))
        return false;
    presets::CheckPresetRelations(loaded, settings_, *path, &deferred_);

    // Nothing from here on saves a preset, whatever it changes.
    loading_ = true;
    const Preset before = settings_;
    settings_ = loaded;
    // The recording input and the noise reduction are set below, as their commands set them.
    settings_.micSelected = before.micSelected;
    settings_.lineInSelected = before.lineInSelected;
    settings_.inputLevelPosition = before.inputLevelPosition;
    settings_.micBoost = before.micBoost;
    settings_.noiseReduction = before.noiseReduction;
    settings_.noisePrint0 = before.noisePrint0;
    settings_.noisePrint1 = before.noisePrint1;
    // The MIDI output takes the device, channel, program and octave (also for the notes that
    // sound now) and the switches.
    output_.TakeSettings(presets::ToMidiSettings(loaded));
    TakeMidiSettings();

    ApplyRecordingInput(loaded);
    settings_.noiseReduction = loaded.noiseReduction;
    view_.SetButtonLit(commands::kNoiseReduction, settings_.noiseReduction != 0);
    settings_.noisePrint0 = loaded.noisePrint0;
    settings_.noisePrint1 = loaded.noisePrint1;
    // A running converter subtracts the preset's prints from now on, so that the noise print
    // lamp never says captured while other prints are in use.
    if (engine_)
        engine_->SetFilter(settings_.noiseReduction, settings_.noisePrint0.data(),
                           settings_.noisePrint1.data());

    view_.ClearDisplays();
    ApplyAllSettings();
    SetCurrentPreset(name);
    loading_ = false;
    return true;
}

void MainPanel::ApplyRecordingInput(const Preset& loaded)
{
    if (loaded.micSelected != 0)
        input_->SelectMicrophone();
    else if (loaded.lineInSelected != 0)
        input_->SelectLineIn();
    settings_.micSelected = loaded.micSelected;
    settings_.lineInSelected = loaded.lineInSelected;
    // Without a card the preset's level stays its own; the lever shows 0.
    settings_.inputLevelPosition = loaded.inputLevelPosition;
    SetInputLevel(loaded.inputLevelPosition);
    settings_.micBoost = loaded.micBoost;
    input_->SetBoost(settings_.micBoost != 0);
    RefreshInputState();
}

bool MainPanel::SavePreset(const QString& name)
{
    const auto path = PresetFilePath(presetFolder_.toStdString(), name.toStdString());
    if (!path) {
        deferred_.ShowFileError(filecause::kBadPath, PresetErrorPrefix(name));
        return false;
    }
    return WritePresetFile(*path, settings_, &deferred_);
}

bool MainPanel::SetCurrentPreset(const QString& name)
{
    if (!name.isEmpty() && !IsValidPresetName(name.toStdString()))
        return false;
    presetName_ = name;
    view_.SetPresetName(presetName_);
    return true;
}

bool MainPanel::DeletePresetFile(const QString& name)
{
    const auto path = PresetFilePath(presetFolder_.toStdString(), name.toStdString());
    std::error_code error;
    return path && std::filesystem::remove(*path, error) && !error;
}

bool MainPanel::RenamePresetFile(const QString& from, const QString& to)
{
    const auto source = PresetFilePath(presetFolder_.toStdString(), from.toStdString());
    const auto target = PresetFilePath(presetFolder_.toStdString(), to.toStdString());
    if (!source || !target)
        return false;
    // One rename within the folder: either both names are as before or the file has its new
    // name; a preset it replaces is never lost half way.
    std::error_code error;
    std::filesystem::rename(*source, *target, error);
    return !error;
}

bool MainPanel::PresetFileExists(const QString& name) const
{
    const auto path = PresetFilePath(presetFolder_.toStdString(), name.toStdString());
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

void MainPanel::SetAutoSave(bool on)
{
    autoSave_ = on;
}

void MainPanel::SaveIfAutomatic()
{
    ++automaticSaves_;
    if (autoSave_ && !presetName_.isEmpty() && !loading_)
        SavePreset(presetName_);
}

void MainPanel::RefreshInputState()
{
    using namespace commands;
    const auto inputState = [this] {
        return std::array{settings_.micSelected, settings_.lineInSelected,
                          settings_.inputLevelPosition, settings_.micBoost};
    };
    const auto before = inputState();
    // The input that records, as the card says.
    bool inputChanged = false;
    const auto follow = [&](bool found, int source, int& flag, int command) {
        if (!found)
            return;
        const bool selected = input_->SelectedSource() == source;
        if (selected != (flag != 0)) {
            flag = selected ? 1 : 0;
            inputChanged = true;
        }
        view_.SetButtonLit(command, flag != 0);
    };
    follow(input_->MicrophoneFound(), input_->MicrophoneSource(), settings_.micSelected,
           kMicrophone);
    follow(input_->LineFound(), input_->LineSource(), settings_.lineInSelected, kLineIn);
    // A noise print belongs to the input it was taken from.
    if (inputChanged) {
        settings_.noisePrint0.fill(0.0);
        settings_.noisePrint1.fill(0.0);
        settings_.noisePrintCaptured = 0;
        if (engine_)
            engine_->SetFilter(settings_.noiseReduction, settings_.noisePrint0.data(),
                               settings_.noisePrint1.data());
        view_.SetNoisePrintLamp(kLampOff);
    }
    if (input_->RecordingFound()) {
        settings_.inputLevelPosition = input_->ReadLevel() / kLevelPerPosition;
        view_.SetInputLevel(settings_.inputLevelPosition);
    } else {
        view_.SetInputLevel(0);
    }
    settings_.micBoost = input_->ReadBoost() == 1 ? 1 : 0;
    view_.SetButtonLit(kMicBoost, settings_.micBoost != 0);
    emit StateChanged();

    // Only a change is saved: the card's notices of what a load has just set change nothing.
    if (inputState() != before && !delayedSave_.isActive() && autoSave_ && !presetName_.isEmpty() &&
        !loading_)
        delayedSave_.start();
}

void MainPanel::SaveDelayed()
{
    // The preset may have been deleted, or automatic saving switched off, since the change:
    // SaveIfAutomatic asks again.
    delayedSave_.stop();
    SaveIfAutomatic();
}

} // namespace cantalo
