/*
 * Builds the window's menus and shortcut keys from the command tables and ties each action to a
 * command number that is passed to run_. The constructor makes the main menu, the instrument menu
 * and the keys once; the preset menu and the recent-file items are made anew from the panel's
 * lists. items_ and keys_ find actions by command for Refresh, while titles_ and texts_ keep the
 * untranslated texts for Translate.
 */
#include "ui/CommandMenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/CommandTable.h"
#include "app/Commands.h"
#include "app/GeneralMidi.h"
#include "app/MainPanel.h"

namespace cantalo::ui {

namespace {

QString Menus(const char* text)
{
    return QCoreApplication::translate("Menus", text);
}

} // namespace

CommandMenus::CommandMenus(QMainWindow& window, Run run)
    : QObject(&window), window_(window), run_(std::move(run))
{
    CreateMainMenu();
    CreateInstrumentMenu();
    CreateKeys();
}

QString CommandMenus::Label(const Item& item)
{
    // The accelerator after a tab is only shown; the keys are actions of their own.
    QString label = Menus(item.text);
    // Qt shows what follows a tab in an item's text in the shortcut column.
    if (item.shown != nullptr)
        label += '\t' + QLatin1String(item.shown);
    return label;
}

QMenu* CommandMenus::Titled(QMenu* menu, const char* title)
{
    menu->setTitle(Menus(title));
    // Stores the pointer, not a copy, so the title text must live as long as this object.
    titles_.emplace_back(menu, title);
    return menu;
}

void CommandMenus::Translate()
{
    for (const auto& [menu, title] : titles_)
        menu->setTitle(Menus(title));
    for (const auto& [action, item] : texts_)
        action->setText(Label(item));
}

QAction* CommandMenus::AddItem(QMenu& menu, int command, const char* text, const char* shown,
                               bool checkable)
{
    const Item item{text, shown};
    QAction* action = menu.addAction(Label(item));
    texts_.emplace_back(action, item);
    action->setData(command);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, command] { run_(command); });
    // One item per command: a second one with the same number would replace the first in this map,
    // and Refresh would no longer reach the first.
    items_[command] = action;
    return action;
}

void CommandMenus::CreateMainMenu()
{
    std::map<Menu, QMenu*> menus;
    for (const MenuTitle& title : commands::MenuTitles()) {
        // A parent must come before its submenus in MenuTitles, as at() throws for a menu not made
        // yet.
        QMenu* menu = title.parent == Menu::kNone ? window_.menuBar()->addMenu(QString())
                                                  : menus.at(title.parent)->addMenu(QString());
        menus[title.menu] = Titled(menu, title.title);
    }
    for (const Command& command : commands::Table()) {
        // Such a command gets no item but can still have keys, which CreateKeys adds.
        if (command.menu == Menu::kNone)
            continue;
        QMenu* menu = menus.at(command.menu);
        if (command.separatorBefore)
            menu->addSeparator();
        // An item is checkable only when its command has a `checked` entry.
        AddItem(*menu, command.number, command.text, command.shown, command.checked != nullptr);
    }
}

void CommandMenus::CreateInstrumentMenu()
{
    instruments_ = new QMenu(&window_);
    for (int group = 0; group < gm::kGroups; ++group) {
        const std::string_view title = gm::GroupMenuText(group);
        // A string_view need not end in a null character, so it is copied to a string before
        // c_str().
        QMenu* submenu = instruments_->addMenu(Menus(std::string(title).c_str()));
        for (int i = 0; i < gm::kProgramsPerGroup; ++i) {
            const int program = group * gm::kProgramsPerGroup + i;
            // Command numbers follow the program numbers without gaps: with eight programs to a
            // group, item 3 of group 2 is program 19, so its command is first + 19.
            const int command = commands::Instruments().first + program;
            // Instrument names are kept in English, as in most music programs.
            QAction* action =
                submenu->addAction(QString::fromStdString(gm::ProgramMenuText(program)));
            action->setData(command);
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, command] { run_(command); });
            items_[command] = action;
        }
    }
}

void CommandMenus::AddKey(int command, const QKeySequence& key)
{
    auto* action = new QAction(&window_);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { run_(command); });
    // The shortcut works only once the action is added to a widget; this puts it on the window
    // without showing it in a menu.
    window_.addAction(action);
    // A multimap, because one command may have several keys.
    keys_.emplace(command, action);
}

void CommandMenus::CreateKeys()
{
    // "+", "-" and "#" are typed characters, whatever keys make them: the window takes them
    // from the text of its key events.
    for (const Command& command : commands::Table())
        for (const QKeyCombination key : command.keys)
            if (key.key() != Qt::Key_unknown)
                AddKey(command.number, QKeySequence(key));
}

QAction* CommandMenus::MenuAction(int command) const
{
    const auto found = items_.find(command);
    return found != items_.end() ? found->second : nullptr;
}

std::vector<QAction*> CommandMenus::KeyActions(int command) const
{
    // Stays empty for a command without keys.
    std::vector<QAction*> found;
    for (auto [it, end] = keys_.equal_range(command); it != end; ++it)
        found.push_back(it->second);
    return found;
}

QMenu* CommandMenus::PresetMenu(const MainPanel& panel)
{
    // The last one may still be closing, its click passed on to the text window: later.
    if (presets_ != nullptr)
        presets_->deleteLater();
    // Each call makes a new menu, so a caller must not keep the pointer from an earlier one.
    presets_ = new QMenu(&window_);
    const QStringList& names = panel.PresetFiles().Names();
    const CommandRange& range = commands::Presets();
    // The range includes its last number: with 100 to 109, i runs from 0 to 9 and further names
    // are left out.
    for (qsizetype i = 0; i < names.size() && i <= range.last - range.first; ++i) {
        const int command = range.first + static_cast<int>(i);
        // A name is shown as it is: an "&" in it marks no key.
        QAction* action = presets_->addAction(QString(names[i]).replace('&', "&&"));
        action->setData(command);
        action->setCheckable(true);
        // These actions are not in items_, so Refresh does not reach them and the check mark is
        // set here.
        action->setChecked(panel.IsCommandChecked(command));
        connect(action, &QAction::triggered, this, [this, command] { run_(command); });
    }
    return presets_;
}

void CommandMenus::ShowRecentFiles(const MainPanel& panel)
{
    QAction* exit = MenuAction(commands::kExit);
    // The File menu is found as the parent of the Exit action, which AddItem created through that
    // menu.
    QMenu* file = exit != nullptr ? qobject_cast<QMenu*>(exit->parent()) : nullptr;
    if (file == nullptr)
        return;
    const QStringList files = panel.RecentFiles();
    // Refresh comes here each time, so an unchanged list leaves the items alone.
    if (files == recentShown_)
        return;
    recentShown_ = files;
    // The old items may be the one being triggered now: they go from the event loop.
    for (QAction* action : recent_) {
        file->removeAction(action);
        action->deleteLater();
    }
    recent_.clear();
    if (files.isEmpty())
        return;
    // Above the separator that comes before Exit, with a separator of their own.
    const QList<QAction*> actions = file->actions();
    const qsizetype at = actions.indexOf(exit);
    // With Save, separator, Exit, the new items go before the separator; when no separator stands
    // directly before Exit, they go right before Exit.
    QAction* before = at > 0 && actions[at - 1]->isSeparator() ? actions[at - 1] : exit;
    const CommandRange& range = commands::RecentFiles();
    for (qsizetype i = 0; i < files.size() && i <= range.last - range.first; ++i) {
        const int command = range.first + static_cast<int>(i);
        const QString name = QFileInfo(files[i]).fileName().replace('&', "&&");
        // The name is filled in last, so a "%1" inside a file name is not replaced. The "&" makes
        // the digit the item's key.
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), file);
        action->setData(command);
        action->setToolTip(files[i]);
        connect(action, &QAction::triggered, this, [this, command] { run_(command); });
        file->insertAction(before, action);
        recent_.push_back(action);
    }
    auto* separator = new QAction(file);
    separator->setSeparator(true);
    // Goes above the first file item. It is stored last in recent_, so the next rebuild removes it
    // along with the files.
    file->insertAction(recent_.front(), separator);
    recent_.push_back(separator);
}

void CommandMenus::Refresh(const MainPanel& panel)
{
    ShowRecentFiles(panel);
    for (const auto& [command, action] : items_) {
        action->setEnabled(panel.IsCommandEnabled(command));
        // Triggering a checkable item flips its mark by itself; this sets it back to the panel's
        // state. setChecked does not emit triggered, so no command runs.
        if (action->isCheckable())
            action->setChecked(panel.IsCommandChecked(command));
    }
    for (const auto& [command, action] : keys_)
        action->setEnabled(panel.IsCommandEnabled(command));
}

} // namespace cantalo::ui
