// Arbitrary bytes as an audio file, read as the converter reads a file (AudioFileReader, which the
// file source's thread and the window's file takes both read through): libsndfile takes the bytes
// from a memory file, and whole blocks are read until the file ends or for at most 64 blocks (a
// file of a tiny rate is resampled to very many). Checks: opening fails with a kind and a message
// or succeeds with a rate and channels; no more blocks come than the file's length promises. No
// thread is started, so an execution costs the decoding and resampling alone.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/AudioFileReader.h"
#include "audio/CaptureSource.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace cantalo;

constexpr unsigned kBlock = capture::kBlockFrames;
constexpr unsigned kMostBlocks = 64;

// A file in memory with a path that every open() takes; closed at the end of the run.
class MemoryFile
{
public:
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : fd_(memfd_create("orc-fuzz-audio", MFD_CLOEXEC))
    {
        ORC_FUZZ_CHECK(fd_ >= 0);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = write(fd_, data + done, size - done);
            ORC_FUZZ_CHECK(n > 0);
            done += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() { close(fd_); }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const MemoryFile file(data, size);
    AudioFileReader reader;
    if (!reader.Open(file.Path())) {
        ORC_FUZZ_CHECK(reader.FailureKind() != AudioFileReader::Failure::kNone);
        ORC_FUZZ_CHECK(!reader.LastError().empty());
        return 0;
    }
    ORC_FUZZ_CHECK(reader.FailureKind() == AudioFileReader::Failure::kNone);
    ORC_FUZZ_CHECK(reader.FileSampleRate() > 0 && reader.FileChannels() > 0);

    static std::vector<short> block(kBlock);
    unsigned blocks = 0;
    bool atEnd = false;
    while (blocks < kMostBlocks) {
        if (!reader.NextBlock(block.data(), kBlock)) {
            atEnd = true;
            break;
        }
        ++blocks;
    }
    // The header's length may promise more than the file holds, never less (a resampled length
    // may be one block off).
    if (atEnd && reader.TotalFrames() >= 0)
        ORC_FUZZ_CHECK(blocks <= static_cast<unsigned long long>(reader.TotalFrames()) / kBlock + 1);
    return 0;
}
