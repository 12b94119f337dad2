#pragma once
// What the converter's capture thread tells the window thread, carried so that the capture
// thread never waits, locks or allocates: reports, stop notices, errors and noise-print notices
// go through a fixed ring in the order they happened; the newest report with the arrays the
// displays draw goes through a triple buffer, so the displays can skip to it when the window
// falls behind; noise prints through a triple buffer of their own. A wake-up through an eventfd,
// watched on the window thread, makes Arrived() fire there. A ring that is full (the window
// thread stuck for minutes) drops the event and counts it.

#include <QObject>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/DisplayUpdate.h"
#include "app/Preset.h"
#include "base/TripleBuffer.h"
#include "engine/NoteEvent.h"
#include "midi/ScoreNotes.h"

class QSocketNotifier;

namespace cantalo {

struct ConverterEvent
{
    enum class Kind : std::uint8_t
    {
        kReport,      // `report` holds the record, without its arrays
        kStopped,     // OnConverterStopped
        kError,       // OnConverterError(`code`)
        kNoisePrints, // OnNoisePrintCaptured: the prints are in NoisePrints()
    };
    Kind kind = Kind::kReport;
    std::uint64_t run = 0; // the run of the converter it belongs to
    NoteEvent report;
    ScopeColumns columns;      // of the report's waveform
    score::BlockRecord record; // what the score keeps of the report and its samples
    int code = 0;
};

// One report with copies of the arrays the displays draw; its pointers point into it.
struct DisplayFrame
{
    static constexpr std::size_t kValues = 2048;
    NoteEvent report;
    std::uint64_t run = 0;
    std::array<double, kValues> waveform{};
    std::array<double, kValues> spectrum{};
    std::array<double, kValues> rawSpectrum{};
};

// Noise prints of the two analysis units as the owner keeps them; a unit still collecting has
// none.
struct CapturedPrints
{
    NoisePrint print11025{};
    NoisePrint print44100{};
    bool has11025 = false;
    bool has44100 = false;

    // Keeps the first values of each print given (null: that unit had none).
    void Take(const double* from11025, const double* from44100);
};

class ConverterEvents : public QObject
{
    Q_OBJECT

public:
    explicit ConverterEvents(std::size_t capacity = 4096, QObject* parent = nullptr);
    ~ConverterEvents() override;

    // The capture thread's side (one thread at a time).
    void Push(const ConverterEvent& event);
    void PublishDisplay(const NoteEvent& report, std::uint64_t run);
    void PublishPrints(const double* print11025, const double* print44100);
    void Wake();

    // The window thread's side.
    bool Pop(ConverterEvent& event);
    // The newest frame published since the last call, or null; valid until the next call.
    const DisplayFrame* TakeDisplay();
    // The newest prints published.
    const CapturedPrints& TakePrints();
    std::uint64_t Dropped() const { return dropped_.load(std::memory_order_relaxed); }

signals:
    // On the window thread, after one or more Wake calls.
    void Arrived();

private:
    void OnWake();

    std::vector<ConverterEvent> ring_;
    std::atomic<std::size_t> head_{0}; // next to write; the capture thread's
    std::atomic<std::size_t> tail_{0}; // next to read; the window thread's
    std::atomic<std::uint64_t> dropped_{0};
    std::unique_ptr<TripleBuffer<DisplayFrame>> display_;
    std::unique_ptr<TripleBuffer<CapturedPrints>> prints_;
    int wakeFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace cantalo
