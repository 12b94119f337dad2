#include "midi/JackServerWatch.h"

#include <jack/jack.h>

#include <mutex>
#include <thread>
#include <vector>

#include "audio/QuietProbe.h"

namespace cantalo {

// The flags of abandoned clients, kept for the rest of the process: libjack may still set them.
void JackServerWatch::SetAside(std::unique_ptr<Flag> flag)
{
    static std::mutex mutex;
    static auto* kept = new std::vector<std::unique_ptr<Flag>>;
    std::lock_guard lock(mutex);
    kept->push_back(std::move(flag));
}

JackServerWatch::JackServerWatch(const std::string& clientName)
{
    jack_status_t status{};
    const QuietProbe quiet; // no server is an answer, not an error
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (client_) {
        flag_->gone = false;
        jack_on_shutdown(client_, &JackServerWatch::OnShutdown, flag_.get());
    }
}

JackServerWatch::~JackServerWatch()
{
    if (client_ && MustAbandon()) {
        // libjack keeps the client, and calls its shutdown callback if the server ends later.
        SetAside(std::move(flag_));
        return;
    }
    if (client_)
        jack_client_close(client_);
}

bool JackServerWatch::ServerHung() const
{
    if (client_ == nullptr || flag_->gone)
        return false;
    jack_nframes_t frames = 0;
    jack_time_t started = 0;
    jack_time_t next = 0;
    float period = 0.0f;
    if (jack_get_cycle_times(client_, &frames, &started, &next, &period) != 0 || next == 0)
        return false; // no cycle to go by yet
    const auto limit = std::chrono::duration_cast<std::chrono::microseconds>(kHungLimit);
    return jack_get_time() > next + static_cast<jack_time_t>(limit.count());
}

bool JackServerWatch::WaitForCycles(unsigned cycles, std::chrono::milliseconds limit) const
{
    if (client_ == nullptr)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Frame times at the start of the current cycle; the server's clock, shared with us.
    const jack_nframes_t first = jack_last_frame_time(client_);
    const jack_nframes_t wanted = cycles * jack_get_buffer_size(client_);
    while (static_cast<jack_nframes_t>(jack_last_frame_time(client_) - first) < wanted) {
        if (MustAbandon() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void JackServerWatch::OnShutdown(void* flag)
{
    static_cast<Flag*>(flag)->gone = true;
}

} // namespace cantalo
