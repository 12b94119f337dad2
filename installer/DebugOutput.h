#pragma once
// The probe's debug channel. Lines go to standard error, unchanged, only when the environment
// variable ORC_INSTPROBE_DEBUG is set to something other than "" or "0"; otherwise they are
// dropped. Writing never fails visibly.

namespace cantalo::instprobe {

inline constexpr const char* kDebugVariable = "ORC_INSTPROBE_DEBUG";

bool DebugOutputRequested();
void WriteDebugLine(const char* line);

} // namespace cantalo::instprobe
