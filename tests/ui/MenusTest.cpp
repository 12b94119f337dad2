// The window's commands with Qt's offscreen platform: keys reaching their commands, states
// following the converter, the instrument and preset menus of the text windows, export through
// the save dialog, and the help pages.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "app/Commands.h"
#include "app/GeneralMidi.h"
#include "app/HelpPages.h"
#include "app/Preset.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FileContents.h"
#include "tests/support/PanelStandIns.h"
#include "tests/support/ShownWindow.h"
#include "tests/support/TemporaryDirectory.h"
#include "ui/CommandMenus.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"
#include "ui/TextWindow.h"

using namespace cantalo;

namespace {

// Keeps the addresses the desktop would have opened.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival, so a test can tell by index which command opened which address.
    std::vector<QUrl> opened;

public slots:
    // Has to be a slot with exactly this name: QDesktopServices::setUrlHandler gets the string
    // "Open" and looks the method up through the meta-object.
    void Open(const QUrl& url) { opened.push_back(url); }
};

using Window = test::ShownWindow;

// Every command an action of the window ran, in order.
void RecordTriggers(QWidget& window, std::vector<int>& into)
{
    // Only actions that exist at this moment are connected, at any depth below the window, so call
    // this once the window is complete.
    for (QAction* action : window.findChildren<QAction*>()) {
        // The connection holds a reference to the vector, not a copy. An action without a command
        // number records 0, which still makes the list non-empty and so shows up in a comparison.
        QObject::connect(action, &QAction::triggered, &window,
                         [action, &into] { into.push_back(action->data().toInt()); });
    }
}

// Acts on the modal dialogs as they open, one step each, while the code under test waits in
// them; the steps that were not reached are left over.
class DialogDriver : public QObject
{
public:
    using Step = std::function<void(QWidget& dialog)>;

    // Steps are used up from the front, one per showing, so their order must be the order in which
    // the dialogs will appear.
    explicit DialogDriver(std::deque<Step> steps) : steps_(std::move(steps))
    {
        // A modal dialog runs its own event loop inside the call under test, and the timer keeps
        // firing there. That is how the driver gets a turn while the test function is blocked.
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &DialogDriver::Poll);
        timer_.start();
    }
    // Zero after the command returns shows that every expected dialog opened. It does not show
    // that the steps' own checks passed; those report by themselves.
    std::size_t Left() const { return steps_.size(); }

private:
    void Poll()
    {
        // Picks the topmost modal widget, so a question opened over a file dialog is handled
        // before the file dialog gets its next step.
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog == last_ || steps_.empty())
            return;
        // One step per dialog showing; a dialog shown again counts as a new one.
        last_ = dialog;
        // Forgetting the dialog when it closes lets the next step act on one already seen. With
        // SaveAs, AnswerNo, Cancel, the question's end clears last_, the next tick finds a file
        // dialog on top, and that one receives Cancel.
        connect(dialog, &QObject::destroyed, this, [this] { last_ = nullptr; });
        Step step = std::move(steps_.front());
        steps_.pop_front();
        // The step runs from the event loop after Poll has returned, because it may itself open a
        // nested dialog and block in it; the timer must be free to fire for that one. With the
        // dialog as context, the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [step, dialog] { step(*dialog); });
        // A dialog can be closed and shown again without being destroyed, so finished counts as an
        // end too. The connection is made anew at each showing and is therefore single-shot, or
        // they would pile up.
        if (auto* d = qobject_cast<QDialog*>(dialog))
            connect(
                d, &QDialog::finished, this, [this] { last_ = nullptr; }, Qt::SingleShotConnection);
    }

    std::deque<Step> steps_;
    QTimer timer_;
    // Becomes null by itself when the dialog is deleted, so a new dialog is never compared with a
    // stale address.
    QPointer<QWidget> last_;
};

// Returns a step that types a name and confirms it as a user would, so whatever the dialog does on
// acceptance, such as adding an extension or asking about an existing file, takes place.
DialogDriver::Step SaveAs(QString name)
{
    return [name](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        QVERIFY(files != nullptr);
        // This is the object name of the line edit in Qt's own file dialog; a native dialog would
        // not have it. A failed check here leaves only the step, not the test function that waits
        // in the dialog.
        auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(edit != nullptr);
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

// The second kind of file, the score, and a name.
DialogDriver::Step SaveAsScore(QString name)
{
    return [name](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        QVERIFY(files != nullptr);
        QCOMPARE(files->nameFilters(),
                 QStringList({"MIDI Files (*.mid)", "MIDI Files as a score (*.mid)"}));
        // The kind has to be chosen before the name is entered, since the Return key in SaveAs
        // already accepts the dialog.
        files->selectNameFilter(files->nameFilters().at(1));
        SaveAs(name)(dialog);
    };
}

DialogDriver::Step Cancel()
{
    return [](QWidget& dialog) {
        // Comes first because it also proves that the cast to QDialog below is valid.
        QVERIFY(qobject_cast<QFileDialog*>(&dialog) != nullptr);
        static_cast<QDialog&>(dialog).reject();
    };
}

DialogDriver::Step AnswerNo()
{
    return [](QWidget& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QVERIFY(box != nullptr);
        // Clicking the button ends the message box through its normal path, so the waiting code
        // receives No as its answer.
        box->button(QMessageBox::No)->click();
    };
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike. The caller expects a non-empty text, and both would fail there.
std::string Read(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each one that needs a window builds a fresh
// one, so no run, setting or open menu carries over in memory.
class MenusTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests that do not depend on which presets exist. The preset tests make
    // directories of their own, so that the names listed are exactly those they wrote.
    test::TemporaryDirectory folder_{"orc-menus-test"};

private slots:
    // Sends one key per row to a new window and compares both the actions that ran and the
    // resulting settings. A row with command 0 must run no action at all, even where the key
    // changes a setting.
    void keysReachTheirCommands()
    {
        using namespace commands;
        struct Row
        {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            // Given apart from the key because layouts differ: three rows reach "#" by different
            // keys and modifiers, and all must end in the same mode.
            const char* text;
            int command;                               // the action expected to run, 0: none
            // Null where there is no setting to look at. If the command is 0 as well, the settings
            // must be unchanged.
            std::function<bool(const Preset&)> effect; // when the command shows one now
        };
        const Preset defaults;
        // The zoom values count from the x4 set before each key: "+" doubles to 8 and "-" halves
        // to 2. The Alt rows set the zoom outright, as powers of two: alt+0 gives 1, alt+3 gives
        // 8, alt+6 gives 64.
        const std::vector<Row> rows = {
            {"# as shift+3", Qt::Key_3, Qt::ShiftModifier, "#", 0,
             [](const Preset& p) { return p.halfNoteMode == HalfNoteMode::kSharp; }},
            {"# on its own key", Qt::Key_NumberSign, Qt::NoModifier, "#", 0,
             [](const Preset& p) { return p.halfNoteMode == HalfNoteMode::kSharp; }},
            {"# with AltGr", Qt::Key_3, Qt::GroupSwitchModifier, "#", 0,
             [](const Preset& p) { return p.halfNoteMode == HalfNoteMode::kSharp; }},
            {"+ as shift+=", Qt::Key_Equal, Qt::ShiftModifier, "+", 0,
             [](const Preset& p) { return p.zoomSetting == 8; }},
            {"- on the keypad", Qt::Key_Minus, Qt::KeypadModifier, "-", 0,
             [](const Preset& p) { return p.zoomSetting == 2; }},
            {"alt+0", Qt::Key_0, Qt::AltModifier, "", kZoom1,
             [](const Preset& p) { return p.zoomSetting == 1; }},
            {"alt+3", Qt::Key_3, Qt::AltModifier, "", kZoom1 + 3,
             [](const Preset& p) { return p.zoomSetting == 8; }},
            {"alt+6", Qt::Key_6, Qt::AltModifier, "", kZoom64,
             [](const Preset& p) { return p.zoomSetting == 64; }},
            {"ctrl+up", Qt::Key_Up, Qt::ControlModifier, "", kLevelUp, nullptr},
            {"ctrl+down", Qt::Key_Down, Qt::ControlModifier, "", kLevelDown, nullptr},
            {"T", Qt::Key_T, Qt::NoModifier, "t", kManualOnset, nullptr},
            {"W", Qt::Key_W, Qt::NoModifier, "w", kRotateDisplay,
             [](const Preset& p) { return p.displayMode == DisplayMode::kWaveform; }},
            {"b", Qt::Key_B, Qt::NoModifier, "b", kFlatAlways,
             [](const Preset& p) { return p.halfNoteMode == HalfNoteMode::kFlat; }},
            {"P", Qt::Key_P, Qt::NoModifier, "p", kPitchBendEffect,
             [](const Preset& p) { return !p.pitchBendEffect; }},
            {"ctrl+S", Qt::Key_S, Qt::ControlModifier, "", kPresetManagement, nullptr},
            {"S alone", Qt::Key_S, Qt::NoModifier, "s", 0, nullptr},
            {"ctrl+M", Qt::Key_M, Qt::ControlModifier, "", kMicrophone, nullptr},
            {"F1", Qt::Key_F1, Qt::NoModifier, "", kHelp, nullptr},
        };
        for (const Row& row : rows) {
            Window window(folder_);
            // Shortcuts are matched only in the active window, so a key sent earlier could be
            // lost.
            QVERIFY(QTest::qWaitForWindowActive(window.frame.get()));
            // A middle value leaves room for a change both ways, and it differs from each result
            // the zoom rows expect. It is set before the recording starts, so it cannot appear in
            // the list.
            window.Panel().RunCommand(kZoom1 + 2); // x4
            std::vector<int> ran;
            RecordTriggers(*window.frame, ran);
            // A command that opens a dialog: the user closes it.
            QTimer closer;
            // If the command opens a modal dialog, sendKeyEvent does not return until it closes.
            // The timer fires inside the dialog's loop and, as it repeats, would close a second
            // dialog too.
            QObject::connect(&closer, &QTimer::timeout, [] {
                if (QWidget* dialog = QApplication::activeModalWidget())
                    dialog->close();
            });
            closer.start(50);
            // Used instead of keyClick because the text is passed explicitly; keyClick would
            // derive it from the key and could not produce "#" from the 3 key.
            QTest::sendKeyEvent(QTest::Click, &window.frame->PanelWidget(), row.key,
                                QString::fromLatin1(row.text), row.modifiers);
            closer.stop();
            // The whole list is compared, so a key that ran its action twice, or a second action
            // along with it, fails as well.
            const std::vector<int> expected =
                row.command != 0 ? std::vector<int>{row.command} : std::vector<int>{};
            QVERIFY2(ran == expected, row.name);
            if (row.effect)
                QVERIFY2(row.effect(window.Panel().Controls().Current()), row.name);
            else if (row.command == 0) {
                // Reached only by keys that should do nothing, such as S without Ctrl: the zoom is
                // still the 4 set above and the modes are the defaults.
                Preset now = window.Panel().Controls().Current();
                QVERIFY2(now.zoomSetting == 4 && now.halfNoteMode == defaults.halfNoteMode &&
                             now.displayMode == defaults.displayMode,
                         row.name);
            }
        }
    }

    // Follows one window through start, failure, restart and stop. The order matters, since each
    // block relies on the state the one before it left.
    void statesFollowTheConverterWithoutAMenuOpening()
    {
        using namespace commands;
        Window window(folder_);
        QVERIFY(QTest::qWaitForWindowActive(window.frame.get()));
        ui::CommandMenus& menus = window.Menus();
        QWidget& panel = window.frame->PanelWidget();
        // True only if the menu's action and each key action of the command are enabled. The
        // negated form is already met when one of them is disabled.
        const auto enabled = [&menus](int command) {
            bool all = menus.MenuAction(command)->isEnabled();
            for (QAction* key : menus.KeyActions(command))
                all = all && key->isEnabled();
            return all;
        };
        QVERIFY(!enabled(kExport)); // no capture yet
        QVERIFY(enabled(kTurnOn));
        QVERIFY(!enabled(kTurnOff));

        QTest::keyClick(&panel, Qt::Key_O);
        QVERIFY(window.Panel().Session().Running());
        QVERIFY(!enabled(kExport));
        QVERIFY(!enabled(kTurnOn));
        QVERIFY(enabled(kTurnOff));
        // On and off exclusive: O again changes nothing, the checked marks stay off.
        QTest::keyClick(&panel, Qt::Key_O);
        QVERIFY(window.Panel().Session().Running());

        // The input fails: the converter stops by itself, and O works at once.
        window.source->failPosition = true;
        window.source->Notify();
        QTRY_VERIFY_WITH_TIMEOUT(!window.Panel().Session().Running(), 10000);
        QVERIFY(enabled(kTurnOn));
        // Export was disabled before the first run and during it; it becomes available once a run
        // has ended, even by a failure.
        QVERIFY(enabled(kExport));
        // Cleared before O is pressed, or the new run would meet the same failure.
        window.source->failPosition = false;
        QTest::keyClick(&panel, Qt::Key_O);
        QVERIFY(window.Panel().Session().Running());
        QTest::keyClick(&panel, Qt::Key_F);
        QVERIFY(!window.Panel().Session().Running());

        // Checked marks follow the settings, however they changed.
        QTest::keyClick(&panel, Qt::Key_M);
        QVERIFY(!menus.MenuAction(kMidiOut)->isChecked());
        // Goes straight to the panel without triggering an action, so the mark can only be right
        // if it is taken from the settings.
        window.Panel().RunCommand(kSpectrumDisplay);
        QVERIFY(menus.MenuAction(kSpectrumDisplay)->isChecked());
        QVERIFY(!menus.MenuAction(kEnvelopeDisplay)->isChecked());
        QVERIFY(!menus.MenuAction(kAutoZoom)->isChecked()); // the spectrum's x1
        QAction* robust = menus.MenuAction(kNoiseRobustMode);
        QVERIFY(robust->isCheckable());
        QVERIFY(!robust->isChecked());
        robust->trigger();
        QVERIFY(robust->isChecked());
        // Read while the converter is stopped: the setting has to reach the engine at once, not at
        // the next start. The text stays the same because the state is shown by the mark alone.
        QVERIFY(window.Panel().Session().Engine()->NoiseRobust());
        QCOMPARE(robust->text(), QString("Noise-&Robust Mode"));
        robust->trigger();
        QVERIFY(!robust->isChecked());
    }

    // Compares the number of items with the number of distinct command numbers. With 47 of each,
    // no command appears twice and none lacks a number of its own.
    void theMainMenuHoldsEveryCommandOnce()
    {
        Window window(folder_);
        const QList<QAction*> titles = window.frame->menuBar()->actions();
        QStringList names;
        for (QAction* title : titles)
            names << title->text();
        QCOMPARE(names, (QStringList{"&File", "&Control", "&View", "&Options", "&Input", "&Help"}));
        std::set<int> commands;
        int items = 0;
        // A std::function because the lambda calls itself for submenus. Submenu titles and
        // separators are not counted, only the items that can be chosen.
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* action : menu->actions()) {
                if (action->menu() != nullptr) {
                    walk(action->menu());
                } else if (!action->isSeparator()) {
                    ++items;
                    commands.insert(action->data().toInt());
                    QVERIFY(window.Menus().MenuAction(action->data().toInt()) == action);
                }
            }
        };
        for (QAction* title : titles)
            walk(title->menu());
        QCOMPARE(items, 47);
        QCOMPARE(int(commands.size()), items);
        // In a menu text, Qt draws what follows the tab in the shortcut column and does not parse
        // it as a shortcut.
        const QAction* mixer = window.Menus().MenuAction(commands::kVolumeControl);
        QCOMPARE(mixer->text(), QString("&Volume Control...\tCtrl+V"));
        // The shown accelerator is text only: the key is an action of its own.
        QVERIFY(mixer->shortcut().isEmpty());
    }

    void theInstrumentMenuAndItsTextWindow()
    {
        Window window(folder_);
        QMenu* menu = window.Menus().InstrumentMenu();
        // The groups times the programs in each must come to 128, which is checked on the
        // collected items below.
        QCOMPARE(int(menu->actions().size()), gm::kGroups);
        std::set<int> commands;
        std::vector<QAction*> items;
        for (QAction* group : menu->actions()) {
            QVERIFY(group->menu() != nullptr);
            QCOMPARE(int(group->menu()->actions().size()), gm::kProgramsPerGroup);
            for (QAction* item : group->menu()->actions()) {
                commands.insert(item->data().toInt());
                items.push_back(item);
            }
        }
        QCOMPARE(int(items.size()), 128);
        QCOMPARE(int(commands.size()), 128);
        // With 128 distinct numbers, a lowest of kFirstInstrument and a highest 127 above it, the
        // range has no gaps.
        QCOMPARE(*commands.begin(), commands::kFirstInstrument);
        QCOMPARE(*commands.rbegin(), commands::kFirstInstrument + 127);
        // The shown number is one more than the program: item 26 reads 027 and later sets program
        // 26.
        QCOMPARE(items[26]->text(), QString("027 Electric Guitar (&Jazz)"));
        QCOMPARE(items[26]->data().toInt(), commands::kFirstInstrument + 26);

        // A click on the instrument's name opens the menu at its corner, a choice names it.
        ui::TextWindow& name = window.frame->PanelWidget().InstrumentWindow();
        QCOMPARE(name.Text(), QString("031 Distortion Guitar"));
        QTest::mouseClick(&name, Qt::LeftButton, {}, QPoint(10, 5));
        QTRY_VERIFY(menu->isVisible());
        // The offset is measured from the window's corner, not from the click at (10, 5), so the
        // menu opens at the same place wherever the name is clicked.
        QCOMPARE(menu->pos(), name.mapToGlobal(QPoint(-5, -3)));
        // trigger() runs the action without closing the popup, hence the explicit hide. The text
        // window then shows the name without the "&" that marks the key in the menu.
        items[26]->trigger();
        menu->hide();
        QCOMPARE(name.Text(), QString("027 Electric Guitar (Jazz)"));
        QCOMPARE(window.Panel().Controls().Current().program, 26);
        QVERIFY(items[26]->isChecked());
        QVERIFY(!items[30]->isChecked());

        // A name longer than the window ends in an ellipsis, the whole name in the tooltip; a
        // short one is shown whole and has none.
        items[28]->trigger();
        QCOMPARE(name.Text(), QString("029 Electric Guitar (muted)"));
        QVERIFY2(name.ShownText().endsWith(QChar(0x2026)), qPrintable(name.ShownText()));
        // Together with the ellipsis check, this shows that the name was cut at its end and not in
        // the middle. Text() still returns it whole.
        QVERIFY(name.ShownText().startsWith("029 Electric"));
        QCOMPARE(name.toolTip(), name.Text());
        // Choosing a short name after a long one shows that the earlier tooltip is removed and not
        // left behind.
        items[40]->trigger();
        QCOMPARE(name.ShownText(), QString("041 Violin"));
        QVERIFY(name.toolTip().isEmpty());
    }

    // Saves three presets, then works through the menu by mouse and by action. The settings build
    // up between the saves: "Flat" holds octave 0, while "Rock & Roll" holds sharp and octave 1.
    void thePresetMenuListsThePresetFiles()
    {
        test::TemporaryDirectory presets("orc-menus-presets");
        Window window(presets);
        MainPanel& panel = window.Panel();
        panel.RunCommand(commands::kFlatAlways);
        QVERIFY(panel.PresetFiles().Save("Flat"));
        panel.RunCommand(commands::kSharpAlways);
        QVERIFY(panel.PresetFiles().Save("Bright sharp"));
        panel.RunCommand(commands::kOctaveUp);
        QVERIFY(panel.PresetFiles().Save("Rock & Roll"));
        // Neither name ends in ".set", so neither may appear in the menu.
        for (const char* other : {"notes.txt", "old.set.bak"})
            QFile(QString::fromStdString((presets.Path() / other).string()))
                .open(QIODevice::WriteOnly);
        // The two files were written behind the panel's back; listing again gives them the chance
        // to show up if they were not filtered out.
        panel.PresetFiles().List();

        ui::TextWindow& name = window.frame->PanelWidget().PresetWindow();
        QTest::mouseClick(&name, Qt::LeftButton, {}, QPoint(5, 5));
        QMenu* menu = nullptr;
        // The menu is fetched as the active popup because it is made at the click. The pointer
        // must be fetched again after each click.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QCOMPARE(menu->pos(), name.mapToGlobal(QPoint(-5, -3)));
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        // An "&" in a name is shown as itself, not as the mark of a key.
        QCOMPARE(texts, (QStringList{"Bright sharp", "Flat", "Rock && Roll"}));
        // iconText is the text with the key marks resolved, so "&&" comes back as a single "&".
        QCOMPARE(menu->actions()[2]->iconText(), QString("Rock & Roll"));
        // The right button chooses as well as the left.
        QAction* flat = menu->actions()[1];
        // The pointer is moved over the item first, so that the menu has it as the current one
        // when the button is pressed.
        QTest::mouseMove(menu, menu->actionGeometry(flat).center());
        QTest::mouseClick(menu, Qt::RightButton, {}, menu->actionGeometry(flat).center());
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(panel.PresetFiles().CurrentName(), QString("Flat"));
        QCOMPARE(name.Text(), QString("Flat"));
        QCOMPARE(panel.Controls().Current().halfNoteMode, HalfNoteMode::kFlat);
        // The octave was 1 after the last save, so 0 shows that choosing the preset loaded its
        // stored values and not just its name.
        QCOMPARE(panel.Controls().Current().octave, 0);

        // The menu is made again at the next click, checked at the current preset.
        QTest::mouseClick(&name, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QCOMPARE(menu->actions().size(), 3);
        QVERIFY(menu->actions()[1]->isChecked());
        QVERIFY(!menu->actions()[2]->isChecked());
        menu->actions()[2]->trigger();
        menu->hide();
        QCOMPARE(panel.PresetFiles().CurrentName(), QString("Rock & Roll"));
        QCOMPARE(name.Text(), QString("Rock & Roll"));
        QCOMPARE(panel.Controls().Current().octave, 1);
        QVERIFY(window.messages.shown.empty());
    }

    void thePresetMenuHoldsTheFirst256Presets()
    {
        // The preset commands run from 33002 to 33257: names past them are not in the menu.
        test::TemporaryDirectory presets("orc-menus-many");
        const std::vector<std::uint8_t> bytes = EncodePreset(Preset{});
        // The zero-padded names sort in the order of their numbers, so the entry at index 255 must
        // be P255. All files hold the same valid default preset.
        for (int i = 0; i < 300; ++i)
            test::WriteBytes(presets.Path() /
                                 (QString("P%1.set").arg(i, 3, 10, QChar('0')).toStdString()),
                             bytes);
        Window window(presets);
        // All 300 are known to the panel; only the menu stops at 256.
        QCOMPARE(window.Panel().PresetFiles().Names().size(), 300);
        QMenu* menu = window.Menus().PresetMenu(window.Panel());
        const QList<QAction*> items = menu->actions();
        QCOMPARE(items.size(), 256);
        QCOMPARE(items.front()->data().toInt(), commands::kFirstPreset);
        QCOMPARE(items.back()->data().toInt(), commands::kLastPreset);
        QCOMPARE(items.back()->text(), QString("P255"));
        // The last number in the range must still lead to its own file and not fall outside the
        // preset commands.
        items.back()->trigger();
        QCOMPARE(window.Panel().PresetFiles().CurrentName(), QString("P255"));
    }

    void exportAsksForANameUntilTheFileIsWritten()
    {
        test::TemporaryDirectory out("orc-menus-export");
        Window window(folder_);
        // O and F make one short run, which leaves something to export.
        QTest::keyClick(&window.frame->PanelWidget(), Qt::Key_O);
        QTest::keyClick(&window.frame->PanelWidget(), Qt::Key_F);
        QVERIFY(window.Panel().Session().CanExport());
        // Compared at the end: choosing files in other folders must not change the directory of
        // the process.
        const QString start = QDir::currentPath();

        // An existing name, typed without its extension: the question is about "old.mid".
        const std::filesystem::path old = out.Path() / "old.mid";
        QFile file(QString::fromStdString(old.string()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
        file.close();
        const QString folder = QString::fromStdString(out.Path().string()) + "/";
        {
            // RunCommand returns only after the last dialog has closed, so what is left can be
            // checked right after it. The block ends the driver and its timer before the next one
            // starts.
            DialogDriver driver({SaveAs(folder + "old"), AnswerNo(), Cancel()});
            window.frame->RunCommand(commands::kExport);
            QCOMPARE(driver.Left(), std::size_t(0));
        }
        QCOMPARE(Read(old), std::string("keep"));

        // A place that cannot be written: the message, nothing written, the dialog again.
        {
            // The failure message goes to the window's recorded messages and not to a dialog, so
            // it needs no step: two steps cover both file dialogs.
            DialogDriver driver({SaveAs("/proc/take"), SaveAs(folder + "take")});
            window.frame->RunCommand(commands::kExport);
            QCOMPARE(driver.Left(), std::size_t(0));
        }
        QCOMPARE(int(window.messages.shown.size()), 1);
        // rfind with position 0 tests for a prefix. What follows the path in the message is left
        // open.
        QCOMPARE(
            window.messages.shown[0].text.rfind("Failed to save MIDI file:\n/proc/take.mid\n", 0),
            std::size_t(0));
        QVERIFY(!std::filesystem::exists("/proc/take.mid"));
        const std::filesystem::path take = out.Path() / "take.mid";
        // The file is read back by a separate script, not by the program's own code. The redirect
        // puts the script's errors into the text printed on failure.
        const std::string summary = test::CommandOutput(
            std::string(ORC_PYTHON3) + " " + ORC_SUMMARIZE_MIDI + " " + take.string() + " 2>&1");
        QVERIFY2(summary.rfind("tracks 2\n", 0) == 0, summary.c_str());

        // The same run as a score.
        {
            DialogDriver driver({SaveAsScore(folder + "score")});
            window.frame->RunCommand(commands::kExport);
            QCOMPARE(driver.Left(), std::size_t(0));
        }
        const std::filesystem::path score = out.Path() / "score.mid";
        const std::string written = test::CommandOutput(
            std::string(ORC_PYTHON3) + " " + ORC_SUMMARIZE_MIDI + " " + score.string() + " 2>&1");
        QVERIFY2(written.find("ticks_per_beat 480\n") != std::string::npos, written.c_str());
        // The list keeps growing over the test, so a count still at 1 means that the score export
        // reported nothing.
        QCOMPARE(int(window.messages.shown.size()), 1);
        QCOMPARE(QDir::currentPath(), start);
    }

    void helpOpensTheManualAndTheSitesPages()
    {
        // An empty file is enough, since only its address is compared and nobody reads it.
        const std::filesystem::path manual = folder_.Path() / "manual.html";
        QFile(QString::fromStdString(manual.string())).open(QIODevice::WriteOnly);
        Window window(folder_, {{"Help/Manual", QString::fromStdString(manual.string())},
                                {"Help/Site", "https://cantalo.test/base/"}});
        QVERIFY(QTest::qWaitForWindowActive(window.frame.get()));
        UrlRecorder recorder;
        // Handlers apply to the whole process and replace the desktop's own opening for that
        // scheme. They are removed before the comparisons, because a failed one leaves the
        // function at once.
        QDesktopServices::setUrlHandler("file", &recorder, "Open");
        QDesktopServices::setUrlHandler("https", &recorder, "Open");
        QTest::keyClick(&window.frame->PanelWidget(), Qt::Key_F1);
        window.Menus().MenuAction(commands::kOnlineUpdate)->trigger();
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(int(recorder.opened.size()), 2);
        QCOMPARE(recorder.opened[0], QUrl::fromLocalFile(QString::fromStdString(manual.string())));
        QCOMPARE(recorder.opened[1].toString(),
                 QString("https://cantalo.test/base/?page=orcantalo_ver&version=110"));
    }

    void theManualBesideTheProgramIsWhole()
    {
        const QUrl manual = help::Manual({}, ORC_PROGRAM_DIR);
        QVERIFY(manual.isLocalFile());
        QFile file(manual.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        // Pictures are named relative to the page, so they are looked up from the folder that
        // holds it.
        const QDir folder = QFileInfo(manual.toLocalFile()).dir();

        // Every picture is there, every link within the page has its target, nothing is
        // fetched from elsewhere.
        QSet<QString> anchors;
        for (const auto& m : QRegularExpression("\\bid=\"([^\"]+)\"").globalMatch(html))
            anchors.insert(m.captured(1));
        // Guards against passing on nothing: if the pattern matched no picture, the loop's checks
        // would not run at all.
        int pictures = 0;
        for (const auto& m : QRegularExpression("\\bsrc=\"([^\"]+)\"").globalMatch(html)) {
            // A web address used as a source fails here too, as no file of that name exists in the
            // folder.
            QVERIFY2(folder.exists(m.captured(1)), qPrintable(m.captured(1)));
            ++pictures;
        }
        QVERIFY(pictures >= 1);
        for (const auto& m : QRegularExpression("\\bhref=\"([^\"]*)\"").globalMatch(html)) {
            const QString target = m.captured(1);
            QVERIFY2(!target.startsWith("http:") && !target.startsWith("//"), qPrintable(target));
            // The "#" is cut off before the lookup. A bare "#" fails, since the set holds no empty
            // name.
            if (target.startsWith('#'))
                QVERIFY2(anchors.contains(target.mid(1)), qPrintable(target));
        }
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file must be included after it
// because classes with Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(MenusTest)
#include "MenusTest.moc"
