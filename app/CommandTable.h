#pragma once
// Every command of the program in one table. A row holds the command's number, the menu its item
// sits in with the item's text and the accelerator shown after it, the keys that run it, what
// runs it, when it is enabled and whether its item carries a check mark. The menus, the key
// actions, the panel buttons' tooltips, the state refresh and the dispatch are all built from
// it; adding a command is adding a row. The instrument and preset menus are two ranges of numbers,
// made from the General MIDI programs and from the preset folder.

#include <QtCore/qnamespace.h>

#include <array>
#include <span>
#include <string>

namespace cantalo {

class MainPanel;

// The window's own operations, which some commands run; the window implements them.
class WindowCommands
{
public:
    virtual void OpenAudioFile() = 0;
    // The audio file at `path`, as File > Open Audio File opens the one chosen.
    virtual void OpenAudioFileAt(const std::string& path) = 0;
    virtual void Export() = 0;
    virtual void Exit() = 0;
    virtual void OpenHelp() = 0;
    virtual void OpenOnlinePage(int command) = 0;
    virtual void ShowPreference() = 0;
    virtual void ShowPresetManagement() = 0;
    virtual void ShowTip() = 0;
    virtual void ShowAbout() = 0;

protected:
    ~WindowCommands() = default;
};

// The main menu's menus and submenus.
enum class Menu
{
    kNone, // no menu item: keys and panel controls only
    kFile,
    kControl,
    kView,
    kOptions,
    kNoteSyllables, // in Options
    kHalfNote,      // in Options
    kPitchMethod,   // in Options
    kInput,
    kHelp,
};

struct MenuTitle
{
    Menu menu;
    Menu parent;       // kNone for a menu of the menu bar
    const char* title; // untranslated, context "Menus"
};

struct Command
{
    int number;
    Menu menu;
    const char* text;     // the item's text, untranslated (context "Menus"); null without an item
    const char* shown;    // the accelerator shown after the text, or null
    bool separatorBefore; // a separator line comes before the item
    // The keys that run it; a default-constructed combination is no key.
    std::array<QKeyCombination, 2> keys;
    // A typed character that runs it, whatever keys make it on the keyboard ('+', '-', '#'), or 0.
    char typed;
    // Runs it; `window` is null where no window is there (the window's commands then do nothing).
    void (*run)(MainPanel& panel, WindowCommands* window);
    bool (*enabled)(const MainPanel& panel); // null: always enabled
    bool (*checked)(const MainPanel& panel); // null: its item carries no check mark
    // The string its panel button shows as its tooltip (the string of the command's own
    // number), or 0 for a command without a button.
    int tooltip;
};

// A range of numbers whose commands differ only by their index in it.
struct CommandRange
{
    int first;
    int last;
    void (*run)(MainPanel& panel, WindowCommands* window, int index);
    bool (*checked)(const MainPanel& panel, int index);

    bool Holds(int number) const { return number >= first && number <= last; }
};

namespace commands {

// The menus in the order of the menu bar, each submenu after its menu.
std::span<const MenuTitle> MenuTitles();
// Every command; menu items in the order their menus show them.
std::span<const Command> Table();
// The row of a number, or null.
const Command* Find(int number);
// The instrument menu: programs 0 .. 127. The preset menu: the preset folder's names in order.
// The recent audio files of the File menu, the latest first.
const CommandRange& Instruments();
const CommandRange& Presets();
const CommandRange& RecentFiles();

// Runs a command; false when the number is none of the table's or its ranges'.
bool Run(int number, MainPanel& panel, WindowCommands* window);
bool IsEnabled(int number, const MainPanel& panel);
bool IsChecked(int number, const MainPanel& panel);

} // namespace commands

} // namespace cantalo
