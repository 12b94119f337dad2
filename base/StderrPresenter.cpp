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

// One line: the caption once (a text that already starts with it does not repeat it), the
// text's lines joined, without the spaces some texts carry at their ends.
std::string OneLine(const std::string& caption, const std::string& text)
{
    std::string line = caption;
    std::size_t start = text.rfind(caption, 0) == 0 ? caption.size() : 0;
    bool first = true;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(start, end - start);
        part.erase(0, part.find_first_not_of(" \t\r"));
        part.erase(part.find_last_not_of(" \t\r") + 1);
        if (!part.empty()) {
            if (!first)
                line += line.back() == ':' || line.back() == '.' ? " " : ": ";
            line += part;
            first = false;
        }
        start = end + 1;
    }
    return line;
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
    std::fprintf(stream_, "%s%s\n", OneLine(caption, text).c_str(), answer);
    std::fflush(stream_);
}

} // namespace cantalo
