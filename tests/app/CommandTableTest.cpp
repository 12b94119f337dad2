// The command table against the program's menus and keys as they are meant to be: every menu in
// order with its items' texts, shown accelerators, separators and check marks, every key and
// typed character with the command it runs, and the ranges of the instrument and preset menus.
// The menus and keys the window builds from the table are tested in tests/ui/MenusTest.cpp.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandTable.h"
#include "app/Commands.h"
#include "base/Messages.h"

namespace cantalo {
namespace {

using namespace commands;

// A menu row written out by hand, so that the table is checked against literal texts and not
// against itself. The number is a plain int because some rows, such as the syllable styles 32820
// to 32827, are given by value.
struct Expected
{
    Menu menu;
    const char* text;
    const char* shown; // "" for none
    int number;
    bool separatorBefore;
    // True when the table's row has a checked function at all, whatever that function would
    // answer.
    bool checkable;
};

// In the order the menus show them.
const std::vector<Expected> kItems = {
    {Menu::kFile, "&Open Audio File...", "Ctrl+O", kOpenAudioFile, false, false},
    {Menu::kFile, "&Export MIDI file...", "Ctrl+E", kExport, false, false},
    {Menu::kFile, "E&xit", "", kExit, true, false},
    {Menu::kControl, "&MIDI Out", "M", kMidiOut, false, true},
    {Menu::kControl, "&On", "O", kTurnOn, true, false},
    {Menu::kControl, "O&ff", "F", kTurnOff, false, false},
    {Menu::kView, "Volume &Envelope", "W", kEnvelopeDisplay, false, true},
    {Menu::kView, "Sound &Waveform", "", kWaveformDisplay, false, true},
    {Menu::kView, "Frequency &Spectrum", "", kSpectrumDisplay, false, true},
    {Menu::kView, "Zoom &In", "+", kZoomIn, true, false},
    {Menu::kView, "Zoom &Out", "-", kZoomOut, false, false},
    {Menu::kView, "&Auto Scale", "Z", kAutoZoom, false, true},
    {Menu::kNoteSyllables, "&Note Key (C D E F G A B)", "", 32820, false, true},
    {Menu::kNoteSyllables, "&Deutsch Key (C D E F G A H)", "", 32821, false, true},
    {Menu::kNoteSyllables, "&Solfeggio (Do Re Mi Fa Sol La Si)", "", 32822, false, true},
    {Menu::kNoteSyllables, "Sol&fege (Do Re Mi Fa So La Ti)", "", 32823, false, true},
    {Menu::kNoteSyllables, "&Japanese (Do Re Mi Fa Sol La Si)", "", 32824, false, true},
    {Menu::kNoteSyllables, "Ja&panese (Ha Ni Ho He To I Ro)", "", 32825, false, true},
    {Menu::kNoteSyllables, "&Korean (Do Re Mi Fa Sol La Si)", "", 32826, false, true},
    {Menu::kNoteSyllables, "Ko&rean (Da La Ma Ba Sa Ga Na)", "", 32827, false, true},
    {Menu::kHalfNote, "&Auto Change", "A", kAutoHalfNote, false, true},
    {Menu::kHalfNote, "Flat (&b) always", "b", kFlatAlways, false, true},
    {Menu::kHalfNote, "Sharp (&#) always", "#", kSharpAlways, false, true},
    {Menu::kPitchMethod, "&Voice and Most Instruments", "", kFirstPitchMethod, false, true},
    {Menu::kPitchMethod, "&Attacks (Plucked, Struck, Short Notes)", "", kFirstPitchMethod + 1,
     false, true},
    {Menu::kPitchMethod, "&Stiff Strings (Piano, Guitar)", "", kLastPitchMethod, false, true},
    {Menu::kOptions, "Play Audio Files in Real &Time", "", kPlayFilesInRealTime, false, true},
    {Menu::kOptions, "&Pitch Bend Effect", "P", kPitchBendEffect, true, true},
    {Menu::kOptions, "&Volume Change Effect", "V", kVolumeEffect, false, true},
    {Menu::kOptions, "B&rightness Effect", "R", kBrightnessEffect, false, true},
    {Menu::kOptions, "Preset &Management...", "", kPresetManagement, true, false},
    {Menu::kOptions, "Pre&ference...", "F7", kPreference, false, false},
    {Menu::kInput, "&Microphone", "Ctrl+M", kMicrophone, false, true},
    {Menu::kInput, "&Line-In", "Ctrl+L", kLineIn, false, true},
    {Menu::kInput, "&Volume Control...", "Ctrl+V", kVolumeControl, false, false},
    {Menu::kInput, "&Record Control...", "Ctrl+R", kRecordControl, false, false},
    {Menu::kInput, "Microphone &Boost", "Ctrl+B", kMicBoost, true, true},
    {Menu::kInput, "&Noise Reduction", "N", kNoiseReduction, true, true},
    {Menu::kInput, "&Capture Noise Print", "Ctrl+N", kCaptureNoisePrint, false, false},
    {Menu::kInput, "Noise-&Robust Mode", "", kNoiseRobustMode, false, true},
    {Menu::kHelp, "&Help...", "F1", kHelp, false, false},
    {Menu::kHelp, "&Tip of the Day...", "", kTipOfTheDay, false, false},
    {Menu::kHelp, "Online &Information...", "", kOnlineInformation, true, false},
    {Menu::kHelp, "Online &FAQ...", "", kOnlineFaq, false, false},
    {Menu::kHelp, "Online &User's Forum...", "", kOnlineForum, false, false},
    {Menu::kHelp, "Online &Check Update...", "", kOnlineUpdate, false, false},
    {Menu::kHelp, "&About Orvantis Cantalo...", "", kAbout, true, false},
};

// Keys as the window reads them; letters are keys without modifiers.
const std::vector<std::pair<QKeyCombination, int>> kKeys = {
    {Qt::ALT | Qt::Key_0, kZoom1},
    {Qt::ALT | Qt::Key_1, kZoom1 + 1},
    {Qt::ALT | Qt::Key_2, kZoom1 + 2},
    {Qt::ALT | Qt::Key_3, kZoom1 + 3},
    {Qt::ALT | Qt::Key_4, kZoom1 + 4},
    {Qt::ALT | Qt::Key_5, kZoom1 + 5},
    {Qt::ALT | Qt::Key_6, kZoom64},
    {Qt::Key_A, kAutoHalfNote},
    {Qt::Key_B, kFlatAlways},
    {Qt::CTRL | Qt::Key_B, kMicBoost},
    {Qt::CTRL | Qt::Key_E, kExport},
    {Qt::Key_F, kTurnOff},
    {Qt::CTRL | Qt::Key_L, kLineIn},
    {Qt::Key_M, kMidiOut},
    {Qt::CTRL | Qt::Key_M, kMicrophone},
    {Qt::Key_N, kNoiseReduction},
    {Qt::CTRL | Qt::Key_N, kCaptureNoisePrint},
    {Qt::CTRL | Qt::Key_O, kOpenAudioFile},
    {Qt::Key_O, kTurnOn},
    {Qt::Key_P, kPitchBendEffect},
    {Qt::Key_R, kBrightnessEffect},
    {Qt::CTRL | Qt::Key_R, kRecordControl},
    {Qt::CTRL | Qt::Key_S, kPresetManagement},
    {Qt::Key_T, kManualOnset},
    {Qt::Key_V, kVolumeEffect},
    {Qt::CTRL | Qt::Key_V, kVolumeControl},
    {Qt::CTRL | Qt::Key_Up, kLevelUp},
    {Qt::CTRL | Qt::Key_Down, kLevelDown},
    {Qt::Key_F1, kHelp},
    {Qt::Key_F7, kPreference},
    {Qt::Key_W, kRotateDisplay},
    {Qt::Key_Z, kAutoZoom},
};

// Compares the menu titles by position, then walks kItems and takes the next row of the same menu
// from the table. Rows of different menus may therefore be interleaved in the table, but the order
// within one menu counts.
TEST(CommandTable, HoldsTheMenusItemsInOrderWithTheirTextsAndMarks)
{
    // Each pair is a menu and its parent. Menu::kNone as parent marks a menu of the menu bar; the
    // three with kOptions are its submenus.
    const std::vector<std::pair<Menu, Menu>> menus = {
        {Menu::kFile, Menu::kNone},
        {Menu::kControl, Menu::kNone},
        {Menu::kView, Menu::kNone},
        {Menu::kOptions, Menu::kNone},
        {Menu::kNoteSyllables, Menu::kOptions},
        {Menu::kHalfNote, Menu::kOptions},
        {Menu::kPitchMethod, Menu::kOptions},
        {Menu::kInput, Menu::kNone},
        {Menu::kHelp, Menu::kNone},
    };
    // Fatal on purpose: the loop below indexes MenuTitles() by the expected count and would read
    // past the end of a shorter list.
    ASSERT_EQ(MenuTitles().size(), menus.size());
    for (std::size_t i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(MenuTitles()[i].menu, menus[i].first) << i;
        EXPECT_EQ(MenuTitles()[i].parent, menus[i].second) << i;
    }

    // Commands without a menu are left out here, such as the zoom steps that kKeys reaches by
    // Alt+0 to Alt+6; the other tests cover them.
    std::vector<const Command*> items;
    for (const Command& c : Table())
        if (c.menu != Menu::kNone)
            items.push_back(&c);
    // Together with at() below this rules out surplus rows: each expected row must exist in its
    // menu and the totals agree, so no menu can hold one more than kItems lists.
    ASSERT_EQ(items.size(), kItems.size());
    // Rows of one menu keep their order; the menus' order is the titles'.
    std::map<Menu, std::vector<const Command*>> byMenu;
    for (const Command* c : items)
        byMenu[c->menu].push_back(c);
    // The next unread position in each menu. A missing entry starts at 0, so "&MIDI Out" is
    // compared with row 0 of kControl and "&On" with row 1.
    std::map<Menu, std::size_t> next;
    for (const Expected& e : kItems) {
        SCOPED_TRACE(e.text);
        // at() throws when the menu has too few rows, which fails the test where operator[] on the
        // vector would read out of bounds.
        const Command* c = byMenu[e.menu].at(next[e.menu]++);
        EXPECT_EQ(c->number, e.number);
        EXPECT_EQ(std::string(c->text), e.text);
        // The table may hold null for no accelerator, and a std::string must not be built from
        // null, so null is read as the empty text kItems uses.
        EXPECT_EQ(std::string(c->shown ? c->shown : ""), e.shown);
        EXPECT_EQ(c->separatorBefore, e.separatorBefore);
        EXPECT_EQ(c->checked != nullptr, e.checkable);
    }
}

// Gathers the bindings from both sides into sets and compares them whole, so a missing key, an
// extra key and a key on the wrong command all fail, while the order of the rows plays no part.
TEST(CommandTable, EveryKeyAndTypedCharacterRunsItsCommand)
{
    // The key with its modifiers packed into one int, paired with the command. Pairs rather than a
    // map from key to command, so that one key bound to two commands leaves two entries and shows
    // up as a difference.
    std::set<std::pair<int, int>> inTable;
    std::map<char, int> typed;
    for (const Command& c : Table()) {
        // A row can have several keys; an entry of Qt::Key_unknown is an empty place and binds
        // nothing.
        for (const QKeyCombination key : c.keys)
            if (key.key() != Qt::Key_unknown)
                inTable.insert({key.toCombined(), c.number});
        if (c.typed != 0)
            typed[c.typed] = c.number;
    }
    std::set<std::pair<int, int>> expected;
    for (const auto& [key, number] : kKeys)
        expected.insert({key.toCombined(), number});
    EXPECT_EQ(inTable, expected);
    // Only these three are matched as characters. The "b" shown for kFlatAlways is an ordinary key
    // and stands in kKeys as Qt::Key_B.
    EXPECT_EQ(typed, (std::map<char, int>{{'+', kZoomIn}, {'-', kZoomOut}, {'#', kSharpAlways}}));
}

// Checks the rules that hold across rows: a number names one command, each row can be run, and the
// ranges for instruments and presets share no number with a row.
TEST(CommandTable, NumbersAreOnceEachAndEveryButtonHasItsTooltip)
{
    std::set<int> numbers;
    int buttons = 0;
    for (const Command& c : Table()) {
        // insert reports false for a number that is already in the set, which is how a duplicate
        // is found.
        EXPECT_TRUE(numbers.insert(c.number).second) << c.number;
        EXPECT_NE(c.run, nullptr) << c.number;
        // A tooltip of 0 means the command has no button. Otherwise the tooltip's string number
        // must be the command's own number, and a text must exist under it.
        if (c.tooltip != 0) {
            ++buttons;
            EXPECT_EQ(c.tooltip, c.number);
            EXPECT_FALSE(StringText(c.tooltip).empty()) << c.number;
        }
    }
    EXPECT_EQ(buttons, 27); // the panel's buttons, the seven zoom marks among them
    // The ranges lie outside the rows and hold the 128 programs and 256 presets.
    EXPECT_EQ(Instruments().last - Instruments().first + 1, 128);
    // Both ends belong to the range, hence the added 1.
    EXPECT_EQ(Presets().last - Presets().first + 1, 256);
    // A number both in a row and in a range would have two meanings, so each row's number is tried
    // against both.
    for (const int n : numbers) {
        EXPECT_FALSE(Instruments().Holds(n)) << n;
        EXPECT_FALSE(Presets().Holds(n)) << n;
    }
    // A number that no row has must give null rather than some neighbouring row.
    EXPECT_EQ(Find(12345), nullptr);
}

} // namespace
} // namespace cantalo
