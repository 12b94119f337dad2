#pragma once
// Where the presets live: a folder "preset" in the start directory when there is one (a program
// unpacked and run where it lies), else "preset" in the user's application data folder, made
// when missing; the environment variable ORC_PRESET_DIR names another. Paths are absolute.

#include <QString>

namespace cantalo {

// The preset folder for a program started in startDirectory; empty when it cannot be made.
QString PreparePresetFolder(const QString& startDirectory);

} // namespace cantalo
