#include "engine/ConverterEngine.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>

#include "audio/CaptureSource.h"
#include "base/ConverterErrors.h"
#include "engine/SingleFrameEstimator.h"
#include "engine/StretchedEstimator.h"

namespace cantalo {

namespace {

bool InRange(int value, unsigned low, unsigned high)
{
    const auto v = static_cast<unsigned>(value); // negative values fail as large ones
    return v >= low && v <= high;
}

std::span<const double> PrintSpan(const double* print)
{
    return print ? std::span<const double>(print, AnalysisUnit::kKeptPrintValues)
                 : std::span<const double>();
}

// A print subtracted from the spectra must be finite, or every spectrum turns into NaN or
// infinity and nothing sounds.
bool IsFinitePrint(const double* print)
{
    const std::span<const double> values = PrintSpan(print);
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

double NoteBin(int note)
{
    return std::pow(2.0, (note - 21) / 12.0) * 5.108390022675737;
}

ConverterEngine::ConverterEngine(ConverterSink* sink) : sink_(sink)
{
    estimators_[0] = std::make_unique<SingleFrameEstimator>();
    estimators_[1] = std::make_unique<OnsetVoteEstimator>();
    estimators_[2] = std::make_unique<StretchedEstimator>();
}

ConverterEngine::~ConverterEngine()
{
    // Stop first, once, so that the sink hears of it while everything still exists.
    StopConverting();
    // From here on the capture thread calls nothing more on the sink, and one that comes back
    // from the sink after the device gave up waiting for it returns without touching anything.
    live_->store(false, std::memory_order_release);
    // The capture device goes before the analyzer: it waits for the capture thread.
    capture_.reset();
    analyzer_.reset();
}

bool ConverterEngine::Construct(std::unique_ptr<CaptureSource> source)
{
    try {
        capture_ = std::make_unique<CaptureDevice>(std::move(source));
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (const int code = capture_->Open(this, kBlockSize); code != 0) {
        Report(code);
        capture_.reset();
        return false;
    }
    analyzer_ = CreateSignalAnalyzer(kBaseRate, kBlockSize, kHistory, kMirror);
    if (!analyzer_) {
        Report(errors::kInputBuffer);
        capture_.reset();
        return false;
    }
    if (analyzer_->AddUnit(kUnitRate0, kFrameSize) == -1 ||
        analyzer_->AddUnit(kUnitRate1, kFrameSize, kReducedBins1) == -1) {
        Report(errors::kInputBuffer);
        analyzer_.reset();
        capture_.reset();
        return false;
    }
    return true;
}

std::unique_ptr<ConverterEngine> CreateConverterEngine(ConverterSink* sink,
                                                       std::unique_ptr<CaptureSource> source)
{
    std::unique_ptr<ConverterEngine> engine(new (std::nothrow) ConverterEngine(sink));
    if (!engine || !engine->Construct(std::move(source)))
        return nullptr;
    return engine;
}

void ConverterEngine::Report(int code)
{
    if (sink_)
        sink_->OnConverterError(code);
}

void ConverterEngine::ApplySettings(const ConverterSettings& s)
{
    // An invalid value is reported by its setter and the old one stays in force.
    SetLevels(s.minLevel, s.onsetLevel, s.maxLevel);
    SetInstrument(s.method, s.methodParam);
    SetNoteRange(s.lowNote, s.highNote);
    SetPitchBendRange(s.bendRange);
    SetCalibration(s.calibration);
    SetOnsetControl(s.onsetControl);
    SetScale(s.scaleEnabled, s.scaleKey, s.scaleKind);
    SetFilter(s.filterMode, s.noisePrint11025, s.noisePrint44100, s.noiseLevel11025,
              s.noiseLevel44100);
}

int ConverterEngine::StartConverting(const ConverterSettings& s)
{
    if (!capture_ || !analyzer_) {
        Report(errors::kCannotStart);
        return -1;
    }
    ApplySettings(s);
    if (IsConverting())
        return 0;

    // The last run's capture thread may still be finishing its block; nothing it uses is reset
    // before it has ended.
    if (!capture_->WaitForCaptureThread()) {
        Report(errors::kCaptureStart);
        return -1;
    }
    // Everything the first block reads is in place before the device starts. A manual onset
    // asked for while idle belongs to no sound of this run.
    events_.fill(NoteEvent{});
    eventIndex_ = 0;
    carriedOver_ = false;
    attack_.Clear();
    onsetRequest_.store(0, std::memory_order_relaxed);
    // Converting before the first block, so that a capture thread that fails at once stops
    // this run.
    converting_.store(1, std::memory_order_release);
    if (const int code = capture_->Start(); code != 0) {
        converting_.store(0, std::memory_order_release);
        Report(code);
        return -1;
    }
    return 0;
}

int ConverterEngine::StopConverting()
{
    // The exchange makes a stop from the capture thread and one from the user-interface thread
    // run the steps below once.
    if (!converting_.exchange(0, std::memory_order_acq_rel))
        return 0;
    // The delivery in progress ends at its next block.
    run_.fetch_add(1, std::memory_order_acq_rel);
    const std::shared_ptr<std::atomic<bool>> live = live_;
    const bool analysingThread = capture_->OnCaptureThread();
    // The device's stop reports to the sink, which may take its time.
    const int code = capture_->Stop();
    if (!live->load(std::memory_order_acquire))
        return 0;
    if (code != 0)
        Report(code);
    if (noiseCapturePending_.exchange(0, std::memory_order_relaxed))
        ReportNoisePrints(analysingThread);
    return 0;
}

bool ConverterEngine::WaitForCaptureThread()
{
    return !capture_ || capture_->WaitForCaptureThread();
}

void ConverterEngine::ReportNoisePrints(bool analysingThread)
{
    if (!sink_ || !analyzer_)
        return;
    if (analysingThread)
        sink_->OnNoisePrintCaptured(analyzer_->GetNoisePrintInUse(0),
                                    analyzer_->GetNoisePrintInUse(1));
    else
        sink_->OnNoisePrintCaptured(analyzer_->GetNoisePrint(0), analyzer_->GetNoisePrint(1));
}

void ConverterEngine::TriggerOnset()
{
    onsetRequest_.store(1, std::memory_order_relaxed);
}

int ConverterEngine::SetLevels(double minLevel, double onsetLevel, double maxLevel)
{
    if (!(minLevel <= onsetLevel && onsetLevel <= maxLevel && maxLevel <= 0.0)) {
        Report(errors::kInvalidLevels);
        return -1;
    }
    minLevel_.store(minLevel, std::memory_order_relaxed);
    onsetLevel_.store(onsetLevel, std::memory_order_relaxed);
    maxLevel_.store(maxLevel, std::memory_order_relaxed);
    return 0;
}

int ConverterEngine::SetInstrument(int method, double methodParam)
{
    attack_.Clear();
    if (!InRange(method, 0, 2)) {
        Report(errors::kInvalidInstrument);
        return -1;
    }
    method_.store(method, std::memory_order_relaxed);
    if (method == 2) {
        if (!(methodParam >= 0.0 && methodParam <= 0.0025)) {
            Report(errors::kInvalidInstrument);
            return -1;
        }
        methodParam_.store(methodParam, std::memory_order_relaxed);
    }
    return 0;
}

int ConverterEngine::SetNoteRange(int lowNote, int highNote)
{
    if (!InRange(lowNote, 21, 108) || !InRange(highNote, 21, 108) || highNote < lowNote + 10) {
        Report(errors::kInvalidNoteRange);
        return -1;
    }
    lowNote_.store(lowNote, std::memory_order_relaxed);
    highNote_.store(highNote, std::memory_order_relaxed);
    lowBin_.store(NoteBin(lowNote - 1), std::memory_order_relaxed);
    highBin_.store(NoteBin(highNote + 1), std::memory_order_relaxed);
    return 0;
}

int ConverterEngine::SetPitchBendRange(int semitones)
{
    if (!InRange(semitones, 1, 36)) {
        Report(errors::kInvalidBendRange);
        return -1;
    }
    bendRange_.store(semitones, std::memory_order_relaxed);
    return 0;
}

int ConverterEngine::SetCalibration(int value)
{
    if (value < -600 || value > 600) {
        Report(errors::kInvalidCalibration);
        return -1;
    }
    calibration_ = value;
    return 0;
}

int ConverterEngine::SetOnsetControl(int value)
{
    if (!InRange(value, 0, 26)) {
        Report(errors::kInvalidOnsetControl);
        return -1;
    }
    onsetControl_.store(value, std::memory_order_relaxed);
    return 0;
}

int ConverterEngine::SetScale(int enabled, int key, int kind)
{
    if (!InRange(enabled, 0, 1) || !InRange(key, 21, 32) || !InRange(kind, 0, 3)) {
        Report(errors::kInvalidScale);
        return -1;
    }
    scaleEnabled_ = enabled;
    scaleKey_ = key;
    scaleKind_ = kind;
    return 0;
}

int ConverterEngine::SetFilter(int mode, const double* print11025, const double* print44100,
                               const double* level11025, const double* level44100)
{
    const bool levels = level11025 || level44100;
    if (!analyzer_ || !IsFinitePrint(print11025) || !IsFinitePrint(print44100) ||
        (levels && (!print11025 || !print44100 || !level11025 || !level44100 ||
                    !IsFinitePrint(level11025) || !IsFinitePrint(level44100)))) {
        Report(errors::kInvalidFilter);
        return -1;
    }
    analyzer_->SetFilter(0, mode, PrintSpan(print11025), PrintSpan(level11025));
    analyzer_->SetFilter(1, mode, PrintSpan(print44100), PrintSpan(level44100));
    return 0;
}

const double* ConverterEngine::GetNoisePrint() const
{
    return analyzer_ ? analyzer_->GetNoisePrint(0) : nullptr;
}

const double* ConverterEngine::GetNoiseLevel(int unit) const
{
    return analyzer_ ? analyzer_->GetNoiseLevel(unit) : nullptr;
}

void ConverterEngine::SetNoiseRobust(bool on)
{
    noiseRobust_.store(on ? 1 : 0, std::memory_order_relaxed);
    if (analyzer_)
        analyzer_->SetNoiseRobust(on);
}

void ConverterEngine::CaptureNoisePrint()
{
    // The units are asked first: a capture thread that saw the request pending before they
    // were would report the old prints as the new ones.
    if (analyzer_) {
        analyzer_->BeginNoiseCapture(0);
        analyzer_->BeginNoiseCapture(1);
    }
    noiseCapturePending_.store(1, std::memory_order_release);
}

void ConverterEngine::OnBlock(const short* samples, unsigned count)
{
    if (!samples || count < kBlockSize)
        return;
    const std::shared_ptr<std::atomic<bool>> live = live_;
    const std::uint64_t run = run_.load(std::memory_order_acquire);
    for (unsigned block = 0; block < count / kBlockSize; ++block) {
        // Checked before anything of the engine is touched: the last block's sink call may
        // have outlived the engine.
        if (!live->load(std::memory_order_acquire) || run_.load(std::memory_order_acquire) != run)
            return;
        if (analyzer_)
            analyzer_->ProcessBlock(samples + block * kBlockSize, kBlockSize);
        AnalyzeFrame(*live);
    }
}

void ConverterEngine::PollNoiseCapture()
{
    if (noiseCapturePending_.load(std::memory_order_acquire) && !analyzer_->IsCapturingNoise(0) &&
        noiseCapturePending_.exchange(0, std::memory_order_relaxed))
        ReportNoisePrints(true);
}

void ConverterEngine::OnCaptureStopped()
{
    const std::shared_ptr<std::atomic<bool>> live = live_;
    ConverterSink* sink = sink_;
    StopConverting();
    if (live->load(std::memory_order_acquire) && sink)
        sink->OnConverterStopped();
}

} // namespace cantalo
