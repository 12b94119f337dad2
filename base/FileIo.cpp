/*
 * Writes a file by building the new version under a temporary name beside it and renaming that
 * over the target, and reads a file only when it has the expected size. ReplaceFile follows links,
 * sends devices and pipes to a direct write, and otherwise takes a StagedFile through Create,
 * Write and Commit, in that order. The object's descriptor and temporary path record how far it
 * has got, and Discard undoes both. System errors become file error causes on the way out.
 */
#include "base/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Messages.h"

namespace cantalo::files {

namespace {

// Owns one POSIX file descriptor.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // 0, or the errno of a failed close (a delayed write error shows up here).
    int Close()
    {
        if (fd_ < 0)
            return 0;
        // The number is given up even when close fails: Linux has released it by then, and a
        // second close could hit a descriptor opened in the meantime.
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// 0, or the errno of the failing write.
int WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    // One write may take only a part: if it takes 6 of 10 bytes, the next round offers the
    // remaining 4.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Without this, a write that takes nothing would be repeated for ever.
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Creation in a directory that does not exist names a bad path rather than a missing file.
int CreationCause(int errnum)
{
    return errnum == ENOENT ? filecause::kBadPath : FileErrorCause(errnum);
}

int WriteDirectly(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.IsOpen())
        return CreationCause(errno);
    if (const int error = WriteAll(file.Get(), bytes); error != 0)
        return FileErrorCause(error);
    if (const int error = file.Close(); error != 0)
        return FileErrorCause(error);
    return 0;
}

std::string UniqueSuffix()
{
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix = ".tmp-";
    // sizeof counts the closing null, so one is taken off to leave 36 digits. A repeated suffix is
    // possible; O_EXCL in Create settles that.
    for (int i = 0; i < 8; ++i)
        suffix += kDigits[generator() % (sizeof(kDigits) - 1)];
    return suffix;
}

} // namespace

int ResolveTarget(const std::filesystem::path& path, std::filesystem::path& target)
{
    // As many links as the kernel follows in one path.
    constexpr int kMaxLinks = 40;
    target = path;
    for (int link = 0; link < kMaxLinks; ++link) {
        struct stat info
        {};
        // Whatever stops the look here (a missing file or folder) is for the writer to meet.
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            return FileErrorCause(error);
        // A relative link counts from the link's own folder: /a/x naming ../b/y becomes /a/../b/y.
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return FileErrorCause(ELOOP);
}

StagedFile::~StagedFile()
{
    Discard();
}

int StagedFile::Failed(int errnum, int cause)
{
    // Discard leaves systemError_ alone, so the errno outlives the clean-up.
    systemError_ = errnum;
    Discard();
    return cause;
}

int StagedFile::Create(const std::filesystem::path& path)
{
    Discard();
    systemError_ = 0;
    written_ = false;
    if (path.empty() || !path.has_filename())
        return Failed(EINVAL, filecause::kBadPath);
    if (const int cause = ResolveTarget(path, target_); cause != 0)
        return Failed(0, cause);

    struct stat info
    {};
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        return Failed(EISDIR, filecause::kAccessDenied);
    if (exists && !S_ISREG(info.st_mode))
        return Failed(EINVAL, filecause::kAccessDenied);
    if (exists) {
        // A file the user may not write stays refused, even where its directory is writable.
        Descriptor probe(::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (!probe.IsOpen())
            return Failed(errno, FileErrorCause(errno));
    }

    // The same directory keeps both names on one file system, which rename requires. For song.mid
    // the temporary name is one like ./.song.mid.tmp-4k0z91ab.
    const std::filesystem::path directory =
        target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        const std::filesystem::path temporary =
            directory / ("." + target_.filename().string() + UniqueSuffix());
        fd_ = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // The name is recorded only once O_EXCL has created the file, so Discard cannot remove a
        // file that was already there.
        if (fd_ >= 0)
            temporary_ = temporary;
        else if (errno != EEXIST)
            return Failed(errno, CreationCause(errno));
    }
    if (fd_ < 0)
        return Failed(EEXIST, filecause::kAccessDenied);
    // The umask may have taken bits off at creation; this sets them exactly. The mask drops the
    // file type, so 0100644 becomes 0644.
    if (exists && ::fchmod(fd_, info.st_mode & 07777) != 0)
        return Failed(errno, FileErrorCause(errno));
    return 0;
}

int StagedFile::Write(std::span<const std::uint8_t> bytes)
{
    // One Write goes with one Create: a second call finds the descriptor closed, fails and
    // discards the version.
    if (fd_ < 0)
        return Failed(EBADF, filecause::kInvalidFile);
    if (const int error = WriteAll(fd_, bytes); error != 0)
        return Failed(error, FileErrorCause(error));
    // The data goes to the disk before Commit renames the file; otherwise a crash could leave the
    // target's name on incomplete content. EINVAL and EROFS mean that the file does not support
    // syncing, and are let pass.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        return Failed(errno, FileErrorCause(errno));
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        return Failed(errno, FileErrorCause(errno)); // a delayed write error shows up here
    written_ = true;
    return 0;
}

int StagedFile::Commit()
{
    if (!written_ || temporary_.empty())
        return Failed(EBADF, filecause::kInvalidFile);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return Failed(errno, FileErrorCause(errno));
    // The temporary name no longer exists, so Discard and the destructor must find nothing to
    // remove.
    temporary_.clear();
    written_ = false;
    return 0;
}

void StagedFile::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    written_ = false;
}

int ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    if (path.empty() || !path.has_filename())
        return filecause::kBadPath;
    std::filesystem::path target;
    if (const int cause = ResolveTarget(path, target); cause != 0)
        return cause;
    struct stat info
    {};
    // A directory is left to Create, which refuses it.
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return WriteDirectly(target, bytes);

    StagedFile file;
    if (const int cause = file.Create(target); cause != 0)
        return cause;
    if (const int cause = file.Write(bytes); cause != 0)
        return cause;
    return file.Commit();
}

ReadResult ReadExactly(const std::filesystem::path& path, std::size_t size,
                       std::vector<std::uint8_t>& bytes)
{
    // Non-blocking, so that a pipe given by mistake cannot hang the open.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen())
        return {ReadStatus::kFailed, FileErrorCause(errno)};
    struct stat info
    {};
    // Asks the open descriptor and not the path, so that the check and the reads concern the same
    // file.
    if (::fstat(file.Get(), &info) != 0)
        return {ReadStatus::kFailed, FileErrorCause(errno)};
    if (S_ISDIR(info.st_mode))
        return {ReadStatus::kFailed, filecause::kAccessDenied};
    if (!S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) != size)
        return {ReadStatus::kWrongSize, 0};

    bytes.assign(size, 0);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.Get(), bytes.data() + done, size - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {ReadStatus::kFailed, FileErrorCause(errno)};
        }
        // The file became shorter after the size check; bytes then holds zeros beyond what was
        // read.
        if (n == 0)
            return {ReadStatus::kFailed, filecause::kEndOfFile};
        done += static_cast<std::size_t>(n);
    }
    return {ReadStatus::kOk, 0};
}

} // namespace cantalo::files
