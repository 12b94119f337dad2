#include "audio/CaptureDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <new>
#include <semaphore>
#include <system_error>
#include <vector>

#include "audio/CaptureSource.h"
#include "audio/EventGroup.h"
#include "base/ConverterErrors.h"

namespace cantalo {

namespace {

constexpr unsigned kNotifyEvent = 0;
constexpr unsigned kStopEvent = 1;
// How long Close, destruction and Start wait for a capture thread to end.
constexpr auto kThreadWaitBound = std::chrono::milliseconds(1200);
// Larger blocks would make the ring's byte offsets overflow.
constexpr unsigned kMaxBlockFrames = 1u << 20;

} // namespace

// Everything the capture thread touches. The device and its thread share it, so a thread that
// the device stopped waiting for can finish without touching freed memory.
struct CaptureDevice::Core
{
    std::shared_ptr<CaptureSource> source;
    CaptureClient* client = nullptr;
    unsigned blockFrames = 0;
    unsigned blockBytes = 0;
    unsigned ringBytes = 0;
    unsigned readOffset = 0; // the capture thread's while it runs
    std::vector<short> ring;
    std::vector<short> delivery; // the copy handed to the block function
    bool bufferReady = false;

    EventGroup events; // kNotifyEvent, kStopEvent
    std::atomic<int> running{0};
    std::atomic<int> threadActive{0};
    // The running capture thread, for OnCaptureThread.
    std::atomic<std::thread::id> threadId{};
    // Released once by each capture thread as its very last step.
    std::binary_semaphore threadEnded{0};
    // Set when the device stops waiting for its thread: the thread calls nothing more.
    std::atomic<bool> abandoned{false};

    bool Abandoned() const { return abandoned.load(std::memory_order_acquire); }
};

CaptureDevice::CaptureDevice(std::unique_ptr<CaptureSource> source) : source_(std::move(source)) {}

CaptureDevice::~CaptureDevice()
{
    Stop();
    Close();
    // Close leaves no joinable thread behind; a device that never opened has none either.
}

int CaptureDevice::Open(CaptureClient* client, unsigned blockFrames)
{
    // Reopening releases the previous input first; the capture buffer cannot be replaced under
    // a running capture thread.
    if (core_ && core_->running.load(std::memory_order_relaxed))
        return errors::kCloseWhileRunning;
    if (core_) {
        WaitForThread(true);
        ReleaseCore();
    }

    // 1. Client, block function, block size; not running.
    // 2. The notify and stop events, not signalled (a new core has fresh ones).
    auto core = std::make_shared<Core>();
    core->source = source_;
    core->client = client;
    core->blockFrames = blockFrames;
    core->running.store(0, std::memory_order_relaxed);
    core_ = core;
    if (!source_)
        return errors::kNoInputDevice;

    // 3.-4. The input device.
    if (!source_->FindInput())
        return errors::kNoInputDevice;

    // 5. The capture object.
    if (!source_->CreateCapture()) {
        source_->Release();
        return errors::kSoundServiceInit;
    }

    // 6.-7. Format 16-bit mono at 44100 Hz; a ring of 16 blocks with a notification per block.
    const unsigned frames = blockFrames == 0 ? capture::kBlockFrames : blockFrames;
    if (frames > kMaxBlockFrames) {
        source_->Release();
        return errors::kCaptureSetup;
    }
    core->blockBytes = frames * capture::kBytesPerFrame;
    core->ringBytes = capture::kRingBlocks * core->blockBytes;
    try {
        core->ring.assign(core->ringBytes / capture::kBytesPerSample, 0);
        core->delivery.assign(core->ring.size(), 0);
    } catch (const std::bad_alloc&) {
        source_->Release();
        return errors::kCaptureSetup;
    }
    core->readOffset = 0;
    CaptureRing ring;
    ring.samples = core->ring.data();
    ring.blockFrames = frames;
    ring.blockCount = capture::kRingBlocks;
    ring.events = &core->events;
    ring.notifyEvent = kNotifyEvent;
    if (!source_->CreateBuffer(ring)) {
        source_->Release();
        return errors::kCaptureSetup;
    }
    core->bufferReady = true;

    // 8.
    return 0;
}

int CaptureDevice::Close()
{
    if (!core_)
        return 0;

    // 1. Refused while running; everything stays open and capturing.
    if (core_->running.load(std::memory_order_relaxed)) {
        if (core_->client != nullptr)
            core_->client->OnCaptureError(errors::kCloseWhileRunning);
        return 0;
    }

    // 2. Wait for the capture thread (bounded, see the class comment).
    WaitForThread(true);

    // 3. Release the input and the ring.
    ReleaseCore();
    return 0;
}

int CaptureDevice::Start()
{
    if (!core_ || !core_->bufferReady)
        return errors::kCaptureStart;
    // Already capturing: a second thread would read the same ring.
    if (core_->running.load(std::memory_order_relaxed))
        return 0;
    // The previous run's thread must have ended, or its final OnCaptureStopped would stop this
    // run and it would read the ring beside the new thread.
    if (!WaitForThread(false))
        return errors::kCaptureStart;

    // 1. Start the input looping over the ring.
    if (!source_->Start())
        return errors::kCaptureStart;

    // 2. Running; a stop left over from the last run must not end the new thread.
    Core& core = *core_;
    core.running.store(1, std::memory_order_relaxed);
    core.events.Reset(kStopEvent);
    if (core.client != nullptr)
        core.client->OnCaptureStarted();

    // 3. The capture thread. threadActive is set here rather than by the thread, so that a
    // Close right after Stop cannot miss a thread that has not begun to run.
    core.threadActive.store(1, std::memory_order_relaxed);
    try {
        thread_ = std::thread(RunCaptureThread, core_);
    } catch (const std::system_error&) {
        core.threadActive.store(0, std::memory_order_relaxed);
        core.running.store(0, std::memory_order_relaxed);
        if (core.client != nullptr)
            core.client->OnCaptureStopped();
        return errors::kCaptureStart;
    }
    // Whatever the input captured while stopped is read at once: a source that filled the ring
    // and waits for room sends no further block boundary.
    core.events.Set(kNotifyEvent);
    return 0;
}

int CaptureDevice::Stop()
{
    // The flag is cleared before the stop is signalled, so a notification that arrives after
    // Stop ends the thread without delivering. The input keeps filling the ring until Close.
    if (core_ && core_->running.exchange(0, std::memory_order_relaxed) != 0) {
        core_->events.Set(kStopEvent);
        if (core_->client != nullptr)
            core_->client->OnCaptureStopped();
    }
    return 0;
}

bool CaptureDevice::WaitForCaptureThread()
{
    return WaitForThread(false);
}

bool CaptureDevice::OnCaptureThread() const
{
    return core_ && core_->threadId.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool CaptureDevice::IsOpen() const
{
    return core_ && core_->bufferReady;
}

bool CaptureDevice::IsRunning() const
{
    return core_ && core_->running.load(std::memory_order_relaxed) != 0;
}

void CaptureDevice::RunCaptureThread(std::shared_ptr<Core> corePtr)
{
    Core& core = *corePtr;
    core.threadId.store(std::this_thread::get_id(), std::memory_order_relaxed);
    for (;;) {
        // 2. Wait for a block boundary or a stop, without a time limit.
        const unsigned event = core.events.WaitAny();
        // 3. Stop.
        if (event == kStopEvent)
            break;
        // 4. A block boundary: deliver everything that is ready while running.
        if (core.running.load(std::memory_order_relaxed) == 0 || core.Abandoned())
            break;
        if (!ReadAvailable(core)) {
            if (!core.Abandoned() && core.client != nullptr)
                core.client->OnCaptureError(errors::kCaptureRead);
            break;
        }
    }
    // 5. Report the end, then let Close go on.
    if (!core.Abandoned() && core.client != nullptr)
        core.client->OnCaptureStopped();
    core.threadId.store(std::thread::id(), std::memory_order_relaxed);
    core.threadActive.store(0, std::memory_order_relaxed);
    core.threadEnded.release();
}

bool CaptureDevice::ReadAvailable(Core& core)
{
    // 1. Nothing to read from without a buffer.
    if (!core.bufferReady)
        return true;

    // 2. Whole blocks between readOffset and the input's position.
    unsigned position = 0;
    if (core.Abandoned() || !core.source->GetCurrentPosition(position) ||
        position >= core.ringBytes)
        return false;
    unsigned available = position >= core.readOffset ? position - core.readOffset
                                                     : position + core.ringBytes - core.readOffset;
    available -= available % core.blockBytes;
    if (available == 0)
        return true;

    // 3. The range as one or two regions, the second from the start of the ring when the range
    // wraps past its end.
    const unsigned firstBytes = std::min(available, core.ringBytes - core.readOffset);
    const unsigned regions[2][2] = {{core.readOffset, firstBytes}, {0, available - firstBytes}};

    // 4. Each region in order: copy, deliver while running, advance.
    for (const auto& region : regions) {
        const unsigned offset = region[0];
        const unsigned bytes = region[1];
        if (bytes == 0)
            continue;
        const unsigned count = bytes / capture::kBytesPerSample;
        std::copy_n(core.ring.data() + offset / capture::kBytesPerSample, count,
                    core.delivery.data());
        if (core.running.load(std::memory_order_relaxed) != 0 && core.client != nullptr) {
            if (core.Abandoned())
                return true;
            core.client->OnBlock(core.delivery.data(), count);
        }
        core.readOffset = (core.readOffset + bytes) % core.ringBytes;
        if (core.Abandoned())
            return true;
        core.source->BlocksRead(core.readOffset);
    }
    return true;
}

bool CaptureDevice::WaitForThread(bool abandonWhenBusy)
{
    if (!thread_.joinable())
        return true;
    // A call from inside the client on the capture thread cannot wait for itself.
    if (thread_.get_id() == std::this_thread::get_id()) {
        if (abandonWhenBusy)
            Abandon();
        return false;
    }
    // The thread's last step signals its end, so a thread that ends at once costs no wait.
    if (!core_->threadEnded.try_acquire_for(kThreadWaitBound)) {
        if (abandonWhenBusy)
            Abandon();
        return false;
    }
    thread_.join();
    return true;
}

void CaptureDevice::Abandon()
{
    core_->abandoned.store(true, std::memory_order_release);
    core_->events.Set(kStopEvent);
    thread_.detach();
}

void CaptureDevice::ReleaseCore()
{
    if (source_)
        source_->Release();
    // The ring goes with the core once an abandoned thread lets go of it too.
    core_.reset();
}

} // namespace cantalo
