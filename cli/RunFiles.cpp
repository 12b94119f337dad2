#include "cli/RunFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/FileIo.h"
#include "base/Messages.h"

namespace cantalo::convert {

namespace {

// What makes two paths one file: its device and inode, or for a file not there yet the device
// and inode of its folder and its name there.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;
    std::string name; // empty for a file that exists

    bool operator==(const Identity&) const = default;
};

struct RunFile
{
    std::string label; // the option and the path, as the user gave them
    std::optional<Identity> identity;
};

Identity IdentityOf(const struct stat& info, std::string name = {})
{
    return {info.st_dev, info.st_ino, std::move(name)};
}

std::string Kind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

std::string CauseText(int errnum)
{
    return FileErrorText(FileErrorCause(errnum));
}

// An input: a readable regular file. Standard input ("-") is whatever the shell gave; it only
// has an identity when it is a file.
std::string CheckInput(const std::string& label, const std::string& path, bool stdinAllowed,
                       std::vector<RunFile>& inputs)
{
    struct stat info
    {};
    if (stdinAllowed && path == "-") {
        RunFile file{label + " (standard input)", std::nullopt};
        if (::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode))
            file.identity = IdentityOf(info);
        inputs.push_back(std::move(file));
        return {};
    }
    if (::stat(path.c_str(), &info) != 0)
        return "cannot read " + label + ": " + CauseText(errno);
    if (!S_ISREG(info.st_mode))
        return label + " is " + Kind(info.st_mode) + ", not a regular file";
    // Non-blocking, although only regular files get here, and closed at once: the readers open
    // it themselves.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return "cannot read " + label + ": " + CauseText(errno);
    ::close(fd);
    inputs.push_back({label, IdentityOf(info)});
    return {};
}

// An output: a regular file, or a name in a folder where it is not there yet. A link is
// followed to the file it names, as the writing does.
std::string CheckOutput(const std::string& label, const std::string& path, bool stdoutAllowed,
                        std::vector<RunFile>& outputs)
{
    struct stat info
    {};
    if (stdoutAllowed && path == "-") {
        RunFile file{label + " (standard output)", std::nullopt};
        if (::fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode))
            file.identity = IdentityOf(info);
        outputs.push_back(std::move(file));
        return {};
    }
    std::filesystem::path target;
    if (const int cause = files::ResolveTarget(path, target); cause != 0)
        return "cannot write " + label + ": " + FileErrorText(cause);
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return label + " is " + Kind(info.st_mode) + ", not a regular file";
        outputs.push_back({label, IdentityOf(info)});
        return {};
    }
    // Not there yet: its folder and name make it. A folder that cannot be reached is reported
    // when the output is created.
    RunFile file{label, std::nullopt};
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    if (::stat(folder.c_str(), &info) == 0)
        file.identity = IdentityOf(info, target.filename().string());
    outputs.push_back(std::move(file));
    return {};
}

} // namespace

std::string CheckRunFiles(const ConvertOptions& o)
{
    std::vector<RunFile> inputs;
    std::vector<RunFile> outputs;
    // orcantalo-live has no input file.
    std::string problem =
        o.input.empty() ? std::string() : CheckInput("the input " + o.input, o.input, true, inputs);
    if (problem.empty() && !o.presetPath.empty())
        problem = CheckInput("--preset " + o.presetPath, o.presetPath, false, inputs);
    if (problem.empty() && !o.noisePath.empty())
        problem = CheckInput("--noise-print " + o.noisePath, o.noisePath, false, inputs);
    if (problem.empty() && !o.outputPath.empty())
        problem = CheckOutput("-o " + o.outputPath, o.outputPath, false, outputs);
    if (problem.empty() && !o.scorePath.empty())
        problem = CheckOutput("--score " + o.scorePath, o.scorePath, false, outputs);
    if (problem.empty() && !o.tracePath.empty())
        problem = CheckOutput("--trace " + o.tracePath, o.tracePath, true, outputs);
    if (!problem.empty())
        return problem;

    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const RunFile& output = outputs[i];
        if (!output.identity)
            continue;
        for (const RunFile& input : inputs) {
            if (input.identity == output.identity)
                return output.label + " and " + input.label +
                       " are the same file; the output would overwrite it";
        }
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (outputs[j].identity == output.identity)
                return output.label + " and " + outputs[j].label +
                       " are the same file; give each output a name of its own";
        }
    }
    return {};
}

} // namespace cantalo::convert
