#pragma once
// A capture client for the tests: records every call with the thread it came on and keeps the
// delivered samples. Hooks let a test act inside a call (block in the block function, stop the
// device from OnCaptureStopped as the converter does). Every wait is bounded.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/CaptureDevice.h"

namespace cantalo::test {

class RecordingClient final : public CaptureClient
{
public:
    struct Call
    {
        std::string what; // "started", "stopped", "error -14", "block 4096"
        bool onOwnerThread;
    };

    RecordingClient();

    void OnBlock(const short* samples, unsigned count) override;
    void OnCaptureStarted() override;
    void OnCaptureStopped() override;
    void OnCaptureError(int code) override;

    // Runs inside the block function after the samples are kept, outside the client's lock.
    std::function<void(const short*, unsigned)> onBlock;
    std::function<void()> onStopped;

    std::vector<Call> Calls() const;
    // The calls' names only.
    std::vector<std::string> Names() const;
    std::vector<unsigned> BlockCounts() const;
    std::vector<short> Samples() const;
    std::size_t SampleCount() const;

    // Waits until `done` holds for the calls so far (checked after every call); false on
    // timeout.
    bool WaitUntil(const std::function<bool(const std::vector<Call>&)>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until `what` has been called `times` times.
    bool WaitForCall(const std::string& what, std::size_t times = 1,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool WaitForSamples(std::size_t count,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool WaitForCalls(std::size_t count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    void Record(std::string what);

    std::thread::id owner_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
    std::vector<unsigned> blockCounts_;
    std::vector<short> samples_;
};

} // namespace cantalo::test
