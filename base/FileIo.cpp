#include "base/FileIo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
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
    for (int i = 0; i < 8; ++i)
        suffix += kDigits[generator() % (sizeof(kDigits) - 1)];
    return suffix;
}

} // namespace

int ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    if (path.empty() || !path.has_filename())
        return filecause::kBadPath;

    // A link is followed, so that the file it names is the one replaced.
    std::filesystem::path target = path;
    struct stat linkInfo
    {};
    if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr)
            return WriteDirectly(path, bytes); // a dangling link: create what it names
        target = resolved;
    }

    struct stat info
    {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        return filecause::kAccessDenied;
    if (exists && !S_ISREG(info.st_mode))
        return WriteDirectly(target, bytes);
    if (exists) {
        // A file the user may not write stays refused, even where its directory is writable.
        Descriptor probe(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (!probe.IsOpen())
            return FileErrorCause(errno);
    }

    const std::filesystem::path directory =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::filesystem::path temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 100 && !file.IsOpen(); ++attempt) {
        temporary = directory / ("." + target.filename().string() + UniqueSuffix());
        file = Descriptor(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.IsOpen() && errno != EEXIST)
            return CreationCause(errno);
    }
    if (!file.IsOpen())
        return filecause::kAccessDenied;

    auto fail = [&](int errnum) {
        file.Close();
        ::unlink(temporary.c_str());
        return FileErrorCause(errnum);
    };
    if (exists && ::fchmod(file.Get(), info.st_mode & 07777) != 0)
        return fail(errno);
    if (const int error = WriteAll(file.Get(), bytes); error != 0)
        return fail(error);
    if (::fsync(file.Get()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(errno);
    if (const int error = file.Close(); error != 0)
        return fail(error);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);
    return 0;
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
        if (n == 0)
            return {ReadStatus::kFailed, filecause::kEndOfFile};
        done += static_cast<std::size_t>(n);
    }
    return {ReadStatus::kOk, 0};
}

} // namespace cantalo::files
