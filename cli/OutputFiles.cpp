#include "cli/OutputFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "base/Messages.h"

namespace cantalo::convert {

namespace {

// The temporary files a signal handler removes. A fixed table: the handler may only read memory
// that is there already and call async-signal-safe functions (unlink). A slot's path is written
// before it is marked in use, and its use ends before the path changes.
struct TemporaryFileSlot
{
    std::atomic<bool> inUse{false};
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kSlots = 8; // a run has two outputs
TemporaryFileSlot gSlots[kSlots];

extern "C" void RemoveTemporaryFilesAndEnd(int signal)
{
    for (TemporaryFileSlot& slot : gSlots) {
        if (slot.inUse.load(std::memory_order_acquire))
            ::unlink(slot.path);
    }
    // The handler was installed with SA_RESETHAND: the default action is back, and ends the
    // process once the handler returns.
    ::raise(signal);
}

// A slot holding path, or -1 when none is free or the path does not fit.
int Remember(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        TemporaryFileSlot& slot = gSlots[i];
        if (slot.inUse.load(std::memory_order_relaxed))
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.inUse.store(true, std::memory_order_release);
        return i;
    }
    return -1;
}

// The text of a failure's cause. The catalogue's "The disk is full." would mislead where the
// file-size limit stopped the write.
std::string CauseText(const files::StagedFile& file, int cause)
{
    if (file.SystemError() == EFBIG)
        return "the file-size limit (ulimit -f) leaves no room for it";
    return FileErrorText(cause);
}

} // namespace

void OutputFiles::InstallSignalHandlers()
{
    struct sigaction ignore
    {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);

    struct sigaction cleanup
    {};
    cleanup.sa_handler = RemoveTemporaryFilesAndEnd;
    cleanup.sa_flags = SA_RESETHAND;
    sigemptyset(&cleanup.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction current
        {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            ::sigaction(signal, &cleanup, nullptr);
    }
}

OutputFiles::~OutputFiles()
{
    DiscardAll();
}

int OutputFiles::Create(const std::string& path, std::string failure)
{
    Output& output = outputs_.emplace_back();
    output.failure = std::move(failure);
    if (const int cause = output.file.Create(path); cause != 0) {
        Show(output, cause);
        outputs_.pop_back();
        return -1;
    }
    output.slot = Remember(output.file.TemporaryPath().string());
    return static_cast<int>(outputs_.size()) - 1;
}

bool OutputFiles::Write(int number, std::span<const std::uint8_t> bytes)
{
    Output& output = outputs_.at(static_cast<std::size_t>(number));
    if (const int cause = output.file.Write(bytes); cause != 0) {
        Show(output, cause);
        DiscardAll();
        return false;
    }
    return true;
}

bool OutputFiles::CommitAll()
{
    for (Output& output : outputs_) {
        // Renamed first, forgotten after: a signal in between finds no file to remove.
        const int cause = output.file.Commit();
        Forget(output);
        if (cause != 0) {
            Show(output, cause);
            DiscardAll();
            return false;
        }
    }
    return true;
}

void OutputFiles::DiscardAll()
{
    for (Output& output : outputs_) {
        output.file.Discard();
        Forget(output);
    }
}

void OutputFiles::Show(const Output& output, int cause)
{
    messages_.ShowText(output.failure + ": " + CauseText(output.file, cause), kMessageError);
}

void OutputFiles::Forget(Output& output)
{
    if (output.slot < 0)
        return;
    gSlots[output.slot].inUse.store(false, std::memory_order_release);
    output.slot = -1;
}

} // namespace cantalo::convert
