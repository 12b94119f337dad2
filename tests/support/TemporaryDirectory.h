#pragma once
// A fresh folder of a test's own under the system's temporary directory, made with mkdtemp and
// removed with everything in it at destruction, folders a test made read-only included. When it
// cannot be made, IsCreated() is false and Path() is empty.

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

namespace cantalo::test {

class TemporaryDirectory
{
public:
    // The folder is named after the prefix and six random characters: "orc-test-a8Zq3c".
    explicit TemporaryDirectory(const std::string& prefix = "orc-test")
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error)
            return;
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }

    ~TemporaryDirectory()
    {
        if (path_.empty())
            return;
        namespace fs = std::filesystem;
        // Removing an entry needs write and search permission on the folder that holds it.
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(path_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            if (fs::is_directory(it->symlink_status(ignored)))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(path_, ignored);
    }

    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    bool IsCreated() const { return !path_.empty(); }
    const std::filesystem::path& Path() const { return path_; }

    // The number of entries directly inside the folder.
    std::size_t EntryCount() const
    {
        std::error_code ignored;
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(path_, ignored),
                          std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path path_;
};

} // namespace cantalo::test
