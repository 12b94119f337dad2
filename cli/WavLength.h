#pragma once
// How long the header of a WAV file says its sound is, against how much of it the file holds. A
// recording that stopped or a copy that broke off keeps the header of the whole, and libsndfile
// reads such a file up to where it ends without saying so. Only the header is read.

#include <filesystem>
#include <optional>

namespace cantalo::convert {

struct WavLength
{
    double promisedSeconds = 0.0; // the data chunk's size
    double heldSeconds = 0.0;     // what of it the file holds
};

// The lengths of a RIFF (or RIFX) WAVE file whose data chunk states its size; nothing for any
// other file, for a size left open (0 or 0xFFFFFFFF, as streaming writers leave it) and for a
// file that cannot be read.
std::optional<WavLength> ReadWavLength(const std::filesystem::path& path);

} // namespace cantalo::convert
