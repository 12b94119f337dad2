#pragma once
// The platform side of the DirectX probe: runs the presence tests this system can answer and
// reports their outcomes. Never fails; a test that cannot run counts as failed.

#include "installer/ProbeDecision.h"

namespace cantalo::instprobe {

PresenceTests ProbeSystemPresence();

} // namespace cantalo::instprobe
