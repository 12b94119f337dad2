#pragma once
// One run of orcantalo-convert: an audio file through the capture device's file source, the
// converter engine, the MIDI output, the capture store and the file export, in the order the
// live program uses them, as fast as the engine takes blocks. The files are checked and the
// outputs created before the conversion; the outputs replace their targets only when all of them
// are complete. Problems are shown through the message presenter; Run returns the exit code.

#include <atomic>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "base/Messages.h"
#include "cli/ConvertOptions.h"
#include "cli/MidiSession.h"
#include "cli/OutputFiles.h"
#include "cli/RunSettings.h"
#include "engine/ConverterEngine.h"
#include "midi/ScoreExporter.h"

namespace cantalo {
class FileSource;
class SystemMidiDevice;
} // namespace cantalo

namespace cantalo::convert {

class FileConversion : private ConverterSink
{
public:
    explicit FileConversion(MessagePresenter& messages);
    ~FileConversion();

    int Run(const ConvertOptions& options);
    // Prints the MIDI devices, one "ID  NAME" line each.
    static int ListDevices(std::FILE* out);

    // The trace header and one line of it.
    static std::string TraceHeader();
    static std::string TraceLine(long long block, const NoteEvent& e);

private:
    bool Prepare(const ConvertOptions& options);
    // Noise reduction with the print of --noise-print, when it is given.
    bool TakeNoisePrint(const ConvertOptions& options);
    bool ApplyEngineSettings();
    void ShowProgress(bool final);
    // Creates every output's temporary file.
    bool CreateOutputs(const ConvertOptions& options);
    // Writes every output and puts the files in place; a trace to standard output is written
    // only when every file is.
    bool WriteOutputs(const ConvertOptions& options);
    bool WriteTraceToStandardOutput();
    // Tells of an input that held less than its header promised, or less than one block.
    void ShowShortInput(const std::string& input);
    // Tells why a run gave no notes, as far as the settings and what was heard show it.
    void ShowWhyNoNotes(const ConvertOptions& options);
    void Hear(const NoteEvent& event);
    void Fail(const std::string& text);
    void Notice(const std::string& text);

    // ConverterSink
    void OnNote(const NoteEvent& event) override;
    void OnConverterStopped() override;
    void OnNoisePrintCaptured(const double* print11025, const double* print44100) override;
    void OnConverterError(int code) override;

    MessagePresenter& messages_;
    OutputFiles outputs_;
    int midiFile_ = -1; // output numbers; -1: none
    int traceFile_ = -1;
    int scoreFile_ = -1;
    RunSettings settings_;
    bool wantTrace_ = false;
    bool wantScore_ = false;
    bool progress_ = false;

    std::unique_ptr<SystemMidiDevice> device_; // only with --device
    std::unique_ptr<MidiSession> midi_;

    FileSource* source_ = nullptr; // owned by the engine's capture device
    std::unique_ptr<ConverterEngine> engine_;
    std::string trace_;
    ScoreExporter score_; // the records of the run, for --score
    std::atomic<long long> blocks_{0};
    // What the engine heard, to tell why there are no notes: the capture thread's until the
    // engine is gone.
    struct Heard
    {
        long long loudBlocks = 0;     // at or above the onset level
        long long noteBlocks = 0;     // sounding a note
        long long playableBlocks = 0; // whose note, moved by the octave, the MIDI output plays
        double loudestLevel = -std::numeric_limits<double>::infinity();
        int lowestNote = 0;
        int highestNote = 0;
    };
    Heard heard_;
    long long promisedBlocks_ = -1; // what the input's header promises; -1: it does not say
    bool resampled_ = false;
    std::atomic<bool> failed_{false};
};

} // namespace cantalo::convert
