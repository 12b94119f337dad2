#pragma once
// One run of orcantalo-live: the live sound input through the converter engine and the MIDI
// output, as the desktop program plays it, until SIGINT, SIGTERM or SIGHUP (which the caller
// blocks in every thread before Run, so that they arrive here) or until the sound input fails.
// Then All Notes Off goes to the device and the take is written. A status line on a terminal
// shows what is heard. Problems are shown through the message presenter; Run returns the exit
// code: 0 after a stop by signal, 1 when the input failed or could not be opened.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "base/Messages.h"
#include "cli/ConvertOptions.h"
#include "cli/MidiSession.h"
#include "cli/OutputFiles.h"
#include "cli/RunSettings.h"
#include "engine/ConverterEngine.h"

namespace cantalo {
class LiveInputSource;
class SystemMidiDevice;
} // namespace cantalo

namespace cantalo::convert {

class LiveConversion : private ConverterSink
{
public:
    // The signals that stop the run.
    static sigset_t StopSignals();

    // Status lines and messages both go to `stream` (standard error).
    LiveConversion(MessagePresenter& messages, std::FILE* stream = stderr);
    ~LiveConversion();

    int Run(const ConvertOptions& options);

    // The status line for what was heard last: note and octave (or the nearest note of the
    // pitch while none sounds), frequency, a level bar over the level meter's range, and
    // whether a note sounds.
    static std::string StatusLine(int note, double frequency, double level, bool sounding);

private:
    bool Prepare(const ConvertOptions& options);
    // Waits for a stop signal or the end of the input, showing the status meanwhile.
    bool WaitForStop();
    bool WriteTake();
    void ShowStatus();
    void ClearStatus();
    void Fail(const std::string& text);

    // ConverterSink
    void OnNote(const NoteEvent& event) override;
    void OnConverterStopped() override;
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int code) override;

    // Shows messages on the status line's stream, after clearing the line.
    class Presenter;
    std::unique_ptr<Presenter> messages_;
    std::FILE* stream_;
    bool status_ = false; // a status line is shown on a terminal

    OutputFiles outputs_;
    int takeFile_ = -1;
    RunSettings settings_;
    std::unique_ptr<SystemMidiDevice> devices_;
    std::unique_ptr<MidiSession> midi_;
    LiveInputSource* source_ = nullptr; // owned by the engine's capture device
    std::unique_ptr<ConverterEngine> engine_;

    // What was heard last, from the capture thread.
    std::atomic<int> note_{0};
    std::atomic<double> frequency_{0.0};
    std::atomic<double> level_{-1e9};
    std::atomic<bool> sounding_{false};
    std::atomic<bool> failed_{false};
};

} // namespace cantalo::convert
