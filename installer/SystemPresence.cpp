#include "installer/SystemPresence.h"

namespace cantalo::instprobe {

PresenceTests ProbeSystemPresence()
{
    // Linux has no DirectDraw library, so the first test fails and none of the later ones run:
    // the machine has no DirectX and the answer is 0.
    return PresenceTests{};
}

} // namespace cantalo::instprobe
