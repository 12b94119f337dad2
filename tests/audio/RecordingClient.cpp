/*
 * Turns the capture callbacks into a log that a test can wait on and read from another thread.
 * Each callback appends to the shared vectors under one mutex, releases it and then wakes the
 * waiters, which check their condition again until it holds or the time is up. The readers return
 * copies, so a test can go through a result while further calls come in. The hooks run last, with
 * the call already on record and the mutex free, so they may use this client themselves.
 */
#include "tests/audio/RecordingClient.h"

namespace cantalo::test {

RecordingClient::RecordingClient() : owner_(std::this_thread::get_id()) {}

void RecordingClient::OnCaptureStarted()
{
    Record("started");
}

void RecordingClient::OnCaptureStopped()
{
    Record("stopped");
    if (onStopped)
        onStopped();
}

void RecordingClient::OnCaptureError(int code)
{
    Record("error " + std::to_string(code));
}

void RecordingClient::OnBlock(const short* samples, unsigned count)
{
    {
        // The call, its count and its samples go in under one lock, so a waiter that sees the
        // samples also finds the call on record.
        std::lock_guard lock(mutex_);
        calls_.push_back({"block " + std::to_string(count), std::this_thread::get_id() == owner_});
        blockCounts_.push_back(count);
        samples_.insert(samples_.end(), samples, samples + count);
    }
    changed_.notify_all();
    if (onBlock)
        onBlock(samples, count);
}

void RecordingClient::Record(std::string what)
{
    {
        std::lock_guard lock(mutex_);
        calls_.push_back({std::move(what), std::this_thread::get_id() == owner_});
    }
    changed_.notify_all();
}

std::vector<RecordingClient::Call> RecordingClient::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingClient::Names() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const Call& call : calls_)
        names.push_back(call.what);
    return names;
}

std::vector<unsigned> RecordingClient::BlockCounts() const
{
    std::lock_guard lock(mutex_);
    return blockCounts_;
}

std::vector<short> RecordingClient::Samples() const
{
    std::lock_guard lock(mutex_);
    return samples_;
}

std::size_t RecordingClient::SampleCount() const
{
    std::lock_guard lock(mutex_);
    return samples_.size();
}

bool RecordingClient::WaitUntil(const std::function<bool(const std::vector<Call>&)>& done,
                                std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // The condition runs with the mutex held, so it must look only at the vector it is given:
    // Calls() or Names() would lock the same mutex again on the same thread.
    return changed_.wait_for(lock, timeout, [&] { return done(calls_); });
}

bool RecordingClient::WaitForCall(const std::string& what, std::size_t times,
                                  std::chrono::milliseconds timeout)
{
    return WaitUntil(
        [&](const std::vector<Call>& calls) {
            // Counting starts from the first call at every check, so calls made before the wait
            // began count too.
            std::size_t seen = 0;
            for (const Call& call : calls)
                seen += call.what == what ? 1 : 0;
            return seen >= times;
        },
        timeout);
}

bool RecordingClient::WaitForSamples(std::size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return samples_.size() >= count; });
}

bool RecordingClient::WaitForCalls(std::size_t count, std::chrono::milliseconds timeout)
{
    return WaitUntil([count](const std::vector<Call>& calls) { return calls.size() >= count; },
                     timeout);
}

} // namespace cantalo::test
