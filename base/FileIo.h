#pragma once
// Whole-file reading and writing for the program's own files (MIDI exports, presets). Failures
// come back as file error causes 1 to 14 (see Messages.h), never as exceptions.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace cantalo::files {

// Writes bytes as the file at path. An existing regular file is replaced only by a complete new
// one: the bytes go to a new file in the same directory, which is renamed over it, so a failure
// leaves the old file as it was. The new file keeps an existing file's permissions. A file that
// is not a regular one (a device, a pipe) is written directly. Returns 0 or the failure's cause.
int ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

enum class ReadStatus
{
    kOk,
    kWrongSize, // not a regular file of the expected size; nothing was read
    kFailed,    // the file could not be opened or read; see cause
};

struct ReadResult
{
    ReadStatus status = ReadStatus::kFailed;
    int cause = 0; // file error cause when status is kFailed
};

// Reads the file at path into bytes when it is a regular file of exactly size bytes.
ReadResult ReadExactly(const std::filesystem::path& path, std::size_t size,
                       std::vector<std::uint8_t>& bytes);

} // namespace cantalo::files
