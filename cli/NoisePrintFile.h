#pragma once
// A noise print from the start of an audio file of the background noise alone: the file runs
// through a converter engine of its own, which collects the print from the blocks after its
// first four, as the panel's noise capture does from the live input.

#include <string>

#include "app/Preset.h"

namespace cantalo {
class MessagePresenter;
}

namespace cantalo::convert {

// The prints of the 11025 Hz and the 44100 Hz unit and their levels.
struct FileNoisePrints
{
    NoisePrint print11025{};
    NoisePrint print44100{};
    NoisePrint level11025{};
    NoisePrint level44100{};
};

// The prints of the file, or false after showing why: the file cannot be read, or is shorter
// than the blocks a print needs.
bool NoisePrintFromFile(const std::string& path, MessagePresenter& messages,
                        FileNoisePrints& prints);

} // namespace cantalo::convert
