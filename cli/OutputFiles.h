#pragma once
// The files one run writes (-o, --trace), each first as a temporary file beside its target. They
// are created before the conversion, so that an output that cannot be written is found at once,
// and put in their targets' places only once every one of them is written completely: a failure
// leaves every target as it was and removes every temporary file. So does a signal that ends the
// process (see InstallSignalHandlers). Failures are shown through the message presenter as one
// line, the output's own beginning and the cause, and return false.

#include <cstdint>
#include <deque>
#include <span>
#include <string>

#include "base/FileIo.h"

namespace cantalo {
class MessagePresenter;
}

namespace cantalo::convert {

class OutputFiles
{
public:
    explicit OutputFiles(MessagePresenter& messages) : messages_(messages) {}
    ~OutputFiles(); // discards what was not committed
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;

    // SIGINT, SIGTERM, SIGHUP and SIGPIPE remove the temporary files of every OutputFiles, then
    // end the process as they would have; a signal the process was started ignoring stays
    // ignored. SIGXFSZ is ignored, so that a write past the file-size limit fails and is
    // reported like any other write error.
    static void InstallSignalHandlers();

    // Creates the temporary file of the output at path; `failure` begins the line that tells a
    // failure of this output ("cannot write trace file out.csv"). Returns the output's number,
    // or -1 after showing why.
    int Create(const std::string& path, std::string failure);
    // Writes the whole content of output `number`. A failure discards every output.
    bool Write(int number, std::span<const std::uint8_t> bytes);
    // Puts every output in its target's place.
    bool CommitAll();
    // Removes the temporary files of the outputs not committed.
    void DiscardAll();

private:
    struct Output
    {
        files::StagedFile file;
        std::string failure;
        int slot = -1; // in the signal handler's table; -1: not there
    };

    void Show(const Output& output, int cause);
    void Forget(Output& output);

    MessagePresenter& messages_;
    std::deque<Output> outputs_;
};

} // namespace cantalo::convert
