#pragma once
// Watches a started live input for its end: an input whose frames stop coming for a while (its
// device or sound server has gone, or hangs), or whose service says it has ended. Then the input
// counts as gone and the ring is signalled once, so that the capture thread wakes, finds the
// position unreadable and reports a read failure. The watch is a thread of its own, started and
// joined by the input's owner; a watch that cannot start leaves only the loss unnoticed.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "audio/CaptureSource.h"

namespace cantalo {

class RingWriter;

class InputWatch
{
public:
    // How long a started input may deliver nothing before it counts as gone; the first sound
    // may take longer to come.
    static constexpr std::chrono::milliseconds kSilentLimit{2000};
    static constexpr std::chrono::milliseconds kFirstSoundLimit{5000};
    // How often the watch looks.
    static constexpr std::chrono::milliseconds kLook{100};

    InputWatch() = default;
    ~InputWatch() { Stop(); }
    InputWatch(const InputWatch&) = delete;
    InputWatch& operator=(const InputWatch&) = delete;

    // Starts watching the frames `writer` writes into `ring`, and `ended` when given (set by the
    // input's service from any thread). Both must outlive the watch. Does nothing while watching.
    void Start(const RingWriter& writer, const CaptureRing& ring,
               const std::atomic<bool>* ended = nullptr);
    // Ends the watch and waits for its thread; the gone state stays until the next Start.
    void Stop();

    bool IsGone() const { return gone_.load(std::memory_order_acquire); }
    // What an input that has gone says of itself.
    static std::string GoneText(const std::string& deviceName);

private:
    void Watch(const RingWriter* writer, CaptureRing ring, const std::atomic<bool>* ended);

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool watching_ = false; // under mutex_
    std::atomic<bool> gone_{false};
};

} // namespace cantalo
