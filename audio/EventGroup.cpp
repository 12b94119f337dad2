/*
 * Keeps the events as bits of one atomic word and pairs each bit that turns on with one semaphore
 * release, so WaitAny sleeps until there may be a bit to claim.
 */
#include "audio/EventGroup.h"

#include <bit>

namespace cantalo {

void EventGroup::Set(unsigned event)
{
    if (event >= kMaxEvents)
        return;
    const unsigned mask = 1u << event;
    if ((signalled_.fetch_or(mask, std::memory_order_acq_rel) & mask) == 0)
        wake_.release();
}

void EventGroup::Reset(unsigned event)
{
    if (event < kMaxEvents)
        signalled_.fetch_and(~(1u << event), std::memory_order_acq_rel);
}

bool EventGroup::IsSet(unsigned event) const
{
    return event < kMaxEvents && (signalled_.load(std::memory_order_acquire) >> event & 1u) != 0;
}

unsigned EventGroup::WaitAny()
{
    for (;;) {
        wake_.acquire();
        unsigned current = signalled_.load(std::memory_order_acquire);
        while (current != 0) {
            // Isolates the lowest set bit: 0b0110 gives 0b0010, so index 1 is returned and bit 2
            // stays set for its own release.
            const unsigned lowest = current & (~current + 1);
            if (signalled_.compare_exchange_weak(current, current & ~lowest,
                                                 std::memory_order_acq_rel))
                return static_cast<unsigned>(std::countr_zero(lowest));
        }
    }
}

} // namespace cantalo
