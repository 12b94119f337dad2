#pragma once
// Messages to the user as modal message boxes owned by the main window: errors with the error
// icon and OK under the caption "ERROR", notices with the information icon under "NOTICE",
// questions with the question icon, Yes and No. Window thread only. With the environment
// variable ORC_MESSAGE_BOXES=stderr they are lines on standard error instead, as the
// command-line tools show them (a question answers No), for runs without anyone to click.
// Held, errors and notices wait until Release shows them in order: a box opened before its
// window is on the screen lands away from it, in a corner or behind it.

#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "base/Messages.h"

namespace cantalo::ui {

class MessageBoxes : public MessagePresenter
{
public:
    explicit MessageBoxes(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }
    // Keeps errors and notices from now on (questions need their answer at once); Release
    // shows what was kept and lets later messages through.
    void Hold() { held_ = true; }
    void Release();

    int ShowMessage(int stringNumber, int kind) override;
    void ShowFileError(int cause, const std::string& prefix) override;
    int ShowText(const std::string& text, int kind) override;

    static bool OnStandardError();

private:
    QPointer<QWidget> owner_;
    bool held_ = false;
    std::vector<std::pair<std::string, int>> kept_; // text and kind
};

} // namespace cantalo::ui
