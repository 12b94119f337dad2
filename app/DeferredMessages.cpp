/*
 * Queues errors and notices and shows them through the wrapped presenter from a zero-delay timer.
 * The first message queued starts the timer and later ones join it, so a burst is shown by one
 * Flush, oldest first.
 */
#include "app/DeferredMessages.h"

#include <QTimer>

namespace cantalo {

DeferredMessages::DeferredMessages(MessagePresenter& shown, QObject* parent)
    : QObject(parent), shown_(shown)
{}

int DeferredMessages::ShowMessage(int stringNumber, int kind)
{
    if (kind == kMessageQuestion)
        return shown_.ShowMessage(stringNumber, kind);
    // Of the other kinds nothing is queued, and 0 tells the caller that no button was pressed.
    if (kind != kMessageError && kind != kMessageNotice)
        return 0;
    Queue({Message::Form::kNumbered, stringNumber, kind, {}});
    // Returned before the user has seen the message.
    return kButtonOk;
}

void DeferredMessages::ShowFileError(int cause, const std::string& prefix)
{
    Queue({Message::Form::kFile, cause, kMessageError, prefix});
}

int DeferredMessages::ShowText(const std::string& text, int kind)
{
    if (kind == kMessageQuestion)
        return shown_.ShowText(text, kind);
    if (kind != kMessageError && kind != kMessageNotice)
        return 0;
    Queue({Message::Form::kText, 0, kind, text});
    return kButtonOk;
}

void DeferredMessages::Queue(Message message)
{
    queue_.push_back(std::move(message));
    if (!flushScheduled_) {
        flushScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            flushScheduled_ = false;
            Flush();
        });
    }
}

void DeferredMessages::Flush()
{
    // A message box's own event loop may run a later flush: it finds the queue taken.
    if (flushing_)
        return;
    flushing_ = true;
    // Messages queued while a box is open are shown by this same loop, since their own flush
    // returns early.
    while (!queue_.empty()) {
        // Copied and removed before showing: the box's event loop may add to the queue and move
        // its elements.
        const Message message = queue_.front();
        queue_.erase(queue_.begin());
        switch (message.form) {
        case Message::Form::kNumbered:
            shown_.ShowMessage(message.number, message.kind);
            break;
        case Message::Form::kFile:
            shown_.ShowFileError(message.number, message.text);
            break;
        case Message::Form::kText:
            shown_.ShowText(message.text, message.kind);
            break;
        }
    }
    flushing_ = false;
}

} // namespace cantalo
