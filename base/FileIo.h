#pragma once
// Whole-file reading and writing for the program's own files (MIDI exports, presets). Failures
// come back as file error causes 1 to 14 (see Messages.h), never as exceptions.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace cantalo::files {

// The file that writing to path creates or replaces: a symbolic link is followed to the file it
// names, also when that file does not exist yet. 0, or the cause of a path whose links cannot be
// followed (a loop, an unreadable link).
int ResolveTarget(const std::filesystem::path& path, std::filesystem::path& target);

// A new version of a regular file: written as a temporary file in the same directory, and put in
// the file's place by Commit, so that until then the old file stays as it was. The temporary file
// keeps an existing file's permissions. It is removed by Discard, by any failure, and at
// destruction unless committed. Each step returns 0 or the failure's file error cause;
// SystemError() keeps the errno of the last failure.
class StagedFile
{
public:
    StagedFile() = default;
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file beside the file that path names (links followed). A directory,
    // an existing file that is not a regular one and a file the user may not write are refused
    // (access denied); a missing directory is a bad path.
    int Create(const std::filesystem::path& path);
    // Writes bytes as the whole new content, flushes it to the disk and closes it.
    int Write(std::span<const std::uint8_t> bytes);
    // Renames the written file over the target.
    int Commit();
    // Removes the temporary file of a version not committed.
    void Discard();

    bool IsCreated() const { return !temporary_.empty(); }
    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    int SystemError() const { return systemError_; }

private:
    int Failed(int errnum, int cause);

    std::filesystem::path target_;
    std::filesystem::path temporary_; // empty: none
    int fd_ = -1;
    bool written_ = false;
    int systemError_ = 0;
};

// Writes bytes as the file at path. An existing regular file is replaced only by a complete new
// one: the bytes go to a new file in the same directory, which is renamed over it, so a failure
// leaves the old file as it was (a StagedFile). The new file keeps an existing file's permissions.
// A file that is not a regular one (a device, a pipe) is written directly. Returns 0 or the
// failure's cause.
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
