#include "installer/MachineSettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

namespace cantalo::instprobe {

namespace {

constexpr std::string_view kSectionHeader = "[General]";
constexpr mode_t kNewFileMode = 0644;

// Closes the descriptor it holds and, unless kept, removes the file it names (none: empty).
class OwnedFile
{
public:
    OwnedFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    ~OwnedFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    int Fd() const { return fd_; }
    bool Close()
    {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }
    void Keep() { path_.clear(); }

private:
    int fd_;
    std::string path_;
};

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kBlank = " \t\r";
    const auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// QSettings reads the section name "General" in any letter case.
bool IsGeneralHeader(std::string_view trimmed)
{
    if (trimmed.size() != kSectionHeader.size())
        return false;
    for (std::size_t i = 0; i < trimmed.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(trimmed[i])) !=
            std::tolower(static_cast<unsigned char>(kSectionHeader[i])))
            return false;
    return true;
}

bool IsSectionHeader(std::string_view trimmed)
{
    return trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']';
}

// The key of a "key=value" line; empty for comments, blank lines and lines without '='.
std::string_view KeyOf(std::string_view trimmed)
{
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#')
        return {};
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return {};
    return Trimmed(trimmed.substr(0, equals));
}

// The whole file, or false when it exists but cannot be read (writing then would lose it).
bool ReadExisting(const std::string& path, std::string& contents, bool& exists, struct stat& info)
{
    contents.clear();
    exists = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    OwnedFile file(fd, {});
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    exists = true;
    return true;
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace

MachineSettingsFile::MachineSettingsFile(std::string path) : path_(std::move(path)) {}

std::string MachineSettingsFile::DefaultPath()
{
    const char* value = std::getenv(kPathVariable);
    if (value != nullptr && value[0] != '\0')
        return value;
    return kDefaultPath;
}

std::string MachineSettingsFile::WithValue(std::string_view contents, std::string_view name,
                                           std::string_view data)
{
    std::vector<std::string_view> lines;
    while (!contents.empty()) {
        const auto newline = contents.find('\n');
        lines.push_back(contents.substr(0, newline));
        contents.remove_prefix(newline == std::string_view::npos ? contents.size() : newline + 1);
    }
    // New lines follow the file's own line ending.
    const bool crlf = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r';
    const std::string eol = crlf ? "\r" : "";
    const std::string entry = std::string(name) + "=" + std::string(data) + eol;

    std::vector<std::string> out;
    out.reserve(lines.size() + 3);
    // Lines before the first section header belong to [General], as QSettings reads them.
    bool inGeneral = true;
    std::ptrdiff_t headerIndex = -1;
    bool written = false;
    for (const std::string_view line : lines) {
        const std::string_view trimmed = Trimmed(line);
        if (IsSectionHeader(trimmed)) {
            inGeneral = IsGeneralHeader(trimmed);
            if (inGeneral && headerIndex < 0)
                headerIndex = static_cast<std::ptrdiff_t>(out.size());
            out.emplace_back(line);
            continue;
        }
        if (inGeneral && KeyOf(trimmed) == name) {
            // The first entry is replaced in place; any duplicate is dropped.
            if (!written) {
                const bool lineCrlf = !line.empty() && line.back() == '\r';
                out.push_back(std::string(name) + "=" + std::string(data) + (lineCrlf ? "\r" : ""));
                written = true;
            }
            continue;
        }
        out.emplace_back(line);
    }
    if (!written) {
        if (headerIndex >= 0) {
            out.insert(out.begin() + headerIndex + 1, entry);
        } else {
            std::vector<std::string> head{std::string(kSectionHeader) + eol, entry};
            if (!out.empty())
                head.push_back(eol);
            out.insert(out.begin(), head.begin(), head.end());
        }
    }

    std::string result;
    for (const std::string& line : out) {
        result += line;
        result += '\n';
    }
    return result;
}

bool MachineSettingsFile::SetString(std::string_view name, std::string_view data) const
{
    namespace fs = std::filesystem;
    std::error_code error;
    // A symbolic link stays in place; the file it points to is the one rewritten.
    fs::path target = path_;
    if (fs::is_symlink(target, error)) {
        fs::path resolved = fs::weakly_canonical(target, error);
        if (!error)
            target = std::move(resolved);
    }
    if (target.filename().empty())
        return false;

    std::string contents;
    bool exists = false;
    struct stat info = {};
    if (!ReadExisting(target.string(), contents, exists, info))
        return false;

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::create_directories(folder, error);
    if (error)
        return false;

    // Written beside the file and renamed over it, so readers see the old or the new file,
    // never a partial one.
    std::string temporaryPath = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporaryPath.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    OwnedFile temporary(fd, temporaryPath);
    if (exists) {
        if (::fchown(fd, info.st_uid, info.st_gid) != 0) {
            // Only root may hand the file to its owner; anyone else keeps it as their own.
        }
        if (::fchmod(fd, info.st_mode & 07777) != 0)
            return false;
    } else if (::fchmod(fd, kNewFileMode) != 0) {
        return false;
    }
    if (!WriteAll(fd, WithValue(contents, name, data)) || ::fsync(fd) != 0 || !temporary.Close())
        return false;
    if (::rename(temporaryPath.c_str(), target.c_str()) != 0)
        return false;
    temporary.Keep();
    return true;
}

} // namespace cantalo::instprobe
