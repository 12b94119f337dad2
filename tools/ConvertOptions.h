#pragma once
// Command line of orcantalo-convert: what to convert, where to write it, and the settings the
// engine runs with (the main panel's defaults unless given).

#include <optional>
#include <string>
#include <vector>

namespace cantalo::convert {

// Level of a volume lever at pixel row p: 212 is full scale (0), 323 is -220.
double LeverLevel(int position);

struct ConvertOptions
{
    std::string input;
    std::string tracePath; // empty: no trace; "-": standard output
    double minLevel = LeverLevel(288);
    double onsetLevel = LeverLevel(258);
    double maxLevel = LeverLevel(218);
    int lowNote = 36;
    int highNote = 108;
    int bendRange = 12;
    int onsetControl = 13;
    bool help = false;
};

// The options, or nothing with `error` set to one line saying what is wrong. Range checks are
// left to the engine, which knows its limits.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args,
                                                  std::string& error);

std::string ConvertUsage();

} // namespace cantalo::convert
