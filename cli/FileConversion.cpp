#include "cli/FileConversion.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <unistd.h>
#include <vector>

#include "app/Preset.h"
#include "app/PresetSettings.h"
#include "audio/FileSource.h"
#include "base/FileIo.h"
#include "cli/NoisePrintFile.h"
#include "cli/RunFiles.h"
#include "cli/WavLength.h"
#include "midi/MidiFileExporter.h"
#include "midi/SystemMidiDevice.h"

namespace cantalo::convert {

namespace {

constexpr double kBlockSeconds =
    static_cast<double>(ConverterEngine::kBlockSize) / ConverterEngine::kBaseRate;
constexpr double kProgressAfterSeconds = 5.0; // shorter files need no progress bar
// The notes the MIDI output plays once moved by the octave setting.
constexpr int kSemitonesPerOctave = 12;
constexpr int kLowestPlayedNote = 1;
constexpr int kHighestPlayedNote = 127;

std::string OneDecimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

FileConversion::FileConversion(MessagePresenter& messages) : messages_(messages), outputs_(messages)
{}

FileConversion::~FileConversion()
{
    engine_.reset();
}

std::string FileConversion::TraceHeader()
{
    return "block,kind,note,volume,bendLsb,bendMsb,brightness,frequency,level\n";
}

std::string FileConversion::TraceLine(long long block, const NoteEvent& e)
{
    char line[160];
    std::snprintf(line, sizeof line, "%lld,%d,%d,%d,%d,%d,%d,%.6f,%.6f\n", block, e.kind, e.note,
                  e.volume, e.bendLsb, e.bendMsb, e.brightness, e.frequency, e.level);
    return line;
}

int FileConversion::ListDevices(std::FILE* out)
{
    SystemMidiDevice devices;
    for (int id = -1; id < devices.DeviceCount(); ++id)
        std::fprintf(out, "%3d  %s\n", id, devices.DeviceName(id).c_str());
    return 0;
}

void FileConversion::OnNote(const NoteEvent& event)
{
    const long long block = blocks_++;
    if (wantTrace_)
        trace_ += TraceLine(block, event);
    if (wantScore_)
        score_.Record(event);
    Hear(event);
    midi_->Play(event);
}

void FileConversion::OnConverterStopped()
{
    // As the main panel does: every stop report silences the output; the report comes once
    // from the stopping thread and once from the capture thread as it ends.
    if (midi_)
        midi_->Silence();
}

void FileConversion::OnNoisePrintCaptured(const double*, const double*) {}

void FileConversion::Fail(const std::string& text)
{
    messages_.ShowText(text, kMessageError);
    failed_ = true;
}

void FileConversion::Notice(const std::string& text)
{
    messages_.ShowText(text, kMessageNotice);
}

void FileConversion::OnConverterError(int code)
{
    // A file that cannot be read is better told by the file source than by the sound-input
    // message the engine has for it.
    if (source_ && !source_->LastError().empty()) {
        Fail(source_->LastError());
        return;
    }
    ShowConverterError(messages_, code);
    failed_ = true;
}

// The preset (or the panel's defaults) with the options given on top.
bool FileConversion::Prepare(const ConvertOptions& o)
{
    // The machine's devices are looked for only when one is asked for.
    if (o.device)
        device_ = std::make_unique<SystemMidiDevice>();
    return PrepareRunSettings(o, device_ ? device_->DeviceCount() : 0, -1, messages_, settings_);
}

bool FileConversion::TakeNoisePrint(const ConvertOptions& o)
{
    if (o.noisePath.empty())
        return true;
    FileNoisePrints prints;
    if (!NoisePrintFromFile(o.noisePath, messages_, prints))
        return false;
    UseNoisePrint(settings_, prints.print11025, prints.print44100, prints.level11025,
                  prints.level44100);
    return true;
}

bool FileConversion::ApplyEngineSettings()
{
    // Each setter shows the engine's message for a value it refuses.
    ConverterEngine& engine = *engine_;
    const ConverterSettings& s = settings_.engine;
    return engine.SetLevels(s.minLevel, s.onsetLevel, s.maxLevel) == 0 &&
           engine.SetInstrument(s.method, s.methodParam) == 0 &&
           engine.SetNoteRange(s.lowNote, s.highNote) == 0 &&
           engine.SetPitchBendRange(s.bendRange) == 0 &&
           engine.SetOnsetControl(s.onsetControl) == 0;
}

void FileConversion::ShowProgress(bool final)
{
    if (!progress_ || !source_)
        return;
    const long long total = source_->TotalBlocks();
    const long long done = final ? total : std::min<long long>(blocks_, total);
    constexpr int kWidth = 30;
    const int filled = total > 0 ? static_cast<int>(kWidth * done / total) : 0;
    std::fprintf(stderr, "\r[%-*s] %3lld%%  %.1f / %.1f s", kWidth,
                 std::string(filled, '#').c_str(), total > 0 ? 100 * done / total : 0,
                 done * kBlockSeconds, total * kBlockSeconds);
    if (final)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

int FileConversion::Run(const ConvertOptions& o)
{
    if (const std::string problem = CheckRunFiles(o); !problem.empty()) {
        Fail(problem);
        return 1;
    }
    if (!Prepare(o) || !CreateOutputs(o) || !TakeNoisePrint(o))
        return 1;
    wantTrace_ = !o.tracePath.empty();
    wantScore_ = !o.scorePath.empty();

    auto source = std::make_unique<FileSource>(o.input, FileSource::Pace::Fast);
    source_ = source.get();
    engine_ = CreateConverterEngine(this, std::move(source));
    if (!engine_) {
        source_ = nullptr;
        return 1;
    }
    promisedBlocks_ = source_->TotalBlocks();
    resampled_ = source_->FileSampleRate() != ConverterEngine::kBaseRate;
    if (!ApplyEngineSettings())
        return 1;

    // The MIDI side as the panel turns it on: a new capture, the file's beginning, the device
    // with its set-up messages. It is ready before the first report arrives.
    midi_ = std::make_unique<MidiSession>(device_.get(), messages_);
    midi_->Start(settings_.midi);

    trace_ = TraceHeader();
    progress_ = !o.quiet && isatty(STDERR_FILENO) &&
                source_->TotalBlocks() * kBlockSeconds > kProgressAfterSeconds;
    engine_->SetNoiseRobust(settings_.noiseRobust);
    if (engine_->StartConverting(settings_.engine) != 0)
        return 1;
    // The source tells when the device has handed on its last whole block; a capture error
    // stops the engine.
    while (!source_->WaitUntilFinished(std::chrono::milliseconds(100))) {
        if (!engine_->IsConverting() || failed_)
            break;
        ShowProgress(false);
    }
    engine_->StopConverting();
    const bool atEnd = source_->AtEnd();
    if (atEnd)
        ShowProgress(true);
    // Destroying the engine waits for the capture thread: the trace and the capture are
    // complete afterwards.
    source_ = nullptr;
    engine_.reset();
    if (failed_)
        return 1;
    if (!atEnd) {
        Fail("conversion of " + o.input + " stopped before the end of the file");
        return 1;
    }
    ShowShortInput(o.input);
    ShowWhyNoNotes(o);
    return WriteOutputs(o) ? 0 : 1;
}

void FileConversion::ShowShortInput(const std::string& input)
{
    const auto seconds = [](double s) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", s);
        return std::string(text);
    };
    const long long read = blocks_;
    // A WAV file's header is read here: libsndfile gives the length the file holds.
    if (const auto wav = input == "-" ? std::nullopt : ReadWavLength(input);
        wav && wav->heldSeconds < wav->promisedSeconds) {
        Notice(input + " is cut short: its header promises " + seconds(wav->promisedSeconds) +
               " of sound, but the file holds only " + seconds(wav->heldSeconds) +
               "; what is there was converted");
        return;
    }
    // Other formats' lengths come from their headers; a resampled length may be a block off.
    if (promisedBlocks_ > read + (resampled_ ? 1 : 0)) {
        Notice(input + " is cut short: its header promises " +
               seconds(promisedBlocks_ * kBlockSeconds) + " of sound, but only " +
               seconds(read * kBlockSeconds) + " could be read; what is there was converted");
        return;
    }
    if (read == 0) {
        Notice(input + " is shorter than one block (" +
               std::to_string(ConverterEngine::kBlockSize) + " samples at " +
               std::to_string(ConverterEngine::kBaseRate) + " Hz, " + seconds(kBlockSeconds) +
               "): there is no sound to convert, so the outputs hold no notes");
    }
}

void FileConversion::Hear(const NoteEvent& e)
{
    Heard& h = heard_;
    h.loudestLevel = std::max(h.loudestLevel, e.level);
    // The engine starts a sound only at or above the onset level, and inside the note range.
    if (e.level >= settings_.engine.onsetLevel)
        ++h.loudBlocks;
    if (e.note == 0)
        return;
    h.lowestNote = h.noteBlocks == 0 ? e.note : std::min<int>(h.lowestNote, e.note);
    h.highestNote = h.noteBlocks == 0 ? e.note : std::max<int>(h.highestNote, e.note);
    ++h.noteBlocks;
    const int played = e.note + kSemitonesPerOctave * settings_.midi.octave;
    if (played >= kLowestPlayedNote && played <= kHighestPlayedNote)
        ++h.playableBlocks;
}

void FileConversion::ShowWhyNoNotes(const ConvertOptions& o)
{
    const Heard& h = heard_;
    const bool midiFile = !o.outputPath.empty();
    if (midiFile && !settings_.midi.midiOutEnabled)
        Notice(o.outputPath + " holds no notes: MIDI output is off in the preset " + o.presetPath +
               " (midiOutEnabled 0)");
    if (blocks_ == 0)
        return; // the input was too short to hear anything; ShowShortInput has said so
    const ConverterSettings& s = settings_.engine;
    if (h.noteBlocks == 0 && h.loudBlocks == 0) {
        Notice(o.input + " gave no notes: no block reached the onset level " +
               OneDecimal(s.onsetLevel) + " (--levels sets it); " +
               (std::isinf(h.loudestLevel) ? std::string("every block is silent")
                                           : "the loudest reached " + OneDecimal(h.loudestLevel)));
    } else if (h.noteBlocks == 0) {
        Notice(o.input + " gave no notes: " + std::to_string(h.loudBlocks) +
               " blocks reached the onset level " + OneDecimal(s.onsetLevel) +
               ", but none had a pitch inside the note range " + std::to_string(s.lowNote) + ".." +
               std::to_string(s.highNote) + " (--notes sets it)");
    } else if (midiFile && settings_.midi.midiOutEnabled && h.playableBlocks == 0) {
        const int octave = settings_.midi.octave;
        const std::string heard = h.lowestNote == h.highestNote
                                      ? "the note heard (" + std::to_string(h.lowestNote) + ") lies"
                                      : "the notes heard (" + std::to_string(h.lowestNote) +
                                            " to " + std::to_string(h.highestNote) + ") lie";
        Notice(o.outputPath + " holds no notes: " + heard + " outside the MIDI notes " +
               std::to_string(kLowestPlayedNote) + ".." + std::to_string(kHighestPlayedNote) +
               " once " + (octave > 0 ? "raised " : "lowered ") + std::to_string(std::abs(octave)) +
               " octaves (" + (o.octave ? "--octave" : "the octave of the preset " + o.presetPath) +
               ")");
    }
}

bool FileConversion::CreateOutputs(const ConvertOptions& o)
{
    if (!o.outputPath.empty()) {
        // The catalogue's prefix, on the one line of the tool's messages.
        std::string failure = StringText(strings::kMidiSavePrefix);
        while (!failure.empty() && failure.back() == '\n')
            failure.pop_back();
        midiFile_ = outputs_.Create(o.outputPath, failure + " " + o.outputPath);
        if (midiFile_ < 0)
            return false;
    }
    if (!o.scorePath.empty()) {
        scoreFile_ = outputs_.Create(o.scorePath, "cannot write score file " + o.scorePath);
        if (scoreFile_ < 0)
            return false;
    }
    if (!o.tracePath.empty() && o.tracePath != "-") {
        traceFile_ = outputs_.Create(o.tracePath, "cannot write trace file " + o.tracePath);
        if (traceFile_ < 0)
            return false;
    }
    return true;
}

bool FileConversion::WriteOutputs(const ConvertOptions& o)
{
    if (midiFile_ >= 0) {
        // Empty when the capture store had no file; it has said so.
        const std::vector<std::uint8_t> file = midi_->BuildFile();
        if (file.empty() || !outputs_.Write(midiFile_, file)) {
            outputs_.DiscardAll();
            return false;
        }
    }
    if (scoreFile_ >= 0) {
        score::ScoreFileSettings score;
        score.tempo = o.tempo.value_or(score::kDefaultTempo);
        score.gridTicks = o.gridTicks.value_or(0);
        score.channel = settings_.midi.channel;
        score.program = settings_.midi.program;
        score.octave = settings_.midi.octave;
        score.trackName = MidiFileExporter::MakeTrackNameText(MidiFileExporter::LoginName());
        if (!outputs_.Write(scoreFile_, score_.BuildFile(score)))
            return false;
    }
    const auto* trace = reinterpret_cast<const std::uint8_t*>(trace_.data());
    if (traceFile_ >= 0 && !outputs_.Write(traceFile_, std::span(trace, trace_.size())))
        return false;
    // What went to standard output cannot be taken back, so it goes last before the files are
    // put in place.
    if (o.tracePath == "-" && !WriteTraceToStandardOutput()) {
        outputs_.DiscardAll();
        return false;
    }
    return outputs_.CommitAll();
}

bool FileConversion::WriteTraceToStandardOutput()
{
    if (std::fwrite(trace_.data(), 1, trace_.size(), stdout) != trace_.size() ||
        std::fflush(stdout) != 0) {
        Fail("cannot write the trace to standard output");
        return false;
    }
    return true;
}

} // namespace cantalo::convert
