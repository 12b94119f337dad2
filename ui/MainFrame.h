#pragma once
// The main window: a fixed-size frame with a title, a system menu, a minimize box and the menu
// bar, whose client area is exactly the 675 x 343 panel. Every command, from a menu, a key or
// a panel button, runs through the panel's command table; the window runs the table's window
// commands (export, exit, the dialogs, help, the online pages). Closing it stores the program
// settings and stops the converter.

#include <QMainWindow>
#include <QString>

#include "app/AppSettings.h"
#include "app/MainPanel.h"

namespace cantalo::ui {

class CommandMenus;
class Languages;
class MainPanelWidget;
class MessageBoxes;

class MainFrame : public QMainWindow, public WindowCommands
{
    Q_OBJECT

public:
    // Message boxes of the program's own (ui::MessageBoxes) are owned by this window. Without
    // `languages` the interface stays in the language it was made in.
    MainFrame(MessagePresenter& messages, AppSettings& settings, PanelServices services = {},
              Languages* languages = nullptr, QWidget* parent = nullptr);
    ~MainFrame() override;

    MainPanelWidget& PanelWidget() { return *panel_; }
    CommandMenus& Menus() { return *menus_; }
    void RunCommand(int command);
    // Brings the window forward, restored, with its open dialog in front of it.
    void Raise();

    // File > Export: asks for a name and the kind of file (as played, or as a score) until the
    // file is written or the user cancels.
    void Export() override;
    void Exit() override { close(); }
    // File > Open Audio File: the file chosen in a dialog becomes the take (see OpenAudioPath).
    void OpenAudioFile() override;
    // An audio file opened or dropped on the window: converted with a progress box that can
    // cancel, or played in real time, as Options > Play Audio Files in Real Time says.
    bool OpenAudioPath(const QString& path);
    void OpenAudioFileAt(const std::string& path) override
    {
        OpenAudioPath(QString::fromStdString(path));
    }
    // The manual, and the site's pages; nothing happens without them or a browser.
    void OpenHelp() override;
    void OpenOnlinePage(int command) override;
    // The dialogs of Options > Preference and Preset Management, Help > Tip of the Day and
    // Help > About.
    void ShowPreference() override;
    void ShowPresetManagement() override;
    void ShowTip() override;
    void ShowAbout() override;
    // The program's start: message boxes wait from now until the window is first on the screen;
    // then ShowTipAtStartUp runs. Before show().
    void StartUpOnceShown();
    // The messages held since the start (errors come first), then the Tip of the Day unless
    // the user turned it off.
    void ShowTipAtStartUp();
    // The Preference dialog's language choice (0 English, else Korean): when it changes the
    // texts shown, the title, the menus and the panel's controls show them at once.
    void ChangeLanguage(int choice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Refresh();

    MessagePresenter& messages_;
    MessageBoxes* boxes_ = nullptr; // messages_ when they are boxes, held until the start-up
    bool startUpDue_ = false;
    AppSettings& settings_;
    Languages* languages_;
    const QString startDirectory_;
    MainPanelWidget* panel_ = nullptr;
    CommandMenus* menus_ = nullptr;
};

} // namespace cantalo::ui
