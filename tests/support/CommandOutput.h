#pragma once
// Runs a shell command and returns what it wrote to standard output (standard error too, when
// the command redirects it). Header only.

#include <cstdio>
#include <string>

namespace cantalo::test {

inline std::string CommandOutput(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

} // namespace cantalo::test
