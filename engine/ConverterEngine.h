#pragma once
// Turns captured sound into one NoteEvent per 2048-sample block. Owns the capture device and the
// signal analyzer, runs the analysis and the note decision on the capture thread and hands each
// record to its sink. Failures are negative codes (base/ConverterErrors.h), reported to the
// sink's OnConverterError; the failing operation returns -1.
//
// Threads. The owner's thread creates, drives and destroys the engine; the capture thread
// analyses. A stop ends the delivery in progress at the next block, and a start waits for the
// last run's capture thread to end before it resets anything that thread used, so no block of
// one run is analysed in another. Destroying a converting engine stops it first. A capture
// thread that the destruction gave up waiting for (it is blocked in the sink) touches nothing of
// the engine or the sink once the sink returns.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/CaptureDevice.h"
#include "engine/ConverterSink.h"
#include "engine/NoteEvent.h"
#include "engine/PitchEstimator.h"
#include "engine/SignalAnalyzer.h"

namespace cantalo {

class CaptureSource;

// Everything StartConverting applies, in the order it applies it: the engine's copy of the
// settings for one start, built from the panel's preset by app/PresetSettings (or from the
// command line). The engine keeps the values in its own fields from then on.
struct ConverterSettings
{
    double minLevel = 0.0;
    double onsetLevel = 0.0;
    double maxLevel = 0.0;
    int method = 0;
    double methodParam = 0.00025;
    int lowNote = 36;
    int highNote = 108;
    int bendRange = 12;
    int calibration = 0;
    int onsetControl = 13;
    int scaleEnabled = 0;
    int scaleKey = 24;
    int scaleKind = 0;
    int filterMode = 0;
    const double* noisePrint11025 = nullptr; // 1024 values, or null to keep the current print
    const double* noisePrint44100 = nullptr;
    // The prints' levels (1024 values each, both or neither), for the noise-robust mode's
    // power subtraction; null: the level collected with the print, if it is the print given.
    const double* noiseLevel11025 = nullptr;
    const double* noiseLevel44100 = nullptr;
};

class ConverterEngine final : private CaptureClient
{
public:
    static constexpr unsigned kBaseRate = 44100;
    static constexpr unsigned kBlockSize = 2048;
    static constexpr unsigned kFrameSize = 2048; // samples per analysis window of both units
    static constexpr unsigned kUnitRate0 = 11025;
    static constexpr unsigned kUnitRate1 = 44100;
    // Unit 1's noise-reduced bins: those that bound the bins of unit 0 that the estimators read
    // (the lower half) when the units are merged. Nothing reads the rest (the brightness reads
    // the raw spectrum), so they are not reduced.
    static constexpr unsigned kReducedBins1 = kFrameSize / 2 / (kUnitRate1 / kUnitRate0);
    static constexpr unsigned kHistory = 16;
    static constexpr unsigned kMirror = 6144;
    static constexpr int kRecords = 16;

    ~ConverterEngine();
    ConverterEngine(const ConverterEngine&) = delete;
    ConverterEngine& operator=(const ConverterEngine&) = delete;

    // Owner-facing operations.
    int IsConverting() const { return converting_.load(std::memory_order_acquire); }
    int StartConverting(const ConverterSettings& settings);
    // What StartConverting applies before it starts, without starting: for an engine fed
    // through ProcessBlocks. An invalid value is reported by its setter and the old one stays.
    void ApplySettings(const ConverterSettings& settings);
    int StopConverting();
    // Waits (at most 1.2 s) for the capture thread of the last run to end, as a start does;
    // true when none is left. After it nothing of that run reaches the sink any more.
    bool WaitForCaptureThread();
    void TriggerOnset();
    int SetLevels(double minLevel, double onsetLevel, double maxLevel);
    int SetInstrument(int method, double methodParam);
    int SetNoteRange(int lowNote, int highNote);
    int SetPitchBendRange(int semitones);
    int SetCalibration(int value);
    int SetOnsetControl(int value);
    int SetScale(int enabled, int key, int kind);
    // A print whose values are not all finite is refused (-25) and nothing changes. Levels are
    // given with both prints or not at all, and must be finite too.
    int SetFilter(int mode, const double* print11025, const double* print44100,
                  const double* level11025 = nullptr, const double* level44100 = nullptr);
    const double* GetNoisePrint() const;
    // The level of a unit's print (0: 11025 Hz, 1: 44100 Hz) as of the last block, or null
    // while a print is being collected or when the engine holds none.
    const double* GetNoiseLevel(int unit) const;
    // Noise-robust mode, off at the start and kept across runs: lower pitch gates for method 0,
    // in loud noise a note's pitch carried over the first block without one and, with noise
    // reduction on and the print's level known, the noise's power subtracted from the spectra
    // instead of the print from the log spectra. Any thread; from the next block on.
    void SetNoiseRobust(bool on);
    bool NoiseRobust() const { return noiseRobust_.load(std::memory_order_relaxed) != 0; }
    void CaptureNoisePrint();

    // Analyses whole 2048-sample blocks of 16-bit mono samples at 44100 Hz on the caller's
    // thread, as the capture thread does with what it captures; what is left of a count that is
    // not a whole number of blocks is dropped.
    void ProcessBlocks(const short* samples, unsigned count) { OnBlock(samples, count); }

    // Read access for tests and tools.
    double MinLevel() const { return minLevel_.load(std::memory_order_relaxed); }
    double OnsetLevel() const { return onsetLevel_.load(std::memory_order_relaxed); }
    double MaxLevel() const { return maxLevel_.load(std::memory_order_relaxed); }
    int Method() const { return method_.load(std::memory_order_relaxed); }
    double MethodParam() const { return methodParam_.load(std::memory_order_relaxed); }
    int LowNote() const { return lowNote_.load(std::memory_order_relaxed); }
    int HighNote() const { return highNote_.load(std::memory_order_relaxed); }
    double LowBin() const { return lowBin_.load(std::memory_order_relaxed); }
    double HighBin() const { return highBin_.load(std::memory_order_relaxed); }
    int BendRange() const { return bendRange_.load(std::memory_order_relaxed); }
    int Calibration() const { return calibration_; }
    int OnsetControl() const { return onsetControl_.load(std::memory_order_relaxed); }
    int ScaleEnabled() const { return scaleEnabled_; }
    int ScaleKey() const { return scaleKey_; }
    int ScaleKind() const { return scaleKind_; }
    const AttackState& Attack() const { return attack_; }
    int OnsetRequested() const { return onsetRequest_.load(std::memory_order_relaxed); }
    int EventIndex() const { return eventIndex_; }
    const NoteEvent& Record(int index) const { return events_[index]; }
    const SignalAnalyzer* Analyzer() const { return analyzer_.get(); }
    SignalAnalyzer* Analyzer() { return analyzer_.get(); }

private:
    friend std::unique_ptr<ConverterEngine> CreateConverterEngine(ConverterSink*,
                                                                  std::unique_ptr<CaptureSource>);
    explicit ConverterEngine(ConverterSink* sink);
    bool Construct(std::unique_ptr<CaptureSource> source);

    // Analyses the block the analyzer has just taken; `live` is the delivering thread's view of
    // the engine's life.
    void AnalyzeFrame(const std::atomic<bool>& live);
    void PollNoiseCapture();
    // Reports the current prints; `analysingThread` says which view of them the caller may read.
    void ReportNoisePrints(bool analysingThread);
    void Report(int code);
    // CaptureClient: whole 2048-sample blocks of 16-bit mono samples at 44100 Hz.
    void OnBlock(const short* samples, unsigned count) override;
    void OnCaptureStarted() override {}
    void OnCaptureStopped() override;
    void OnCaptureError(int code) override { Report(code); }

    // False once the engine is being destroyed. A capture thread holds its own reference from
    // the start of a delivery, so that one coming back from the sink after the engine has gone
    // returns at once, without touching the engine.
    const std::shared_ptr<std::atomic<bool>> live_ = std::make_shared<std::atomic<bool>>(true);
    ConverterSink* sink_;
    std::array<NoteEvent, kRecords> events_{};
    int eventIndex_ = 0;
    bool carriedOver_ = false; // the last record's pitch was carried over by the estimator
    std::unique_ptr<CaptureDevice> capture_;
    std::unique_ptr<SignalAnalyzer> analyzer_;
    std::unique_ptr<PitchEstimator> estimators_[3];

    // Settings and flags: written by the user-interface thread, read by the capture thread at
    // its next block. Relaxed atomics: no locks and no ordering between them is needed.
    std::atomic<int> converting_{0};
    // Counts stops: a delivery that began in another run ends at its next block.
    std::atomic<std::uint64_t> run_{0};
    std::atomic<double> minLevel_{0.0};
    std::atomic<double> onsetLevel_{0.0};
    std::atomic<double> maxLevel_{0.0};
    std::atomic<int> method_{0};
    std::atomic<double> methodParam_{0.00025};
    std::atomic<int> lowNote_{36};
    std::atomic<int> highNote_{108};
    std::atomic<double> lowBin_{11.467947856831545};
    std::atomic<double> highBin_{823.8295194421898};
    std::atomic<int> bendRange_{12};
    int calibration_ = 0;
    std::atomic<int> onsetControl_{13};
    std::atomic<int> onsetRequest_{0};
    std::atomic<int> noiseRobust_{0};
    int scaleEnabled_ = 0;
    int scaleKey_ = 24;
    int scaleKind_ = 0;
    std::atomic<int> noiseCapturePending_{0};
    AttackState attack_;
};

// Builds the engine on a capture source (live input or a file), or returns null when a step
// failed; the failure has then been reported to the sink.
std::unique_ptr<ConverterEngine> CreateConverterEngine(ConverterSink* sink,
                                                       std::unique_ptr<CaptureSource> source);

// Spectrum position of note n in bins of the 11025 Hz unit.
double NoteBin(int note);

} // namespace cantalo
