#include "engine/ConverterEngine.h"

#include <cmath>
#include <new>
#include <span>

#include "audio/CaptureSource.h"
#include "base/ConverterErrors.h"
#include "engine/SingleFrameEstimator.h"
#include "engine/StretchedEstimator.h"

namespace cantalo {

namespace {

// The one engine of the process, for the plain block function of the capture device.
std::atomic<ConverterEngine*> gEngine{nullptr};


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

} // namespace

double NoteBin(int note)
{
    return std::pow(2.0, (note - 21) / 12.0) * 5.108390022675737;
}

ConverterEngine::ConverterEngine(ConverterSink* sink) : sink_(sink)
{
    gEngine.store(this);
    noteCallback_ = sink_ ? sink_->GetNoteCallback() : nullptr;
    estimators_[0] = std::make_unique<SingleFrameEstimator>();
    estimators_[1] = std::make_unique<OnsetVoteEstimator>();
    estimators_[2] = std::make_unique<StretchedEstimator>();
}

ConverterEngine::~ConverterEngine()
{
    // The capture device goes first: it stops and joins the capture thread, which uses the
    // analyzer.
    capture_.reset();
    analyzer_.reset();
    ConverterEngine* self = this;
    gEngine.compare_exchange_strong(self, nullptr);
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
        analyzer_->AddUnit(kUnitRate1, kFrameSize) == -1) {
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

int ConverterEngine::StartConverting(const ConverterSettings& s)
{
    if (!capture_ || !analyzer_) {
        Report(errors::kCannotStart);
        return -1;
    }
    // An invalid value is reported by its setter and the old one stays in force.
    SetLevels(s.minLevel, s.onsetLevel, s.maxLevel);
    SetInstrument(s.method, s.methodParam);
    SetNoteRange(s.lowNote, s.highNote);
    SetPitchBendRange(s.bendRange);
    SetCalibration(s.calibration);
    SetOnsetControl(s.onsetControl);
    SetScale(s.scaleEnabled, s.scaleKey, s.scaleKind);
    SetFilter(s.filterMode, s.noisePrint11025, s.noisePrint44100);
    if (IsConverting())
        return 0;

    events_.fill(NoteEvent{});
    eventIndex_ = 0;
    if (const int code = capture_->Start(); code != 0) {
        Report(code);
        return -1;
    }
    converting_.store(1, std::memory_order_relaxed);
    attack_.Clear();
    return 0;
}

int ConverterEngine::StopConverting()
{
    // The exchange makes a stop from the capture thread and one from the user-interface thread
    // run the steps below once.
    if (!converting_.exchange(0, std::memory_order_relaxed))
        return 0;
    if (const int code = capture_->Stop(); code != 0)
        Report(code);
    if (noiseCapturePending_.exchange(0, std::memory_order_relaxed))
        ReportNoisePrints();
    return 0;
}

void ConverterEngine::ReportNoisePrints()
{
    if (sink_ && analyzer_)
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

int ConverterEngine::SetFilter(int mode, const double* print11025, const double* print44100)
{
    if (!analyzer_) {
        Report(errors::kInvalidFilter);
        return -1;
    }
    analyzer_->SetFilter(0, mode, PrintSpan(print11025));
    analyzer_->SetFilter(1, mode, PrintSpan(print44100));
    return 0;
}

const double* ConverterEngine::GetNoisePrint() const
{
    return analyzer_ ? analyzer_->GetNoisePrint(0) : nullptr;
}

void ConverterEngine::CaptureNoisePrint()
{
    noiseCapturePending_.store(1, std::memory_order_relaxed);
    if (analyzer_) {
        analyzer_->BeginNoiseCapture(0);
        analyzer_->BeginNoiseCapture(1);
    }
}

void ConverterEngine::ProcessCapturedSamples(const short* samples, unsigned count)
{
    if (ConverterEngine* engine = gEngine.load(std::memory_order_acquire))
        engine->ProcessBlocks(samples, count);
}

void ConverterEngine::ProcessBlocks(const short* samples, unsigned count)
{
    if (!samples || count < kBlockSize)
        return;
    for (unsigned b = 0; b < count / kBlockSize; ++b) {
        if (analyzer_)
            analyzer_->ProcessBlock(samples + b * kBlockSize, kBlockSize);
        AnalyzeFrame();
    }
}

void ConverterEngine::PollNoiseCapture()
{
    if (noiseCapturePending_.load(std::memory_order_relaxed) && !analyzer_->IsCapturingNoise(0) &&
        noiseCapturePending_.exchange(0, std::memory_order_relaxed))
        ReportNoisePrints();
}

void ConverterEngine::OnCaptureStopped()
{
    StopConverting();
    if (sink_)
        sink_->OnConverterStopped();
}

} // namespace cantalo
