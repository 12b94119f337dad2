#pragma once
// Hands values from one thread to another without locks and without either side ever waiting:
// the writer fills its back slot and publishes it; the reader takes the latest published slot
// when it wants. Three slots rotate between the writer, the reader and the hand-over, so the
// writer never writes a slot the reader is reading. One writer thread and one reader thread.

#include <array>
#include <atomic>

namespace cantalo {

template <typename T> class TripleBuffer
{
public:
    // Every slot starts as a copy of `initial` (this is where a slot's size is set).
    explicit TripleBuffer(const T& initial = T()) : slots_{initial, initial, initial} {}

    // Writer: the slot to fill, then Publish.
    T& Back() { return slots_[back_]; }
    void Publish() { back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kSlot; }

    // Reader: takes the latest published slot, if one came since the last Take; true then.
    bool Take()
    {
        if ((middle_.load(std::memory_order_relaxed) & kFresh) == 0)
            return false;
        front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kSlot;
        return true;
    }
    // Reader: the slot taken last (the initial value before any).
    const T& Front() const { return slots_[front_]; }

private:
    static constexpr unsigned kSlot = 3;
    static constexpr unsigned kFresh = 4;

    std::array<T, 3> slots_;
    unsigned back_ = 0;               // the writer's
    std::atomic<unsigned> middle_{1}; // the hand-over, with kFresh once published
    unsigned front_ = 2;              // the reader's
};

} // namespace cantalo
