// The installation library's export: probes the DirectX generation, records it as "DXVER" in
// the machine-wide settings file and returns it. Nothing escapes to the setup program but the
// code; the settings write is best effort.

#include "installer/instprobe.h"

#include <string>

#include "installer/DebugOutput.h"
#include "installer/MachineSettingsFile.h"
#include "installer/ProbeDecision.h"
#include "installer/SystemPresence.h"

int32_t ISDLL4ORVKIT200(void)
{
    using namespace cantalo::instprobe;
    const ProbeAnswer answer = DecideVersion(ProbeSystemPresence());
    WriteDebugLine(answer.debugLine);
    try {
        const MachineSettingsFile store(MachineSettingsFile::DefaultPath());
        // Whether the value could be written does not change the answer.
        static_cast<void>(store.SetString("DXVER", std::to_string(answer.code)));
    } catch (...) {
        // Out of memory while building the file: the value is simply not recorded.
    }
    return answer.code;
}
