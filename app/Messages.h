#pragma once
// CONTRACT: the message catalogue and the interface through which every component shows a
// message. The main window shows them in message boxes; command-line tools print them.

#include <string>

namespace cantalo {

enum MessageKind
{
    kMessageError = 0,
    kMessageNotice = 1,
    kMessageQuestion = 2,
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // The pressed button; 0 for a kind other than error, notice or question.
    virtual int ShowMessage(int stringNumber, int kind) = 0;
    // An error whose text is the prefix followed by the text of the file error's cause.
    virtual void ShowFileError(int cause, const std::string& prefix) = 0;
};

} // namespace cantalo
