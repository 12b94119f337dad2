#pragma once
// An audio file converted into the panel's take as fast as it goes, on the window thread: the
// file read block by block as orcantalo-convert hears it (AudioFileReader), analysed by an engine
// of its own with the panel's settings, every report played into the session's capture as the
// converter's MIDI output would play it (without a device: nothing sounds) and kept for the score.
// The caller steps it a slice at a time, so that the window can show progress and cancel.
// Open says why a file cannot be converted in the command-line tool's words (LastError); a
// cancelled take leaves no capture to export.

#include <memory>
#include <string>
#include <vector>

#include "app/Preset.h"
#include "audio/AudioFileReader.h"
#include "engine/ConverterEngine.h"
#include "engine/PushedInput.h"
#include "midi/MidiOutput.h"

namespace cantalo {

class ConverterSession;

class AudioFileTake final : private ConverterSink
{
public:
    explicit AudioFileTake(ConverterSession& session);
    ~AudioFileTake();
    AudioFileTake(const AudioFileTake&) = delete;
    AudioFileTake& operator=(const AudioFileTake&) = delete;

    // Reads the file's beginning, changing nothing else. False with LastError() when the file
    // cannot be read, is not audio or holds less than one block.
    bool Open(const std::string& path);
    // After Open: sets the engine up with the preset's settings and the session's pitch method
    // and noise-robust mode, and the session's take starts again.
    bool Begin(const Preset& preset);
    // Converts up to `blocks` more blocks; false once the file has no whole block left.
    bool Step(int blocks);
    // The part of the file converted, 0..1 (0 while its length is unknown).
    double Fraction() const;
    long long BlocksDone() const { return blocksDone_; }
    // The end: the sounding note ends as at a stop, and the take is complete.
    void Finish();
    // Given up: the take is emptied, so that nothing half converted can be exported.
    void Cancel();

    // The newest report, with the engine's waveform and spectrum, while this take lives; null
    // before the first block.
    const NoteEvent* Newest() const { return blocksDone_ > 0 ? &newest_ : nullptr; }
    const std::string& LastError() const { return lastError_; }

private:
    // ConverterSink, on this thread inside Step.
    void OnNote(const NoteEvent& report) override;
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int code) override;

    ConverterSession& session_;
    AudioFileReader reader_;
    std::unique_ptr<PushedInput> input_;
    MidiOutput output_;
    bool midiOut_ = false;
    std::vector<short> block_;
    long long blocksDone_ = 0;
    long long totalBlocks_ = -1;
    NoteEvent newest_{};
    std::string lastError_;
};

} // namespace cantalo
