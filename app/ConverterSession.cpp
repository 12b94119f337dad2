/*
 * Runs the converter and applies what it reports. Start prepares an engine, gives the run a new
 * number and begins a take; the sink callbacks tag their events with that number and queue them,
 * or act directly when called on the window thread. ApplyEvents then drains the queue, drops
 * events of other runs, and passes reports to the MIDI output, the score and the view. A stop from
 * either path ends in ApplyStopped, which is where a started run is marked off.
 */
#include "app/ConverterSession.h"

#include <chrono>

#include "app/PanelView.h"
#include "app/PresetSettings.h"
#include "audio/CaptureSource.h"
#include "audio/FileSource.h"
#include "base/ConverterErrors.h"
#include "midi/SystemMidiDevice.h"

namespace cantalo {

ConverterSession::ConverterSession(Owner& owner, PanelView& view, DeferredMessages& deferred,
                                   MessagePresenter& messages,
                                   std::function<std::unique_ptr<CaptureSource>()> soundInput,
                                   MidiDevice* device, bool noiseRobust, int pitchMethod)
    : owner_(owner), view_(view), deferred_(deferred), soundInput_(std::move(soundInput)),
      noiseRobust_(noiseRobust), pitchMethod_(pitchMethod),
      windowThread_(std::this_thread::get_id()),
      ownDevice_(device ? nullptr : std::make_unique<SystemMidiDevice>()),
      device_(device ? device : ownDevice_.get()), capture_(&deferred_),
      exporter_(capture_, &messages), score_(&messages), output_(device_, &capture_, &deferred_)
{
    connect(&events_, &ConverterEvents::Arrived, this, &ConverterSession::ApplyEvents);
    CreateConverter(soundInput_());
}

ConverterSession::~ConverterSession()
{
    // The engine goes while the sink overrides and the other members still exist, so a callback
    // made during its teardown finds them alive.
    Shutdown();
    engine_.reset();
}

void ConverterSession::CreateConverter(std::unique_ptr<CaptureSource> source)
{
    // The result may be null, so users of engine_ test it. Noise robustness is set here for the
    // new engine; the pitch method comes with RunSettings at each start.
    engine_ = CreateConverterEngine(this, std::move(source));
    if (engine_)
        engine_->SetNoiseRobust(noiseRobust_);
}

int ConverterSession::DeviceCount() const
{
    return device_ != nullptr ? device_->DeviceCount() : 0;
}

std::string ConverterSession::DeviceName(int deviceId) const
{
    return device_ != nullptr ? device_->DeviceName(deviceId) : std::string();
}

// ---- On and off --------------------------------------------------------------------------

bool ConverterSession::TurnOn(const Preset& preset)
{
    return Start(preset, nullptr);
}

bool ConverterSession::TurnOnWithFile(const Preset& preset, const std::string& path)
{
    auto file = std::make_unique<FileSource>(path, FileSource::Pace::Live);
    // The end of the file ends the run, from the event loop; a later run is not ended.
    const std::uint64_t run = run_.load(std::memory_order_acquire) + 1;
    // Posted to the event loop, so TurnOff does not run inside the source's callback. Start raises
    // run_ by one: with run_ at 4 the file's run is 5, and if run 6 has begun when the call
    // arrives, the numbers differ and nothing is stopped.
    file->SetFinishedCallback([this, run] {
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (run == run_.load(std::memory_order_acquire))
                    TurnOff();
            },
            Qt::QueuedConnection);
    });
    return Start(preset, std::move(file));
}

bool ConverterSession::Start(const Preset& preset, std::unique_ptr<CaptureSource> file)
{
    if (running_ || shutDown_)
        return false;
    running_ = true;
    view_.SetSwitchOn(true);
    // The exchange also clears the flag, so one failure costs one new engine.
    if (engine_ && inputFailed_.exchange(false, std::memory_order_acq_rel))
        engine_.reset(); // its capture thread has ended with the failure
    // A file's run has a converter of its own; the live input's is made anew after it.
    if (file || fileRun_)
        engine_.reset();
    // Until this line fileRun_ describes the previous run, which the test above relies on.
    fileRun_ = file != nullptr;
    if (!engine_)
        CreateConverter(file ? std::move(file) : soundInput_());
    // Nothing of the last run may be taken for this one: its capture thread has ended before
    // the run's number changes.
    if (!engine_ || !engine_->WaitForCaptureThread()) {
        running_ = false;
        view_.SetSwitchOn(false);
        if (engine_)
            ShowConverterError(deferred_, errors::kCaptureStart);
        return false;
    }
    // Raised before the engine starts, so that the first report already carries the new number;
    // with the old one ApplyEvents would drop it.
    run_.fetch_add(1, std::memory_order_acq_rel);
    if (engine_->StartConverting(RunSettings(preset)) != 0) {
        running_ = false;
        view_.SetSwitchOn(false);
        return false;
    }
    // Reports from the capture thread wait in the ring until the event loop applies them, so the
    // capture and score are cleared before the first arrives. A failed start returns earlier and
    // leaves the last take as it was.
    BeginTake(preset.program);
    if (preset.midiOutEnabled)
        output_.OpenDevice();
    return true;
}

// Only asks the engine to stop: running_ turns false in ApplyStopped, when the stop notice is
// handled.
void ConverterSession::TurnOff()
{
    if (running_ && engine_)
        engine_->StopConverting();
}

void ConverterSession::SetNoiseRobust(bool on)
{
    noiseRobust_ = on;
    if (engine_)
        engine_->SetNoiseRobust(on);
}

void ConverterSession::SetPitchMethod(int method)
{
    // Kept for RunSettings, which puts it in place of the preset's method at every start; an
    // existing engine is told at once.
    pitchMethod_ = method;
    if (engine_)
        engine_->SetInstrument(method, presets::kPanelMethodParam);
}

ConverterSettings ConverterSession::RunSettings(const Preset& preset) const
{
    ConverterSettings settings = presets::ToConverterSettings(preset);
    settings.method = pitchMethod_;
    return settings;
}

void ConverterSession::BeginFileTake(int program)
{
    // Events still in the ring carry the old number: a stop notice tagged 7 is skipped once run_
    // is 8.
    run_.fetch_add(1, std::memory_order_acq_rel);
    BeginTake(program);
}

void ConverterSession::BeginTake(int program)
{
    capture_.Start();
    score_.Clear();
    exporter_.BuildPrefix(program);
}

void ConverterSession::Shutdown()
{
    if (shutDown_)
        return;
    // Set before the stop, so that a TurnOn called from the stop's own notifications is refused.
    shutDown_ = true;
    if (engine_)
        engine_->StopConverting();
}

// ---- Converter sink: on the capture thread, or on this one inside a stop ------------------

void ConverterSession::OnNote(const NoteEvent& report)
{
    // Read once, so that the event and the display frame carry the same number, which ShowDisplays
    // compares.
    const std::uint64_t run = run_.load(std::memory_order_acquire);
    ConverterEvent event;
    event.kind = ConverterEvent::Kind::kReport;
    event.run = run;
    event.report = report;
    // Made here because Push clears the waveform pointer in the queued copy.
    event.columns = ScopeColumns::FromWaveform(report.waveform, report.waveformCount);
    // The samples live only until the analyzer moves on: their energies go with the report.
    event.record = score::KeepRecord(report);
    events_.Push(event);
    events_.PublishDisplay(report, run);
    events_.Wake();
}

void ConverterSession::OnConverterStopped()
{
    // A stop on this thread takes effect at once, ahead of reports still in the ring; ApplyReport
    // ignores those because running_ is already false.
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

void ConverterSession::OnNoisePrintCaptured(const double* print11025, const double* print44100)
{
    if (OnWindowThread()) {
        // A local copy, because the triple buffer's writing side belongs to the capture thread.
        CapturedPrints prints;
        prints.Take(print11025, print44100);
        owner_.NoisePrintsCaptured(prints);
        return;
    }
    // Published before the notice is queued, so that whoever pops the notice finds the prints
    // there.
    events_.PublishPrints(print11025, print44100);
    ConverterEvent event;
    event.kind = ConverterEvent::Kind::kNoisePrints;
    event.run = run_.load(std::memory_order_acquire);
    events_.Push(event);
    events_.Wake();
}

void ConverterSession::OnConverterError(int code)
{
    // Set on the calling thread rather than through the ring, so the next Start sees it even if
    // the error event has not been applied.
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

// ---- Events on the window thread --------------------------------------------------------

void ConverterSession::MeasureApplications(bool on)
{
    measuring_ = on;
    // Turning measuring off clears the results too, so they must be read before. ApplyEvents stops
    // adding at the reserved capacity, which keeps reallocation out of the timings.
    applications_.clear();
    if (on)
        applications_.reserve(100000);
}

void ConverterSession::ApplyEvents()
{
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t run = run_.load(std::memory_order_acquire);
    int reports = 0;
    ConverterEvent event;
    // Runs until the ring is empty, since one Arrived may stand for many events.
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
            owner_.NoisePrintsCaptured(events_.TakePrints());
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

void ConverterSession::ApplyReport(const ConverterEvent& event)
{
    if (!running_)
        return;
    output_.ApplyEvent(event.report);
    score_.Record(event.record);
    // The array pointers are null here, cleared by Push; the drawn arrays come separately from the
    // display frame.
    shownReport_ = event.report;
    view_.AddScopeColumns(event.columns);
    ++reportsApplied_;
}

void ConverterSession::ShowDisplays(std::uint64_t run)
{
    // The arrays come a moment after their report's event: when they are not here yet, the
    // scope draws the last ones of this run.
    if (const DisplayFrame* frame = events_.TakeDisplay())
        shownFrame_ = frame;
    // A frame kept from an earlier run is not drawn: the owner gets null until this run's first
    // frame is taken.
    const NoteEvent* arrays =
        shownFrame_ != nullptr && shownFrame_->run == run ? &shownFrame_->report : nullptr;
    owner_.ShowNewest(shownReport_, arrays);
}

void ConverterSession::ApplyStopped()
{
    // Repeatable: the notice comes once from the stop and once from the ending capture thread.
    if (output_.GetSettings().midiOutEnabled)
        output_.Silence();
    // Cleared before the view and the owner are told, so that an owner asking Running or CanExport
    // already sees the session off.
    running_ = false;
    view_.SetSwitchOn(false);
    view_.ClearDisplays();
    owner_.ConverterStopped();
}

// ---- Export ------------------------------------------------------------------------------

bool ConverterSession::CanExport() const
{
    // While a run is on, its reports are still being added to the capture.
    return !running_ && capture_.CaptureAvailable();
}

bool ConverterSession::ExportTo(const std::string& path)
{
    return exporter_.ExportTo(path);
}

bool ConverterSession::ExportScoreTo(const std::string& path)
{
    return score_.ExportTo(path, score::ScoreFileSettings{});
}

} // namespace cantalo
