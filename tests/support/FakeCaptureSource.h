#pragma once
// A capture source for tests of the capture device: each step of opening can be made to fail,
// and the test writes into the ring, sets the capture position and fires the block notification
// by hand. Counters say which steps the device called.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/CaptureSource.h"

namespace cantalo::test {

class FakeCaptureSource final : public CaptureSource
{
public:
    // Steps that fail when set (before Open; failPosition at any time).
    bool failFindInput = false;
    bool failCreateCapture = false;
    bool failCreateBuffer = false;
    bool failStart = false;
    std::atomic<bool> failPosition{false};

    bool FindInput() override;
    bool CreateCapture() override;
    bool CreateBuffer(const CaptureRing& ring) override;
    bool Start() override;
    bool GetCurrentPosition(unsigned& position) override;
    void BlocksRead(unsigned readOffset) override;
    void Release() override;
    std::string LastError() const override { return {}; }

    // The ring the device gave at its last CreateBuffer.
    const CaptureRing& Ring() const { return ring_; }
    // Writes `value(i)` into sample i of the ring, for every i in [first, first + count),
    // wrapping round the ring.
    template <typename Value> void Fill(unsigned first, unsigned count, Value value)
    {
        const unsigned frames = ring_.Frames();
        for (unsigned i = first; i < first + count; ++i)
            ring_.samples[i % frames] = static_cast<short>(value(i));
    }
    // The capture position as a byte offset, or as whole blocks.
    void SetPosition(unsigned bytes) { position_.store(bytes, std::memory_order_release); }
    void SetPositionBlocks(unsigned blocks) { SetPosition(blocks * ring_.BlockBytes()); }
    // Signals the ring's block event, as an input does at a block boundary.
    void Notify() const { ring_.SignalBlock(); }

    std::vector<unsigned> ReadOffsets() const;

    // How often the device called each step; shared, so that a test can still read it after the
    // device has destroyed the source.
    struct Calls
    {
        std::atomic<int> findInput{0};
        std::atomic<int> createCapture{0};
        std::atomic<int> createBuffer{0};
        std::atomic<int> start{0};
        std::atomic<int> position{0};
        std::atomic<int> release{0};
        std::atomic<int> destroyed{0};
    };
    FakeCaptureSource() : calls_(std::make_shared<Calls>()) {}
    ~FakeCaptureSource() override { ++calls_->destroyed; }
    std::shared_ptr<Calls> GetCalls() const { return calls_; }

private:
    std::shared_ptr<Calls> calls_;
    CaptureRing ring_;
    std::atomic<unsigned> position_{0};
    mutable std::mutex readOffsetsMutex_;
    std::vector<unsigned> readOffsets_;
};

} // namespace cantalo::test
