/*
 * Reads the environment afresh for each non-null line before writing it to standard error.
 */
#include "installer/DebugOutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cantalo::instprobe {

bool DebugOutputRequested()
{
    const char* value = std::getenv(kDebugVariable);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

void WriteDebugLine(const char* line)
{
    // DecideVersion's answers without a debug line arrive here as null.
    if (line == nullptr || !DebugOutputRequested())
        return;
    std::fputs(line, stderr);
    std::fflush(stderr);
}

} // namespace cantalo::instprobe
