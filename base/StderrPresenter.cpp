#include "base/StderrPresenter.h"

namespace cantalo {

namespace {

// A number the catalogue lacks still says which message was meant.
std::string TextOrNumber(int stringNumber)
{
    std::string text = StringText(stringNumber);
    if (text.empty())
        text = "message " + std::to_string(stringNumber);
    return text;
}

} // namespace

int StderrPresenter::ShowMessage(int stringNumber, int kind)
{
    return ShowText(TextOrNumber(stringNumber), kind);
}

int StderrPresenter::ShowText(const std::string& text, int kind)
{
    switch (kind) {
    case kMessageError:
        Print("ERROR: ", text, "");
        return kButtonOk;
    case kMessageNotice:
        Print("NOTICE: ", text, "");
        return kButtonOk;
    case kMessageQuestion:
        Print("NOTICE: ", text, " No");
        return kButtonNo;
    default:
        return 0;
    }
}

void StderrPresenter::ShowFileError(int cause, const std::string& prefix)
{
    Print("ERROR: ", prefix + FileErrorText(cause), "");
}

void StderrPresenter::Print(const char* caption, const std::string& text, const char* answer)
{
    if (stream_ == nullptr)
        return;
    std::fprintf(stream_, "%s%s%s\n", caption, text.c_str(), answer);
    std::fflush(stream_);
}

} // namespace cantalo
