#pragma once
// The window's commands as Qt actions keyed by their command numbers, built from the command
// table (app/CommandTable.h): the main menu with its item texts (the accelerator shown after a
// tab), the keyboard accelerators (their own actions: a shown accelerator and the key that runs a
// command do not always match), the instrument menu and the preset menu. Every action runs its
// command through one function; Refresh sets the enabled and checked states from the panel, so a
// disabled command's key does nothing either.

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace cantalo {
class MainPanel;
}

namespace cantalo::ui {

class CommandMenus : public QObject
{
    Q_OBJECT

public:
    using Run = std::function<void(int command)>;

    CommandMenus(QMainWindow& window, Run run);

    // The menu item of a command, or null.
    QAction* MenuAction(int command) const;
    // The accelerators that run a command.
    std::vector<QAction*> KeyActions(int command) const;
    QMenu* InstrumentMenu() const { return instruments_; }
    // The preset menu, built from the panel's list of presets.
    QMenu* PresetMenu(const MainPanel& panel);

    // Enabled and checked states from the panel.
    // Also lists the recent audio files in the File menu, above Exit.
    void Refresh(const MainPanel& panel);
    // The File menu's recent-file items, the latest first.
    const std::vector<QAction*>& RecentFileActions() const { return recent_; }
    // Every menu title and item text again, in the interface language now installed.
    void Translate();

private:
    // A menu item's untranslated text and the accelerator shown after it.
    struct Item
    {
        const char* text;
        const char* shown;
    };
    static QString Label(const Item& item);
    QMenu* Titled(QMenu* menu, const char* title);
    QAction* AddItem(QMenu& menu, int command, const char* text, const char* shown = nullptr,
                     bool checkable = false);
    void AddKey(int command, const QKeySequence& key);
    void CreateMainMenu();
    void CreateInstrumentMenu();
    void CreateKeys();

    QMainWindow& window_;
    Run run_;
    std::map<int, QAction*> items_;
    std::multimap<int, QAction*> keys_;
    std::vector<std::pair<QMenu*, const char*>> titles_;
    std::vector<std::pair<QAction*, Item>> texts_;
    QMenu* instruments_ = nullptr;
    QMenu* presets_ = nullptr;
    std::vector<QAction*> recent_; // with the separator above them last
    QStringList recentShown_;
    void ShowRecentFiles(const MainPanel& panel);
};

} // namespace cantalo::ui
