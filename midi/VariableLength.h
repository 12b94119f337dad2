#pragma once
// The variable-length quantity of Standard MIDI Files: 7 bits a byte, the most significant group
// first, bit 7 set on every byte but the last. Header only; both MIDI file writers use it.

#include <cstddef>
#include <cstdint>

namespace cantalo::midi {

// The most bytes a 32-bit value takes.
constexpr std::size_t kMaxVariableLengthBytes = 5;

// Writes `value` at `out` (room for kMaxVariableLengthBytes) and returns the byte count.
inline std::size_t PutVariableLength(std::uint32_t value, std::uint8_t* out)
{
    std::uint8_t groups[kMaxVariableLengthBytes];
    std::size_t count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = groups[count - 1 - i] | (i + 1 < count ? 0x80 : 0x00);
    return count;
}

} // namespace cantalo::midi
