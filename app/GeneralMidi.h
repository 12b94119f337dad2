#pragma once
// The 128 General MIDI programs as the instrument menu shows them: 16 groups of 8, each item
// "NNN " and the program's name with the "&" before its accelerator letter, with the spellings
// the program has always used.

#include <string>
#include <string_view>

namespace cantalo::gm {

constexpr int kPrograms = 128;
constexpr int kGroups = 16;
constexpr int kProgramsPerGroup = 8;

// The name of program 0 .. 127 without its "&"; empty for any other number.
std::string ProgramName(int program);
// The instrument menu's item: "001 &Acoustic Grand Piano"; empty for any other number.
std::string ProgramMenuText(int program);
// The instrument text window's text: the menu item without "&" ("001 Acoustic Grand Piano").
std::string ProgramDisplayText(int program);
// The group submenu's title with its "&": "&Piano" for group 0 .. "&Sound Effects" for 15.
std::string_view GroupMenuText(int group);

} // namespace cantalo::gm
