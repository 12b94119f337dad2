#pragma once
// The files one run of orcantalo-convert or orcantalo-live reads and writes, checked before
// anything is read or written. Inputs (the audio file, --preset, --noise-print) must be readable
// regular files, or standard input for an audio input of "-". Outputs (-o, --score, --trace)
// must be regular files or not there yet, or standard output for a trace to "-". No output may be
// an input or another output, however its path reaches it: the same device and inode number,
// through symbolic and hard links, ".." or a shell redirection of standard input or output.

#include <string>

#include "cli/ConvertOptions.h"

namespace cantalo::convert {

// Empty when the run may go ahead, else one line that names the file, with its option, and what
// is wrong with it.
std::string CheckRunFiles(const ConvertOptions& options);

} // namespace cantalo::convert
