/*
 * Turns an audio file into the session's take by pushing it through an engine in blocks of fixed
 * size. The order is Open, Begin, then Step until it returns false, and at last Finish, or Cancel
 * to empty the take. The engine's reports come back through OnNote, which feeds the MIDI output
 * and the score and counts the progress.
 */
#include "app/AudioFileTake.h"

#include <algorithm>

#include "app/ConverterSession.h"
#include "app/PresetSettings.h"
#include "base/Messages.h"
#include "midi/ScoreExporter.h"

namespace cantalo {

namespace {

constexpr unsigned kBlock = ConverterEngine::kBlockSize;

} // namespace

// The session is held by reference and its capture by pointer, so the session must outlive the
// take.
AudioFileTake::AudioFileTake(ConverterSession& session)
    : session_(session), output_(nullptr, &session.Capture(), nullptr), block_(kBlock)
{}

AudioFileTake::~AudioFileTake() = default;

bool AudioFileTake::Open(const std::string& path)
{
    if (!reader_.Open(path)) {
        lastError_ = reader_.LastError();
        return false;
    }
    if (reader_.TotalFrames() >= 0 && reader_.TotalFrames() < kBlock) {
        lastError_ = path + " is shorter than one block (" + std::to_string(kBlock) +
                     " samples at 44100 Hz): there is no sound to convert";
        return false;
    }
    // Whole blocks only, as Step reads them: a tail shorter than a block is not counted. A
    // negative length means unknown and gives -1, which Fraction shows as 0.
    totalBlocks_ = reader_.TotalFrames() >= 0 ? reader_.TotalFrames() / kBlock : -1;
    return true;
}

bool AudioFileTake::Begin(const Preset& preset)
{
    input_ = PushedInput::Create(this);
    if (!input_) {
        // A reason already left by OnConverterError is more exact, so the general text only fills
        // a gap.
        if (lastError_.empty())
            lastError_ = StringText(strings::kTitle) + ": the converter could not be made";
        return false;
    }
    // The settings as a run of the converter starts with them.
    ConverterEngine& engine = input_->Engine();
    engine.ApplySettings(session_.RunSettings(preset));
    engine.SetNoiseRobust(session_.NoiseRobust());

    // The MIDI side as a run starts it, with no device: the take records what would be played.
    const MidiOutput::Settings midi = presets::ToMidiSettings(preset);
    output_.TakeSettings(midi);
    midiOut_ = midi.midiOutEnabled;
    session_.BeginFileTake(midi.program);
    if (midiOut_)
        output_.OpenDevice();
    return true;
}

bool AudioFileTake::Step(int blocks)
{
    if (!input_)
        return false;
    for (int i = 0; i < blocks; ++i) {
        if (!reader_.NextBlock(block_.data(), kBlock))
            return false;
        input_->Push(block_.data(), kBlock);
    }
    return true;
}

double AudioFileTake::Fraction() const
{
    if (totalBlocks_ <= 0)
        return 0.0;
    // The cap holds the result at 1 if more blocks arrive than the stated length promised.
    return std::min(1.0, static_cast<double>(blocksDone_) / static_cast<double>(totalBlocks_));
}

void AudioFileTake::Finish()
{
    if (midiOut_)
        output_.Silence();
}

void AudioFileTake::Cancel()
{
    session_.Capture().Discard();
    session_.Score().Clear();
}

void AudioFileTake::OnNote(const NoteEvent& report)
{
    // Counts reports rather than pushed blocks; the first one also makes Newest return a report
    // instead of null.
    ++blocksDone_;
    output_.ApplyEvent(report);
    session_.Score().Record(score::KeepRecord(report));
    newest_ = report;
}

void AudioFileTake::OnConverterError(int code)
{
    lastError_ = StringText(ConverterErrorString(code));
}

} // namespace cantalo
