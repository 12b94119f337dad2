/*
 * Moves converter events from the capture thread to the window thread. The writer fills a ring
 * slot or triple-buffer back slot, publishes it and then wakes; the eventfd turns that into
 * Arrived, after which the reader pops. Several wakes can merge into one Arrived, so a receiver
 * must call Pop until it returns false.
 */
#include "app/ConverterEvents.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace cantalo {

// One slot stays empty to tell a full ring from an empty one, so 4096 slots hold 4095 events and
// fewer than 2 could hold none.
ConverterEvents::ConverterEvents(std::size_t capacity, QObject* parent)
    : QObject(parent), ring_(std::max<std::size_t>(capacity, 2)),
      display_(std::make_unique<TripleBuffer<DisplayFrame>>()),
      prints_(std::make_unique<TripleBuffer<CapturedPrints>>())
{
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ >= 0) {
        notifier_ = new QSocketNotifier(wakeFd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &ConverterEvents::OnWake);
    }
}

ConverterEvents::~ConverterEvents()
{
    // The notifier goes first, so that it never watches a closed descriptor.
    delete notifier_;
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

void ConverterEvents::Push(const ConverterEvent& event)
{
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t next = (head + 1) % ring_.size();
    // Full when the next slot is the reader's: with 4 slots, head 3 and tail 0, next is 0 and
    // three events wait. The acquire pairs with Pop's release, so a slot is reused only after it
    // was copied out.
    if (next == tail_.load(std::memory_order_acquire)) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    ring_[head] = event;
    // The arrays belong to the caller and may be gone when the window thread reads the event.
    ring_[head].report.spectrum = nullptr;
    ring_[head].report.waveform = nullptr;
    ring_[head].report.rawSpectrum = nullptr;
    head_.store(next, std::memory_order_release);
}

void ConverterEvents::PublishDisplay(const NoteEvent& report, std::uint64_t run)
{
    DisplayFrame& frame = display_->Back();
    frame.report = report;
    frame.run = run;
    const auto copy = [](const double* from, int count,
                         std::array<double, DisplayFrame::kValues>& to, const double*& pointer) {
        if (from == nullptr) {
            pointer = nullptr;
            return;
        }
        const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)),
                                             DisplayFrame::kValues);
        std::copy_n(from, n, to.begin());
        pointer = to.data();
    };
    copy(report.waveform, report.waveformCount, frame.waveform, frame.report.waveform);
    copy(report.spectrum, report.spectrumCount, frame.spectrum, frame.report.spectrum);
    copy(report.rawSpectrum, report.spectrumCount, frame.rawSpectrum, frame.report.rawSpectrum);
    display_->Publish();
}

void CapturedPrints::Take(const double* from11025, const double* from44100)
{
    // Both flags are set anew because the slot is reused: an older print may still lie in an array
    // whose flag is now false.
    has11025 = from11025 != nullptr;
    has44100 = from44100 != nullptr;
    if (from11025)
        std::copy_n(from11025, print11025.size(), print11025.begin());
    if (from44100)
        std::copy_n(from44100, print44100.size(), print44100.begin());
}

void ConverterEvents::PublishPrints(const double* print11025, const double* print44100)
{
    prints_->Back().Take(print11025, print44100);
    prints_->Publish();
}

void ConverterEvents::Wake()
{
    // Never blocks: a counter that is already high only stays high.
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0)
        (void)::write(wakeFd_, &one, sizeof one);
}

bool ConverterEvents::Pop(ConverterEvent& event)
{
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire))
        return false;
    event = ring_[tail];
    tail_.store((tail + 1) % ring_.size(), std::memory_order_release);
    return true;
}

const DisplayFrame* ConverterEvents::TakeDisplay()
{
    return display_->Take() ? &display_->Front() : nullptr;
}

const CapturedPrints& ConverterEvents::TakePrints()
{
    // With nothing new published, the front still holds the last prints, and they are returned
    // again.
    prints_->Take();
    return prints_->Front();
}

void ConverterEvents::OnWake()
{
    // Reading resets the counter. It comes before the signal, so a Wake during the handlers raises
    // another one.
    std::uint64_t count = 0;
    (void)::read(wakeFd_, &count, sizeof count);
    emit Arrived();
}

} // namespace cantalo
