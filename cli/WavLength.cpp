/*
 * Walks the chunks of a WAV file up to the data chunk and turns its stated size, and the part of
 * it the file really has, into seconds. The byte rate needed for that comes from the format chunk,
 * so a data chunk met before it gives no result. ReadWavLength and its ChunkReader share one
 * stream, and each round of the loop must leave it at the next chunk's header.
 */
#include "cli/WavLength.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

namespace cantalo::convert {

namespace {

constexpr std::uint32_t kSizeLeftOpen = 0xFFFFFFFF;
constexpr int kMaxChunks = 64; // before the data chunk; more is no WAV file worth reading
constexpr std::size_t kFormatBytes = 16;
constexpr std::size_t kByteRateAt = 8; // in the format chunk

class ChunkReader
{
public:
    ChunkReader(std::ifstream& in, bool bigEndian) : in_(in), bigEndian_(bigEndian) {}

    bool Read(char* bytes, std::size_t count)
    {
        return static_cast<bool>(in_.read(bytes, static_cast<std::streamsize>(count)));
    }

    std::uint32_t Number(const char* bytes) const
    {
        // Unsigned bytes keep values from 0x80 up from turning negative. The bytes 10 00 00 00
        // (hex) give 16 in a RIFF file and 0x10000000 in a RIFX file.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes);
        if (bigEndian_)
            return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 |
                   std::uint32_t{b[2]} << 8 | b[3];
        return std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 |
               b[0];
    }

private:
    std::ifstream& in_;
    bool bigEndian_;
};

} // namespace

std::optional<WavLength> ReadWavLength(const std::filesystem::path& path)
{
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in)
        return std::nullopt;

    std::array<char, 12> riff{};
    if (!in.read(riff.data(), riff.size()) || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    const bool bigEndian = std::memcmp(riff.data(), "RIFX", 4) == 0;
    if (!bigEndian && std::memcmp(riff.data(), "RIFF", 4) != 0)
        return std::nullopt;
    ChunkReader reader(in, bigEndian);

    std::uint32_t byteRate = 0;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        std::array<char, 8> header{};
        if (!reader.Read(header.data(), header.size()))
            return std::nullopt;
        const std::uint32_t size = reader.Number(header.data() + 4);
        if (std::memcmp(header.data(), "data", 4) == 0) {
            if (byteRate == 0 || size == 0 || size == kSizeLeftOpen)
                return std::nullopt;
            const auto dataStart = static_cast<std::uintmax_t>(in.tellg());
            // The comparison keeps the unsigned subtraction from wrapping, and the minimum leaves
            // out chunks after the sound. With 176400 bytes stated from offset 44, a file of 88244
            // bytes and 88200 bytes per second, 2 seconds are promised and 1 is held.
            const std::uintmax_t held =
                fileSize > dataStart ? std::min<std::uintmax_t>(size, fileSize - dataStart) : 0;
            return WavLength{static_cast<double>(size) / byteRate,
                             static_cast<double>(held) / byteRate};
        }
        // Chunks are padded to an even size.
        std::streamoff skip = static_cast<std::streamoff>(size) + (size & 1);
        // The 16 bytes read here come off the skip: a chunk of 18 leaves 2 to pass over. A shorter
        // format chunk is skipped whole and leaves the byte rate at 0.
        if (std::memcmp(header.data(), "fmt ", 4) == 0 && size >= kFormatBytes) {
            std::array<char, kFormatBytes> format{};
            if (!reader.Read(format.data(), format.size()))
                return std::nullopt;
            byteRate = reader.Number(format.data() + kByteRateAt);
            skip -= static_cast<std::streamoff>(kFormatBytes);
        }
        // Seeking past the end can succeed; the next header read then fails and ends the walk.
        if (!in.seekg(skip, std::ios::cur))
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace cantalo::convert
