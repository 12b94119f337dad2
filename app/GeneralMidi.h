#pragma once
// The names of the 128 General MIDI programs, as the instrument menu and the instrument text
// window show them (with the spellings the program has always used).

#include <string_view>

namespace cantalo::gm {

constexpr int kPrograms = 128;

// The name of program 0 .. 127; empty for any other number.
std::string_view ProgramName(int program);

} // namespace cantalo::gm
