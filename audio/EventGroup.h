#pragma once
// Auto-reset events that one thread waits on together, the way a capture thread waits for a block
// boundary or a stop. Set never blocks, locks or allocates, so an audio callback may signal; the
// waiting thread sleeps on a semaphore until one of the events is set.

#include <atomic>
#include <semaphore>

namespace cantalo {

class EventGroup
{
public:
    static constexpr unsigned kMaxEvents = 32;

    // Signals an event (indexes at or above kMaxEvents are ignored). Setting an event that is
    // already set changes nothing.
    void Set(unsigned event);
    void Reset(unsigned event);
    bool IsSet(unsigned event) const;

    // Blocks until an event is set, resets it and returns its index; when several are set, the
    // lowest index wins. No time limit.
    unsigned WaitAny();

private:
    std::atomic<unsigned> signalled_{0};
    // One release per event that goes from reset to set; a wake-up that finds nothing (its event
    // was reset meanwhile) simply waits again.
    std::counting_semaphore<> wake_{0};
};

} // namespace cantalo
