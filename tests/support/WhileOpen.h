#pragma once
// Drives a modal dialog from inside its own event loop: the widget tests open a dialog the way
// the program does (exec) and act on it once it is showing. Header-only; needs Qt Widgets.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace cantalo::test {

// Runs `act` on the modal dialog of type D once it is open, while `open` waits in it. False
// when no such dialog opened.
template <typename D> bool WhileOpen(const std::function<void()>& open, std::function<void(D&)> act)
{
    bool reached = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            reached = true;
            act(*dialog);
        }
    });
    open();
    return reached;
}

} // namespace cantalo::test
