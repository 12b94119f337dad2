/*
 * Runs a thread that compares the writer's frame count with the last one it saw and notes when it
 * last changed. Once the count stands still too long, or the ended flag is set, it marks the input
 * gone, signals the ring and exits.
 */
#include "audio/InputWatch.h"

#include <system_error>

#include "audio/RingWriter.h"

namespace cantalo {

void InputWatch::Start(const RingWriter& writer, const CaptureRing& ring,
                       const std::atomic<bool>* ended)
{
    if (thread_.joinable())
        return;
    gone_.store(false, std::memory_order_release);
    // Set before the thread exists, or Watch could find it false and leave at once.
    watching_ = true;
    try {
        thread_ = std::thread(&InputWatch::Watch, this, &writer, ring, ended);
    } catch (const std::system_error&) {
        watching_ = false; // the input works; only its loss would go unnoticed
    }
}

void InputWatch::Stop()
{
    {
        // Cleared under the mutex so that Watch cannot miss the notification between its check and
        // its sleep.
        std::lock_guard lock(mutex_);
        watching_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::string InputWatch::GoneText(const std::string& deviceName)
{
    return "The sound input \"" + deviceName +
           "\" has stopped delivering sound: its device or sound server has gone";
}

void InputWatch::Watch(const RingWriter* writer, CaptureRing ring, const std::atomic<bool>* ended)
{
    using Clock = std::chrono::steady_clock;
    std::uint64_t frames = writer->FramesWritten();
    auto lastSound = Clock::now();
    std::unique_lock lock(mutex_);
    while (watching_) {
        wake_.wait_for(lock, kLook, [this] { return !watching_; });
        if (!watching_)
            return;
        const bool hasEnded = ended != nullptr && ended->load(std::memory_order_acquire);
        const std::uint64_t now = writer->FramesWritten();
        if (!hasEnded && now != frames) {
            frames = now;
            lastSound = Clock::now();
            continue;
        }
        // Until a first frame is seen the limit is 5000 ms, then 2000 ms; with a look every 100
        // ms, silence is noticed after roughly 2.1 s.
        const auto limit = frames == 0 ? kFirstSoundLimit : kSilentLimit;
        if (hasEnded || Clock::now() - lastSound > limit) {
            // The capture thread wakes, finds the position unreadable and reports it. The ring
            // stays valid until the owner's Release, which stops this watch first.
            gone_.store(true, std::memory_order_release);
            ring.SignalBlock();
            return;
        }
    }
}

} // namespace cantalo
