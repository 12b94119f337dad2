#pragma once
// The desktop program's main window on the panel's stand-ins, shown (and made active), closed at
// the end. Header only; for tests that link the window's library.

#include <QApplication>

#include <memory>

#include "tests/support/PanelStandIns.h"
#include "ui/CommandMenus.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"

namespace cantalo::test {

struct ShownWindow : PanelStandIns
{
    explicit ShownWindow(const TemporaryDirectory& folder, const QVariantMap& stored = {})
        : PanelStandIns(folder, stored)
    {
        frame = std::make_unique<ui::MainFrame>(messages, settings, Services());
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }
    ~ShownWindow() { frame->close(); }

    MainPanel& Panel() { return frame->PanelWidget().Panel(); }
    ui::CommandMenus& Menus() { return frame->Menus(); }

    std::unique_ptr<ui::MainFrame> frame;
};

} // namespace cantalo::test
