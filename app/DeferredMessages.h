#pragma once
// Shows errors and notices a moment later, from the event loop, in the order they came: a
// message box runs an event loop of its own, and one opened inside the converter's or the MIDI
// output's operations would let the user's next command run in the middle of them. Questions
// need their answer at once and go straight through. Window thread only.

#include <QObject>

#include <string>
#include <vector>

#include "base/Messages.h"

namespace cantalo {

class DeferredMessages : public QObject, public MessagePresenter
{
    Q_OBJECT

public:
    explicit DeferredMessages(MessagePresenter& shown, QObject* parent = nullptr);

    // Errors and notices: queued, kButtonOk returned. Questions: shown at once.
    int ShowMessage(int stringNumber, int kind) override;
    void ShowFileError(int cause, const std::string& prefix) override;
    int ShowText(const std::string& text, int kind) override;

    // Shows what is queued now.
    void Flush();
    bool Pending() const { return !queue_.empty(); }

private:
    struct Message
    {
        enum class Form
        {
            kNumbered,
            kFile,
            kText,
        };
        Form form;
        int number = 0; // string number, or the file error's cause
        int kind = 0;
        std::string text; // the file error's prefix, or the text
    };

    void Queue(Message message);

    MessagePresenter& shown_;
    std::vector<Message> queue_;
    bool flushScheduled_ = false;
    bool flushing_ = false;
};

} // namespace cantalo
