/*
 * Turns message numbers, file error causes and plain texts into message boxes. The other calls end
 * in ShowText, which first keeps what is held, then chooses standard error or a box.
 */
#include "ui/MessageBoxes.h"

#include <QMessageBox>

#include "base/StderrPresenter.h"

namespace cantalo::ui {

int MessageBoxes::ShowMessage(int stringNumber, int kind)
{
    return ShowText(StringText(stringNumber), kind);
}

void MessageBoxes::ShowFileError(int cause, const std::string& prefix)
{
    ShowText(prefix + FileErrorText(cause), kMessageError);
}

bool MessageBoxes::OnStandardError()
{
    // Read once, at the first call; later changes of the variable have no effect.
    static const bool onStderr = qgetenv("ORC_MESSAGE_BOXES") == "stderr";
    return onStderr;
}

void MessageBoxes::Release()
{
    // Cleared first, or ShowText would put each message back and the loop would never end.
    held_ = false;
    // A box's own event loop may bring more; each is shown once, in order.
    while (!kept_.empty()) {
        const auto [text, kind] = kept_.front();
        // Removed before it is shown, so a nested Release cannot show it twice.
        kept_.erase(kept_.begin());
        ShowText(text, kind);
    }
}

int MessageBoxes::ShowText(const std::string& text, int kind)
{
    // The caller gets OK at once, before the user has seen the message.
    if (held_ && (kind == kMessageError || kind == kMessageNotice)) {
        kept_.emplace_back(text, kind);
        return kButtonOk;
    }
    if (OnStandardError()) {
        StderrPresenter lines;
        return lines.ShowText(text, kind);
    }
    const QString body = QString::fromStdString(text);
    const QString notice = QString::fromStdString(StringText(strings::kNoticeCaption));
    switch (kind) {
    case kMessageError: {
        QMessageBox::critical(owner_, QString::fromStdString(StringText(strings::kErrorCaption)),
                              body);
        return kButtonOk;
    }
    case kMessageNotice:
        QMessageBox::information(owner_, notice, body);
        return kButtonOk;
    case kMessageQuestion:
        return QMessageBox::question(owner_, notice, body, QMessageBox::Yes | QMessageBox::No) ==
                       QMessageBox::Yes
                   ? kButtonYes
                   : kButtonNo;
    default:
        // Other kinds open no box and answer 0.
        return 0;
    }
}

} // namespace cantalo::ui
