// The Preference, Tip of the Day and About dialogs opened by the window's commands and driven
// as a user would, offscreen; pictures of each are saved for review.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <QLineEdit>
#include <QMessageBox>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/Commands.h"
#include "base/Messages.h"
#include "base/Version.h"
#include "tests/support/PanelStandIns.h"
#include "tests/support/ShownWindow.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/WhileOpen.h"
#include "ui/AboutDialog.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"
#include "ui/MessageBoxes.h"
#include "ui/MixerSelectWindow.h"
#include "ui/PreferenceDialog.h"
#include "ui/PresetManagementDialog.h"
#include "ui/PresetRenameDialog.h"
#include "ui/TipDialog.h"

using namespace cantalo;
using namespace cantalo::ui;
using test::WhileOpen;

namespace {

using Window = test::ShownWindow;

// Where the dialogs' pictures go. The folder is made on each call, and mkpath also succeeds when
// it is already there, so a test can save a picture without any setup. Without ORC_PANEL_PICTURES
// the path is relative, so it lies under the directory the test was started in.
QString Pictures()
{
    const QString folder = qEnvironmentVariable("ORC_PANEL_PICTURES", "panel-pictures");
    QDir().mkpath(folder);
    return folder;
}

// Finds a widget inside a dialog by type and object name together, so the names used below must
// match those the dialogs set. The result is null when either differs.
template <typename W> W* Child(QWidget& dialog, const char* name)
{
    return dialog.findChild<W*>(QString::fromLatin1(name));
}

} // namespace

// Most tests open a dialog through WhileOpen: its first callback makes the call that opens the
// dialog, its second acts on the open dialog and must close it, and the result tells whether the
// dialog appeared. A check that fails inside a callback returns from that callback only, though
// the test still counts as failed.
class DialogsTest : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run. The two tests that save presets make their own, because they
    // depend on exactly which preset names are found.
    test::TemporaryDirectory folder_{"orc-dialogs-test"};

private slots:
    void preferenceListsTheSynthesizerFirstAndOnlyEnglish()
    {
        // The dialog is built directly with an empty device list, so the single row that remains
        // is the synthesizer's own.
        PreferenceDialog none({}, false, {}, nullptr);
        QComboBox* devices = Child<QComboBox>(none, "device");
        QCOMPARE(devices->count(), 1);
        QCOMPARE(devices->itemText(0), QString("MIDIMAPPER"));
        QComboBox* languages = Child<QComboBox>(none, "language");
        QCOMPARE(languages->count(), 1);
        QCOMPARE(languages->itemText(0), QString("  English"));
        // The rows count from 0 and their texts from 1, so row 15 reads channel 16.
        QCOMPARE(Child<QComboBox>(none, "channel")->count(), 16);
        QCOMPARE(Child<QComboBox>(none, "channel")->itemText(15), QString("MIDI Channel 16"));
    }

    void preferenceOkReopensOnlyForANewDeviceOrChannel()
    {
        Window window(folder_);
        MainPanel& panel = window.Panel();
        // Device ID -1 stands for the synthesizer, which is row 0 of the dialog; a port's row is
        // its ID plus 1.
        QCOMPARE(panel.Controls().Current().deviceId, -1);
        // The converter has to be running, so that a new device means closing one and opening
        // another.
        panel.RunCommand(commands::kTurnOn);
        QVERIFY(window.device.open);
        QCOMPARE(window.device.lastOpened, -1);
        // Forgets what starting up sent, so that an All Notes Off found below can only come from
        // the change of device.
        window.device.sent.clear();
        const int opens = window.device.opens;

        // Port 1 chosen while on the synthesizer: the synthesizer silenced, port 1 opened.
        QVERIFY(WhileOpen<PreferenceDialog>(
            [&] { window.frame->RunCommand(commands::kPreference); },
            [](PreferenceDialog& d) {
                QCOMPARE(d.Chosen().deviceIndex, 0);
                // Row 2 is port 1: row 0 is the synthesizer and row 1 is port 0.
                Child<QComboBox>(d, "device")->setCurrentIndex(2);
                QVERIFY(d.grab().save(Pictures() + "/dialog-preference.png"));
                d.accept();
            }));
        QCOMPARE(panel.Controls().Current().deviceId, 1);
        QCOMPARE(window.device.opens, opens + 1);
        QCOMPARE(window.device.lastOpened, 1);
        // Status 0xB0 is a control change on the first MIDI channel and controller 123 is All
        // Notes Off. One such message anywhere among those sent is enough, whatever surrounds it.
        bool allNotesOff = false;
        for (const test::Sent& s : window.device.sent)
            allNotesOff = allNotesOff || (s.status == 0xB0 && s.data1 == 123);
        QVERIFY(allNotesOff);

        // Only the kind of volume change: stored, nothing reopened.
        QVERIFY(
            WhileOpen<PreferenceDialog>([&] { window.frame->RunCommand(commands::kPreference); },
                                        [](PreferenceDialog& d) {
                                            // The dialog opens on the stored device: ID 1 gives
                                            // row 2.
                                            QCOMPARE(d.Chosen().deviceIndex, 2);
                                            Child<QRadioButton>(d, "channelVolume")->click();
                                            d.accept();
                                        }));
        QCOMPARE(panel.Controls().Current().volumeChangeMode, 1);
        // Still the count reached after the change of port, so accepting the dialog with the same
        // device and channel opened nothing.
        QCOMPARE(window.device.opens, opens + 1);

        // Cancel changes nothing.
        QVERIFY(
            WhileOpen<PreferenceDialog>([&] { window.frame->RunCommand(commands::kPreference); },
                                        [](PreferenceDialog& d) {
                                            // Row 9 would be channel 10; since the dialog is
                                            // rejected, the stored channel must stay 0.
                                            Child<QComboBox>(d, "channel")->setCurrentIndex(9);
                                            d.reject();
                                        }));
        QCOMPARE(panel.Controls().Current().channel, 0);
    }

    void tipsWrapAroundAndClosingStoresTheNextOne()
    {
        // The settings start with tip 24, two short of the wrap: the last tip is 25.
        Window window(folder_, {{"Tips/Number", 24}});
        // 24, 25, then 1; closed by its Close button.
        QVERIFY(WhileOpen<TipDialog>([&] { window.frame->RunCommand(commands::kTipOfTheDay); },
                                     [](TipDialog& d) {
                                         QCOMPARE(d.Shown(), 24);
                                         Child<QPushButton>(d, "next")->click();
                                         QCOMPARE(d.Shown(), 25);
                                         Child<QPushButton>(d, "next")->click();
                                         QCOMPARE(d.Shown(), 1);
                                         // The number alone could wrap while the text did not, so
                                         // the text of tip 1 is compared too.
                                         QCOMPARE(Child<QLabel>(d, "tip")->text(),
                                                  QString::fromStdString(StringText(61211)));
                                         Child<QPushButton>(d, "close")->click();
                                     }));
        // Closing stores the tip after the one shown, not the one after the tip it opened with: 24
        // was opened, 1 was shown last, so 2 is stored.
        QCOMPARE(window.settings.TipNumber(), 2);

        // Tip 7 closed by the window's close button stores 8; so does the tip after a number
        // out of range.
        window.settings.SetTipNumber(7);
        QVERIFY(WhileOpen<TipDialog>([&] { window.frame->RunCommand(commands::kTipOfTheDay); },
                                     [](TipDialog& d) {
                                         QCOMPARE(d.Shown(), 7);
                                         QVERIFY(d.grab().save(Pictures() + "/dialog-tip.png"));
                                         d.close();
                                     }));
        QCOMPARE(window.settings.TipNumber(), 8);
        // 40 is past the last tip, so the dialog falls back to tip 1, and closing it stores 2.
        window.settings.SetTipNumber(40);
        QVERIFY(WhileOpen<TipDialog>([&] { window.frame->ShowTip(); },
                                     [](TipDialog& d) {
                                         QCOMPARE(d.Shown(), 1);
                                         QTest::keyClick(&d, Qt::Key_Escape);
                                     }));
        QCOMPARE(window.settings.TipNumber(), 2);

        // Unchecked: stored as off, and the start-up shows no tip.
        QVERIFY(WhileOpen<TipDialog>([&] { window.frame->ShowTipAtStartUp(); },
                                     [](TipDialog& d) {
                                         // The search has no name, so it takes the first check box
                                         // found in the dialog.
                                         d.findChild<QCheckBox*>()->setChecked(false);
                                         d.reject();
                                     }));
        QVERIFY(!window.settings.ShowTips());
        // Here WhileOpen must report that no dialog came up. The callback only closes a tip that
        // appears after all.
        QVERIFY(!WhileOpen<TipDialog>([&] { window.frame->ShowTipAtStartUp(); },
                                      [](TipDialog& d) { d.reject(); }));
    }

    void theStartUpShowsItsErrorsThenTheTipCentredOverTheShownWindow()
    {
        // No sound card that records: the start-up has an error to show.
        test::PanelStandIns standIns(folder_);
        // The tip is the second dialog expected below, so it must be switched on.
        standIns.settings.SetShowTips(true);
        // Declared before the frame, which is given a pointer to it through the services, so that
        // it outlives the frame.
        test::FakeMixer noCards;
        PanelServices services = standIns.Services();
        services.mixer = &noCards;
        MessageBoxes boxes;
        MainFrame frame(boxes, standIns.settings, std::move(services));
        // Called before show on purpose: the start-up has to wait for the window, which the check
        // for an empty list below confirms.
        frame.StartUpOnceShown();

        // What a dialog looked like while it was open, copied because the dialog is gone by the
        // time the checks run.
        struct Seen
        {
            QString kind;
            QString title;
            QPoint offCentre; // from the main window's centre
            bool windowShown;
        };
        std::vector<Seen> seen;
        // A modal dialog runs its own event loop, in which this timer keeps firing, so one slot
        // can deal with each dialog in turn. The timer is declared after the frame and the list
        // its slot refers to, so it is destroyed before them.
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, [&] {
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A modal dialog that is not visible yet has no settled position, so it is left for a
            // later tick.
            if (modal == nullptr || !modal->isVisible())
                return;
            seen.push_back({modal->metaObject()->className(), modal->windowTitle(),
                            modal->frameGeometry().center() - frame.frameGeometry().center(),
                            frame.isVisible()});
            // Closing the dialog lets the start-up go on to the next one. It comes last because
            // the record must be taken while the dialog is open.
            modal->reject();
        });
        watch.start();
        QTest::qWait(50);
        QVERIFY(seen.empty()); // nothing before the window shows

        frame.show();
        QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 2, 5000);
        // Waits a little longer after the second dialog, so that an unwanted third would be
        // counted by the next check.
        QTest::qWait(50);
        QCOMPARE(int(seen.size()), 2);
        QCOMPARE(seen[0].kind, QString("QMessageBox"));
        QCOMPARE(seen[0].title, QString::fromStdString(StringText(strings::kErrorCaption)));
        QCOMPARE(seen[1].kind, QString(TipDialog::staticMetaObject.className()));
        for (const Seen& s : seen) {
            QVERIFY(s.windowShown);
            // The distance is the horizontal and vertical offsets added together: 10 and 6 pixels
            // pass, 10 and 7 do not. The message gives the dialog's kind and both offsets.
            QVERIFY2(s.offCentre.manhattanLength() <= 16,
                     qPrintable(QString("%1 %2,%3").arg(s.kind).arg(s.offCentre.x()).arg(
                         s.offCentre.y())));
        }
        frame.close();
    }

    void theMixerWindowAnswersTheCardChosenHoweverItCloses()
    {
        const QStringList names = {"HDA Intel PCH", "USB Audio", "Webcam"};
        // Starts at a value that is no card's index, so that an answer of 0 can be told from no
        // answer.
        int chosen = -1;
        QVERIFY(WhileOpen<MixerSelectWindow>(
            [&] { chosen = SelectMixerDevice(names); },
            [](MixerSelectWindow& w) {
                QCOMPARE(w.windowTitle(), QString("Select Sound Mixer"));
                QCOMPARE(w.findChild<QComboBox*>()->count(), 3);
                QVERIFY(w.grab().save(Pictures() + "/dialog-mixer.png"));
                // Nothing was chosen in the list, so the button answers the first card, 0.
                w.findChild<QPushButton*>()->click();
            }));
        QCOMPARE(chosen, 0);
        QVERIFY(WhileOpen<MixerSelectWindow>([&] { chosen = SelectMixerDevice(names); },
                                             [](MixerSelectWindow& w) {
                                                 w.findChild<QComboBox*>()->setCurrentIndex(2);
                                                 w.close();
                                             }));
        QCOMPARE(chosen, 2);
        // One card: nothing to ask.
        QVERIFY(!WhileOpen<MixerSelectWindow>([&] { chosen = SelectMixerDevice({"Only"}); },
                                              [](MixerSelectWindow& w) { w.close(); }));
        // The previous answer was 2, so 0 shows that the call answered the only card without
        // opening a window.
        QCOMPARE(chosen, 0);
    }

    void presetManagementSavesDeletesAndRenames()
    {
        test::TemporaryDirectory folder("orc-dialogs-presets");
        Window window(folder);
        MainPanel& panel = window.Panel();
        for (const char* name : {"Voice", "Whistle", "Flute"})
            QVERIFY(panel.PresetFiles().Save(name));
        panel.PresetFiles().List();
        // Looks at the disk itself, so the checks do not rely on the panel's own list of presets.
        const auto exists = [&folder](const char* name) {
            return std::filesystem::exists(folder.Path() / (std::string(name) + ".set"));
        };
        const auto manage = [&](std::function<void(PresetManagementDialog&)> act) {
            return WhileOpen<PresetManagementDialog>(
                [&] { window.frame->RunCommand(commands::kPresetManagement); }, act);
        };
        const auto click = [](QDialog& d, const char* name) {
            Child<QPushButton>(d, name)->click();
        };

        // A new name: saved, current, listed; the dialog closes.
        QVERIFY(manage([&](PresetManagementDialog& d) {
            QCOMPARE(Child<QComboBox>(d, "name")->count(), 3);
            QVERIFY(!Child<QPushButton>(d, "delete")->isEnabled()); // no current preset
            Child<QComboBox>(d, "name")->setEditText("Hum");
            QVERIFY(d.grab().save(Pictures() + "/dialog-presets.png"));
            click(d, "save");
        }));
        QVERIFY(exists("Hum"));
        QCOMPARE(panel.PresetFiles().CurrentName(), QString("Hum"));
        // The names come sorted, although they were saved in another order and Hum last.
        QCOMPARE(panel.PresetFiles().Names(), (QStringList{"Flute", "Hum", "Voice", "Whistle"}));

        // An existing name: asked; No writes nothing and keeps the dialog open.
        const auto written = std::filesystem::last_write_time(folder.Path() / "Voice.set");
        window.messages.answer = kButtonNo;
        QVERIFY(manage([&](PresetManagementDialog& d) {
            Child<QComboBox>(d, "name")->setEditText("Voice");
            click(d, "save");
            QVERIFY(d.isVisible());
            QCOMPARE(window.messages.shown.back().stringNumber, strings::kPresetExists);
            // A save that fails (a folder has the file's name) keeps the dialog and the list.
            std::filesystem::create_directory(folder.Path() / "Blocked.set");
            Child<QComboBox>(d, "name")->setEditText("Blocked");
            click(d, "save");
            QVERIFY(d.isVisible());
            // findText gives -1 for a text that is not in the list, so the failed save added no
            // item.
            QCOMPARE(Child<QComboBox>(d, "name")->findText("Blocked"), -1);
            d.reject();
        }));
        QVERIFY(std::filesystem::last_write_time(folder.Path() / "Voice.set") == written);
        QCOMPARE(panel.PresetFiles().CurrentName(), QString("Hum"));

        // Delete the current preset: no current preset; deleting the last item leaves none
        // chosen and the buttons that need one disabled.
        QVERIFY(manage([&](PresetManagementDialog& d) {
            auto* names = Child<QComboBox>(d, "name");
            QVERIFY(Child<QPushButton>(d, "delete")->isEnabled());
            click(d, "delete");
            QVERIFY(!exists("Hum"));
            QCOMPARE(panel.PresetFiles().CurrentName(), QString());
            // Each click must remove one item, here Flute, Voice and Whistle, or the loop would
            // not end.
            while (names->count() > 0)
                click(d, "delete");
            QCOMPARE(names->currentIndex(), -1);
            QVERIFY(!Child<QPushButton>(d, "delete")->isEnabled());
            QVERIFY(!Child<QPushButton>(d, "rename")->isEnabled());
            d.reject();
        }));
        QVERIFY(panel.PresetFiles().Names().isEmpty());
    }

    void renamingAndCompletingNames()
    {
        test::TemporaryDirectory folder("orc-dialogs-rename");
        Window window(folder);
        MainPanel& panel = window.Panel();
        for (const char* name : {"Voice", "Whistle"})
            QVERIFY(panel.PresetFiles().Save(name));
        panel.PresetFiles().List();
        // Makes Voice current, so that the management dialog opens with it chosen and it is the
        // preset renamed.
        QVERIFY(panel.PresetFiles().SetCurrent("Voice"));
        // Prepares the answer to the rename dialog and must be called before the click that opens
        // it. The zero timer fires in that dialog's own event loop, when it is the active modal
        // widget. The text and the flag are captured by value because this function has returned
        // by then.
        const auto renameTo = [](const QString& to, bool expectOk) {
            QTimer::singleShot(0, [to, expectOk] {
                auto* d = qobject_cast<PresetRenameDialog*>(QApplication::activeModalWidget());
                QVERIFY(d != nullptr);
                auto* ok = d->findChildren<QPushButton*>().first();
                // The dialog opens with the old name filled in, and OK stays disabled until the
                // name differs.
                QVERIFY(!ok->isEnabled()); // the same name
                Child<QLineEdit>(*d, "to")->setText(to);
                QCOMPARE(ok->isEnabled(), expectOk);
                // With OK disabled the dialog has to be rejected, or it would stay open and the
                // click that opened it would not return.
                if (expectOk)
                    ok->click();
                else
                    d->reject();
            });
        };

        QVERIFY(WhileOpen<PresetManagementDialog>(
            [&] { window.frame->RunCommand(commands::kPresetManagement); },
            [&](PresetManagementDialog& d) {
                auto* names = Child<QComboBox>(d, "name");
                QCOMPARE(names->currentText(), QString("Voice"));
                // A name no file can have is refused in the dialog.
                renameTo("a/b", false);
                Child<QPushButton>(d, "rename")->click();
                // The current preset renamed: the new name is current.
                renameTo("Song", true);
                Child<QPushButton>(d, "rename")->click();
                QCOMPARE(panel.PresetFiles().CurrentName(), QString("Song"));
                QCOMPARE(names->currentText(), QString("Song"));
                // Onto an existing name: asked; No changes nothing.
                window.messages.answer = kButtonNo;
                // OK is enabled even for a name already taken: the question comes after it, from
                // the message boxes, and is answered No.
                renameTo("Whistle", true);
                Child<QPushButton>(d, "rename")->click();
                QCOMPARE(window.messages.shown.back().stringNumber, strings::kPresetExists);
                // Song and Whistle, as before the refused rename.
                QCOMPARE(names->count(), 2);

                // Two typed letters complete the name, its rest selected; Backspace does not
                // complete again.
                QLineEdit* edit = names->lineEdit();
                edit->clear();
                edit->setFocus();
                QTest::keyClicks(edit, "wh");
                // The completed text takes the preset's own capitals, so the typed "wh" turns into
                // "Wh".
                QCOMPARE(edit->text(), QString("Whistle"));
                // Only the five letters added are selected, so typing on would replace them.
                QCOMPARE(edit->selectedText(), QString("istle"));
                QTest::keyClick(edit, Qt::Key_Backspace);
                // Backspace removes just the selected rest. Completing again here would bring it
                // back at once, and the name could never be shortened.
                QCOMPARE(edit->text(), QString("Wh"));
                d.reject();
            }));
        const auto exists = [&folder](const char* name) {
            return std::filesystem::exists(folder.Path() / (std::string(name) + ".set"));
        };
        // Checked on disk after the dialog closed: the rename moved Voice to Song, and the refused
        // one left Whistle in place.
        QVERIFY(exists("Song") && exists("Whistle") && !exists("Voice"));
    }

    void theAboutBoxIsItsPictureWithTheVersionAndAClickClosesIt()
    {
        Window window(folder_);
        QVERIFY(WhileOpen<AboutDialog>([&] { window.frame->RunCommand(commands::kAbout); },
                                       [](AboutDialog& d) {
                                           QCOMPARE(d.size(), QSize(500, 300));
                                           // The version every program's --version gives.
                                           const auto* version = d.findChild<QLabel*>("version");
                                           QVERIFY(version);
                                           QCOMPARE(version->text(),
                                                    QString("VERSION ") + kVersion);
                                           QVERIFY(d.grab().save(Pictures() + "/dialog-about.png"));
                                           // The point is the middle of the 500 by 300 picture; no
                                           // button is involved.
                                           QTest::mouseClick(&d, Qt::LeftButton, {}, {250, 150});
                                           // Checked inside the callback, so it is the click that
                                           // closed the box and not anything WhileOpen does
                                           // afterwards.
                                           QVERIFY(!d.isVisible());
                                       }));
    }
};

// Supplies main with a QApplication and runs the private slots as tests in the order they are
// declared. The moc output is included below because the Q_OBJECT class is defined in a source
// file, not in a header.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
