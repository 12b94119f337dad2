#pragma once
// A message presenter for tests: keeps every message it is asked to show, with its whole text
// as the user would read it, and answers questions with a chosen button. Header only, so that
// only the tests that use it link the message catalogue.

#include <string>
#include <vector>

#include "base/Messages.h"

namespace cantalo::test {

class RecordingPresenter : public MessagePresenter
{
public:
    struct Shown
    {
        int stringNumber = 0; // 0 for a file error or a text given whole
        int kind = kMessageError;
        int cause = 0;    // file errors only
        std::string text; // the full text, prefix and cause included
    };

    int ShowMessage(int stringNumber, int kind) override
    {
        shown.push_back({stringNumber, kind, 0, StringText(stringNumber)});
        return Answer(kind);
    }

    void ShowFileError(int cause, const std::string& prefix) override
    {
        shown.push_back({0, kMessageError, cause, prefix + FileErrorText(cause)});
    }

    int ShowText(const std::string& text, int kind) override
    {
        shown.push_back({0, kind, 0, text});
        return Answer(kind);
    }

    int Answer(int kind) const
    {
        switch (kind) {
        case kMessageError:
        case kMessageNotice:
            return kButtonOk;
        case kMessageQuestion:
            return answer;
        default:
            return 0;
        }
    }

    // The string numbers of the messages shown so far, in order (0 for a file error).
    std::vector<int> StringNumbers() const
    {
        std::vector<int> numbers;
        for (const Shown& message : shown)
            numbers.push_back(message.stringNumber);
        return numbers;
    }

    std::vector<Shown> shown;
    int answer = kButtonNo;
};

} // namespace cantalo::test
