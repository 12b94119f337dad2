#pragma once
// Where the presets live and which files in it are presets. The folder is "preset" in the start
// directory when there is one (a program unpacked and run where it lies), else "preset" in the
// user's application data folder, made when missing; the environment variable ORC_PRESET_DIR
// names another. A folder that cannot be made shows itself later, in the file errors of the
// presets saved into it.

#include <QString>
#include <QStringList>

namespace cantalo {

// The absolute path of the preset folder for a program started in startDirectory, made when
// missing.
QString PreparePresetFolder(const QString& startDirectory);

// The names of the presets in folder: the regular files (or links to them) whose text after the
// first dot is exactly "set", without that extension, each a name IsValidPresetName accepts,
// sorted as people sort names (case aside, numbers by value: "Voice 2" before "Voice 10").
QStringList PresetNames(const QString& folder);
// Sorts preset names in that order.
void SortPresetNames(QStringList& names);

} // namespace cantalo
