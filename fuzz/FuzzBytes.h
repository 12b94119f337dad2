#pragma once
// Reads a fuzzer's input as a stream of small values: each read takes the next bytes and gives
// zero once the input is used up, so that every input, however short, is a complete run.

#include <cstddef>
#include <cstdint>
#include <span>

namespace cantalo::fuzz {

class FuzzBytes
{
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return used_ >= size_; }
    std::size_t Remaining() const { return size_ - used_; }

    std::uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
    std::uint16_t Word()
    {
        const std::uint16_t high = Byte();
        return static_cast<std::uint16_t>(high << 8 | Byte());
    }
    // A value in [low, high], both included.
    int Range(int low, int high)
    {
        const auto span = static_cast<std::uint32_t>(high - low) + 1;
        const std::uint32_t raw = span > 256 ? Word() : Byte();
        return low + static_cast<int>(raw % span);
    }
    // A value in [low, high] in 65536 steps.
    double Real(double low, double high) { return low + (high - low) * Word() / 65535.0; }
    // Up to count of the remaining bytes.
    std::span<const std::uint8_t> Take(std::size_t count)
    {
        if (count > Remaining())
            count = Remaining();
        const std::span<const std::uint8_t> taken(data_ + used_, count);
        used_ += count;
        return taken;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

} // namespace cantalo::fuzz
