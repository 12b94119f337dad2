#pragma once
// Shows catalogue messages on a text stream (standard error by default) for command-line
// tools: "ERROR: " or "NOTICE: " and the text, on one line. Nobody can answer a question there, so a
// question is printed with its answer and always answers No, the choice that changes nothing.

#include <cstdio>
#include <string>

#include "base/Messages.h"

namespace cantalo {

class StderrPresenter : public MessagePresenter
{
public:
    explicit StderrPresenter(std::FILE* stream = stderr) : stream_(stream) {}

    // Error and notice: printed, returns kButtonOk. Question: printed as a notice followed by
    // " No", returns kButtonNo. Any other kind prints nothing and returns 0.
    int ShowMessage(int stringNumber, int kind) override;
    // "ERROR: ", the prefix, the cause's text.
    void ShowFileError(int cause, const std::string& prefix) override;
    // As ShowMessage, with the text given.
    int ShowText(const std::string& text, int kind) override;

private:
    void Print(const char* caption, const std::string& text, const char* answer);

    std::FILE* stream_;
};

} // namespace cantalo
