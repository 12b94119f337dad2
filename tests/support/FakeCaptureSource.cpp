/*
 * Each step counts its call before it looks at its failure switch, so failed attempts show in the
 * counts too.
 */
#include "tests/support/FakeCaptureSource.h"

namespace cantalo::test {

bool FakeCaptureSource::FindInput()
{
    ++calls_->findInput;
    return !failFindInput;
}

bool FakeCaptureSource::CreateCapture()
{
    ++calls_->createCapture;
    return !failCreateCapture;
}

bool FakeCaptureSource::CreateBuffer(const CaptureRing& ring)
{
    ++calls_->createBuffer;
    if (failCreateBuffer)
        return false;
    // Reached only on success: after a failed call the previous ring and position stay.
    ring_ = ring;
    position_.store(0, std::memory_order_release);
    return true;
}

bool FakeCaptureSource::Start()
{
    ++calls_->start;
    return !failStart;
}

bool FakeCaptureSource::GetCurrentPosition(unsigned& position)
{
    ++calls_->position;
    position = position_.load(std::memory_order_acquire);
    return !failPosition.load();
}

void FakeCaptureSource::BlocksRead(unsigned readOffset)
{
    // Lets one thread report offsets while another takes a copy through ReadOffsets.
    std::lock_guard lock(readOffsetsMutex_);
    readOffsets_.push_back(readOffset);
}

void FakeCaptureSource::Release()
{
    ++calls_->release;
}

std::vector<unsigned> FakeCaptureSource::ReadOffsets() const
{
    std::lock_guard lock(readOffsetsMutex_);
    return readOffsets_;
}

} // namespace cantalo::test
