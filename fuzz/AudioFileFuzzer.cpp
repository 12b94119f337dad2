// Arbitrary bytes as an audio file, read by the file source through a capture device as the
// converter reads a file: libsndfile takes the bytes from a memory file, and the device runs
// until the file ends or for at most 64 blocks (a file of a tiny rate is resampled to very many
// blocks). Checks: opening fails with a code and a message or succeeds; the device delivers only
// whole blocks, no more than the file holds; stopping and closing while the source's thread is
// still producing return.

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "audio/CaptureDevice.h"
#include "audio/FileSource.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace cantalo;
using namespace std::chrono_literals;

constexpr unsigned kBlock = capture::kBlockFrames;
constexpr unsigned kMostBlocks = 64;

class CountingClient final : public CaptureClient
{
public:
    void OnBlock(const short*, unsigned count) override
    {
        Changed([this, count] {
            if (count % kBlock != 0)
                ++oddCounts;
            blocks += count / kBlock;
        });
    }
    void OnCaptureStarted() override {}
    void OnCaptureStopped() override {}
    void OnCaptureError(int) override
    {
        Changed([this] { ++errors; });
    }

    // Waits until the file has ended, the block limit is reached or an error came.
    void WaitUntilDone(const FileSource& source)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 10s, [&] {
            return source.AtEnd() || blocks >= kMostBlocks || errors > 0 || finished;
        });
    }
    void Finished()
    {
        Changed([this] { finished = true; });
    }

    unsigned blocks = 0;
    unsigned oddCounts = 0;
    int errors = 0;
    bool finished = false;

private:
    template <typename Change> void Changed(Change change)
    {
        {
            std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
};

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
    CountingClient client;
    auto owned = std::make_unique<FileSource>(file.Path(), FileSource::Pace::Fast);
    FileSource& source = *owned;
    source.SetFinishedCallback([&client] { client.Finished(); });
    CaptureDevice device(std::move(owned));

    const int opened = device.Open(&client, kBlock);
    if (opened != 0) {
        ORC_FUZZ_CHECK(opened < 0);
        ORC_FUZZ_CHECK(!source.LastError().empty());
        return 0;
    }
    ORC_FUZZ_CHECK(source.FileSampleRate() > 0 && source.FileChannels() > 0);
    ORC_FUZZ_CHECK(device.Start() == 0);
    client.WaitUntilDone(source);
    ORC_FUZZ_CHECK(device.Stop() == 0);
    ORC_FUZZ_CHECK(device.Close() == 0);

    ORC_FUZZ_CHECK(client.oddCounts == 0);
    ORC_FUZZ_CHECK(source.BlocksWritten() >= client.blocks);
    // The header's length may promise more than the file holds, never less (a resampled
    // length may be one block off).
    if (source.AtEnd() && source.TotalBlocks() >= 0)
        ORC_FUZZ_CHECK(client.blocks <= static_cast<unsigned long long>(source.TotalBlocks()) + 1);
    return 0;
}
