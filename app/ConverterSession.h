#pragma once
// The converter's runs as the panel turns them on and off: the engine on the sound input, the
// MIDI output that plays every report on the current device, the capture store and file export
// of what was played, and the score of the last run. Everything here runs on the window thread.
//
// The converter's capture thread never waits for this thread: its reports, stop notices, errors
// and noise prints travel through ConverterEvents and are applied here in order, each tagged with
// the run it belongs to, so that nothing of a run is applied after the next TurnOn. Every report
// of a run is played and recorded; the displays show the newest. Failures are shown through the
// deferred messages, from the event loop, never inside the converter's or the output's work.

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/ConverterEvents.h"
#include "app/DeferredMessages.h"
#include "app/Preset.h"
#include "engine/ConverterEngine.h"
#include "midi/MidiCapture.h"
#include "midi/MidiFileExporter.h"
#include "midi/MidiOutput.h"
#include "midi/ScoreExporter.h"

namespace cantalo {

class CaptureSource;
class MidiDevice;
class PanelView;

class ConverterSession : public QObject, private ConverterSink
{
    Q_OBJECT

public:
    // What the session hands on to the panel's other parts as events are applied.
    class Owner
    {
    public:
        // The displays show the newest report of the run applied now; `arrays` is the report
        // whose waveform and spectrum they draw, null before the run's first one.
        virtual void ShowNewest(const NoteEvent& report, const NoteEvent* arrays) = 0;
        // The converter has stopped (also a second time for one stop).
        virtual void ConverterStopped() = 0;
        virtual void NoisePrintsCaptured(const CapturedPrints& prints) = 0;

    protected:
        ~Owner() = default;
    };

    // Makes the converter on a new sound input from `soundInput`. With no `device`, the
    // machine's MIDI devices are made and owned here.
    ConverterSession(Owner& owner, PanelView& view, DeferredMessages& deferred,
                     MessagePresenter& messages,
                     std::function<std::unique_ptr<CaptureSource>()> soundInput, MidiDevice* device,
                     bool noiseRobust, int pitchMethod);
    ~ConverterSession() override;

    // On: a new run with these settings; the capture and the score begin again and the device
    // opens when MIDI output is on. A converter whose input failed is made anew first. False
    // when it could not start (the message has been shown).
    bool TurnOn(const Preset& preset);
    // On, with an audio file played in real time as the sound input instead of the live input:
    // the run ends by itself at the file's end (or at TurnOff) and keeps what was played. The
    // next TurnOn takes the live input again.
    bool TurnOnWithFile(const Preset& preset, const std::string& path);
    bool PlayingFile() const { return fileRun_; }
    void TurnOff();
    // The noise-robust mode and the pitch method (0..2) for this converter and any made anew.
    void SetNoiseRobust(bool on);
    bool NoiseRobust() const { return noiseRobust_; }
    void SetPitchMethod(int method);
    int PitchMethod() const { return pitchMethod_; }
    // The converter's settings for a run: the preset's, with the pitch method.
    ConverterSettings RunSettings(const Preset& preset) const;
    // A new take begins: the capture and the score start again, the file's beginning names the
    // program. Each run does this.
    void BeginTake(int program);
    // A take converted from a file while the converter is off: as BeginTake, and what is still
    // on its way from the last run (its capture thread's own stop notice) is dropped.
    void BeginFileTake(int program);
    ScoreExporter& Score() { return score_; }
    // Closing: the converter stops and nothing turns it on again.
    void Shutdown();
    bool Running() const { return running_; }

    // Export: possible while off with a capture there; as played, or as the score of the last run.
    bool CanExport() const;
    bool ExportTo(const std::string& path);
    bool ExportScoreTo(const std::string& path);

    // The MIDI devices the output can open.
    int DeviceCount() const;
    std::string DeviceName(int deviceId) const;

    ConverterEngine* Engine() { return engine_.get(); }
    MidiOutput& Output() { return output_; }
    const MidiOutput& Output() const { return output_; }
    MidiCapture& Capture() { return capture_; }

    // Reports applied since construction, and reports the window thread could not take.
    std::uint64_t ReportsApplied() const { return reportsApplied_; }
    std::uint64_t ReportsDropped() const { return events_.Dropped(); }
    // While on, how long each application of arrived events took, with the number of reports
    // in it (for the benchmark of the window's cost per report).
    struct Application
    {
        double milliseconds;
        int reports;
    };
    void MeasureApplications(bool on);
    const std::vector<Application>& Applications() const { return applications_; }

signals:
    // After the events that arrived together were applied; `reports` of them were reports.
    void EventsApplied(int reports);

private:
    // ConverterSink
    void OnNote(const NoteEvent& report) override;
    void OnConverterStopped() override;
    void OnNoisePrintCaptured(const double* print11025, const double* print44100) override;
    void OnConverterError(int code) override;

    bool OnWindowThread() const { return std::this_thread::get_id() == windowThread_; }
    void CreateConverter(std::unique_ptr<CaptureSource> source);
    bool Start(const Preset& preset, std::unique_ptr<CaptureSource> file);
    void ApplyEvents();
    void ApplyReport(const ConverterEvent& event);
    void ShowDisplays(std::uint64_t run);
    void ApplyStopped();

    Owner& owner_;
    PanelView& view_;
    DeferredMessages& deferred_;
    std::function<std::unique_ptr<CaptureSource>()> soundInput_;
    bool noiseRobust_; // for a converter made anew
    int pitchMethod_;
    const std::thread::id windowThread_;

    bool running_ = false;
    bool fileRun_ = false; // the converter's input is a file played in real time
    bool shutDown_ = false;
    std::atomic<std::uint64_t> run_{0}; // the run the converter's callbacks belong to
    // The sound input failed while capturing (its device or JACK server gone): the converter
    // made on it cannot start it again, so the next start makes a new one.
    std::atomic<bool> inputFailed_{false};
    NoteEvent shownReport_;                    // the newest report applied, without its arrays
    const DisplayFrame* shownFrame_ = nullptr; // the newest arrays taken, valid until the next
    std::uint64_t reportsApplied_ = 0;
    bool measuring_ = false;
    std::vector<Application> applications_;

    std::unique_ptr<MidiDevice> ownDevice_;
    MidiDevice* device_ = nullptr;
    MidiCapture capture_;
    MidiFileExporter exporter_;
    ScoreExporter score_;
    MidiOutput output_;
    ConverterEvents events_;
    std::unique_ptr<ConverterEngine> engine_;
};

} // namespace cantalo
