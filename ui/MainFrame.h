#pragma once
// The main window: a fixed-size frame with a title, a system menu, a minimize box and the menu
// bar, whose client area is exactly the 675 x 343 panel. Closing it stores the panel's settings
// and stops the converter.

#include <QMainWindow>

#include "app/AppSettings.h"
#include "app/MainPanel.h"

class QAction;

namespace cantalo::ui {

class MainPanelWidget;
class MessageBoxes;

class MainFrame : public QMainWindow
{
    Q_OBJECT

public:
    MainFrame(MessageBoxes& messages, AppSettings& settings, PanelServices services = {},
              QWidget* parent = nullptr);
    ~MainFrame() override;

    MainPanelWidget& PanelWidget() { return *panel_; }
    // Brings the window forward, restored, with its open dialog in front of it.
    void Raise();
    // File > Export: asks for a name until the file is written or the user cancels.
    void Export();

protected:
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void CreateMenus();

    MainPanelWidget* panel_ = nullptr;
    QAction* exportAction_ = nullptr;
};

} // namespace cantalo::ui
