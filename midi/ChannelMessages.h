#pragma once
// Status bytes (channel 0) of the channel messages, and the controllers this system uses.

#include <cstdint>

namespace cantalo::midi {

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kKeyPressure = 0xA0;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kProgramChange = 0xC0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kPitchBend = 0xE0;

constexpr std::uint8_t kDataEntry = 6;
constexpr std::uint8_t kChannelVolume = 7;
constexpr std::uint8_t kExpression = 11;
constexpr std::uint8_t kBrightness = 74;
constexpr std::uint8_t kRpnLsb = 100;
constexpr std::uint8_t kRpnMsb = 101;
constexpr std::uint8_t kAllNotesOff = 123;

} // namespace cantalo::midi
