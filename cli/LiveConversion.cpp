/*
 * Carries live sound through the converter engine to MIDI while a status line follows it. Prepare
 * gathers the settings, the take's output and the noise print; Run then builds the engine and the
 * MIDI session, starts converting and waits. The engine's reports reach OnNote, which plays them
 * and leaves the last values in atomics for the waiting thread to draw. A stop signal, an engine
 * that no longer converts or the failure flag ends the wait, and the engine is destroyed before
 * the take is written.
 */
#include "cli/LiveConversion.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <unistd.h>

#include "app/PresetSettings.h"
#include "audio/LiveInputSource.h"
#include "cli/NoisePrintFile.h"
#include "cli/RunFiles.h"
#include "midi/SystemMidiDevice.h"

namespace cantalo::convert {

namespace {

// Also how often WaitForStop looks at the engine, so a failed input is noticed after about 200 ms
// at most. It must stay under one second, because the whole interval goes into the nanosecond
// field of a timespec.
constexpr auto kStatusInterval = std::chrono::milliseconds(200);
constexpr int kLevelBarWidth = 30;
// The level meter's range: the volume levers' top and bottom rows.
const double kTopLevel = presets::LeverLevel(presets::kTopLevelPosition);
const double kBottomLevel = presets::LeverLevel(presets::kBottomLevelPosition);

std::string NoteName(int note)
{
    static constexpr const char* kNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                               "F#", "G",  "G#", "A",  "A#", "B"};
    // Note 0 stands for no note. Octaves count from -1: 60 gives 60 % 12 = 0 and 60 / 12 - 1 = 4,
    // so "C4", and 69 gives "A4".
    if (note <= 0 || note > 127)
        return "--";
    return std::string(kNames[note % 12]) + std::to_string(note / 12 - 1);
}

} // namespace

// Messages from either thread, on a line of their own: a status line that is shown is cleared
// first and drawn again at the next update.
class LiveConversion::Presenter : public MessagePresenter
{
public:
    Presenter(MessagePresenter& inner, std::FILE* stream) : inner_(inner), stream_(stream) {}

    int ShowMessage(int stringNumber, int kind) override
    {
        std::lock_guard lock(mutex);
        ClearLocked();
        return inner_.ShowMessage(stringNumber, kind);
    }
    void ShowFileError(int cause, const std::string& prefix) override
    {
        std::lock_guard lock(mutex);
        ClearLocked();
        inner_.ShowFileError(cause, prefix);
    }
    int ShowText(const std::string& text, int kind) override
    {
        std::lock_guard lock(mutex);
        ClearLocked();
        return inner_.ShowText(text, kind);
    }

    // For callers that already hold the mutex, which is not recursive: the Show methods lock it
    // themselves, so they must not be called under it. The escape sequence erases to the end of
    // the line, so a short line leaves nothing of a longer one.
    void DrawLocked(const std::string& line)
    {
        std::fprintf(stream_, "\r%s\x1b[K", line.c_str());
        std::fflush(stream_);
        lineShown = true;
    }
    void ClearLocked()
    {
        if (!lineShown)
            return;
        std::fputs("\r\x1b[K", stream_);
        std::fflush(stream_);
        lineShown = false;
    }

    std::mutex mutex;
    bool lineShown = false;

private:
    MessagePresenter& inner_;
    std::FILE* stream_;
};

sigset_t LiveConversion::StopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

LiveConversion::LiveConversion(MessagePresenter& messages, std::FILE* stream)
    : messages_(std::make_unique<Presenter>(messages, stream)), stream_(stream),
      outputs_(*messages_)
{}

LiveConversion::~LiveConversion()
{
    // The engine goes first: the atomics are declared after it and would otherwise be destroyed
    // while its capture thread could still store into them.
    engine_.reset();
}

std::string LiveConversion::StatusLine(int note, double frequency, double level, bool sounding)
{
    // Without a note, the pitch is rounded to the nearest one: 450 Hz gives 69 + 0.39 + 0.5,
    // floored to 69, "A4". With neither, 0 makes NoteName return "--".
    const int shown =
        note > 0 ? note
        : frequency > 0.0
            ? static_cast<int>(std::floor(69.0 + 12.0 * std::log2(frequency / 440.0) + 0.5))
            : 0;
    const double share =
        std::isfinite(level) ? (level - kBottomLevel) / (kTopLevel - kBottomLevel) : 0.0;
    // The clamp keeps the count within 0 to 30; a negative number of blanks would become a huge
    // string length. A level halfway up the range fills 15 places, an infinite or NaN level none.
    const int filled = static_cast<int>(std::lround(kLevelBarWidth * std::clamp(share, 0.0, 1.0)));
    char frequencyText[32];
    if (frequency > 0.0)
        std::snprintf(frequencyText, sizeof frequencyText, "%7.1f Hz", frequency);
    else
        std::snprintf(frequencyText, sizeof frequencyText, "%7s Hz", "--");
    char line[160];
    std::snprintf(line, sizeof line, "%-4s %s  [%s%s]  %s", NoteName(shown).c_str(), frequencyText,
                  std::string(filled, '#').c_str(),
                  std::string(kLevelBarWidth - filled, ' ').c_str(),
                  sounding ? "note sounds" : "           ");
    return line;
}

void LiveConversion::OnNote(const NoteEvent& event)
{
    // Run makes midi_ before it starts converting, so it is there for the first report. Relaxed
    // order is enough for the stores below, since only the status line reads them.
    midi_->Play(event);
    note_.store(event.note, std::memory_order_relaxed);
    frequency_.store(event.frequency, std::memory_order_relaxed);
    level_.store(event.level, std::memory_order_relaxed);
    sounding_.store(event.volume > 0 && event.note > 0, std::memory_order_relaxed);
}

void LiveConversion::OnConverterStopped()
{
    // As the main panel does: every stop report silences the output; the report comes once
    // from the stopping thread and once from the capture thread as it ends.
    if (midi_)
        midi_->Silence();
}

void LiveConversion::OnConverterError(int code)
{
    failed_ = true;
    ShowConverterError(*messages_, code);
    // What the sound input itself says tells the user more than the engine's message can.
    if (source_ != nullptr)
        if (const std::string detail = source_->LastError(); !detail.empty())
            messages_->ShowText(detail, kMessageNotice);
}

void LiveConversion::Fail(const std::string& text)
{
    messages_->ShowText(text, kMessageError);
    failed_ = true;
}

bool LiveConversion::Prepare(const ConvertOptions& o)
{
    devices_ = std::make_unique<SystemMidiDevice>();
    int device = devices_->VirtualPortId();
    if (device < 0 && !o.device) {
        messages_->ShowText("no virtual MIDI port can be made here (neither a JACK server nor "
                            "the ALSA sequencer): playing through the built-in synthesizer",
                            kMessageNotice);
        device = -1;
    }
    if (!PrepareRunSettings(o, devices_->DeviceCount(), device, *messages_, settings_))
        return false;
    if (!o.outputPath.empty()) {
        // Trailing newlines come off the prefix so that the path follows on the same line.
        std::string failure = StringText(strings::kMidiSavePrefix);
        while (!failure.empty() && failure.back() == '\n')
            failure.pop_back();
        takeFile_ = outputs_.Create(o.outputPath, failure + " " + o.outputPath);
        if (takeFile_ < 0)
            return false;
    }
    if (!o.noisePath.empty()) {
        FileNoisePrints prints;
        if (!NoisePrintFromFile(o.noisePath, *messages_, prints))
            return false;
        UseNoisePrint(settings_, prints.print11025, prints.print44100, prints.level11025,
                      prints.level44100);
    }
    return true;
}

int LiveConversion::Run(const ConvertOptions& o)
{
    if (const std::string problem = CheckRunFiles(o); !problem.empty()) {
        Fail(problem);
        return 1;
    }
    if (!Prepare(o))
        return 1;

    LiveInputSource::Settings input = LiveInputSource::SettingsFromEnvironment();
    if (!o.inputApi.empty()) {
        // Both are replaced together, even by an empty device, so a device named in the
        // environment is not combined with another API.
        input.api = o.inputApi;
        input.device = o.inputDevice;
    }
    auto source = std::make_unique<LiveInputSource>(input);
    source_ = source.get();
    engine_ = CreateConverterEngine(this, std::move(source));
    if (!engine_) {
        source_ = nullptr;
        return 1;
    }

    // The MIDI side first: reports arrive on the capture thread from the first block on.
    midi_ = std::make_unique<MidiSession>(devices_.get(), *messages_);
    midi_->Start(settings_.midi);
    // The line is redrawn with control sequences, which would clutter a log file, so it needs a
    // terminal.
    status_ = !o.quiet && isatty(fileno(stream_));
    engine_->SetNoiseRobust(settings_.noiseRobust);
    if (engine_->StartConverting(settings_.engine) != 0) {
        engine_.reset();
        source_ = nullptr;
        return 1;
    }
    const bool stoppedBySignal = WaitForStop();
    // The stop reaches the sink, which sends All Notes Off; destroying the engine waits for the
    // capture thread, after which the take is complete.
    engine_->StopConverting();
    engine_.reset();
    source_ = nullptr;
    ClearStatus();
    // The take is written after a failed input too, so what was played until then is kept, though
    // the exit code is 1.
    const bool written = WriteTake();
    return stoppedBySignal && !failed_ && written ? 0 : 1;
}

bool LiveConversion::WaitForStop()
{
    const sigset_t signals = StopSignals();
    const auto interval = std::chrono::duration_cast<std::chrono::nanoseconds>(kStatusInterval);
    const timespec wait{0, static_cast<long>(interval.count())};
    for (;;) {
        // The signals are blocked, so one that came during the set-up is still pending and ends
        // the first wait at once. A timeout returns -1 and leads on to the engine check and the
        // next status line.
        if (sigtimedwait(&signals, nullptr, &wait) > 0)
            return true;
        if (!engine_->IsConverting() || failed_)
            return false;
        ShowStatus();
    }
}

bool LiveConversion::WriteTake()
{
    if (takeFile_ < 0)
        return true;
    // Empty when the capture store had no file; it has said so.
    const std::vector<std::uint8_t> take = midi_->BuildFile();
    if (take.empty() || !outputs_.Write(takeFile_, take)) {
        outputs_.DiscardAll();
        return false;
    }
    return outputs_.CommitAll();
}

void LiveConversion::ShowStatus()
{
    if (!status_)
        return;
    // The line is composed before the lock is taken, so a message from the capture thread waits
    // only for the drawing.
    const std::string line = StatusLine(
        note_.load(std::memory_order_relaxed), frequency_.load(std::memory_order_relaxed),
        level_.load(std::memory_order_relaxed), sounding_.load(std::memory_order_relaxed));
    std::lock_guard lock(messages_->mutex);
    messages_->DrawLocked(line);
}

void LiveConversion::ClearStatus()
{
    std::lock_guard lock(messages_->mutex);
    messages_->ClearLocked();
}

} // namespace cantalo::convert
