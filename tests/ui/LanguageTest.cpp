// The Korean interface: offered on a Korean system only, switched while the program runs (title,
// menus, every tooltip, message boxes), stored for the next start; pictures of the Korean
// window, its menus and every dialog are saved for review.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "app/Commands.h"
#include "app/InterfaceLanguage.h"
#include "base/Messages.h"
#include "tests/support/PanelStandIns.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/WhileOpen.h"
#include "ui/AboutDialog.h"
#include "ui/CommandMenus.h"
#include "ui/Languages.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"
#include "ui/MessageBoxes.h"
#include "ui/MixerSelectWindow.h"
#include "ui/PowerSwitch.h"
#include "ui/PreferenceDialog.h"
#include "ui/PresetManagementDialog.h"
#include "ui/PresetRenameDialog.h"
#include "ui/TipDialog.h"

using namespace cantalo;
using namespace cantalo::ui;
using test::WhileOpen;

namespace {

// Short names for the locale numbers, which are used both as the system's locale and as the stored
// "Locale/LCID" value.
constexpr int kEnglish = InterfaceLanguage::kEnglish;
constexpr int kKorean = InterfaceLanguage::kKorean;

// The program's texts as the Korean translation has them.
const QString kKoreanFile = QString::fromUtf8("파일(&F)");
// These texts must match the translation exactly, including the & of a shortcut letter, as the
// tests compare whole strings.
const QString kKoreanPowerTip = QString::fromUtf8("Cantalo 켜기/끄기 스위치");
const QString kKoreanMidiFailed = QString::fromUtf8("MIDI 장치를 열지 못했습니다");
// The items of the language list start with two spaces, in both languages.
const QString kKoreanItem = QString::fromUtf8("  한국어");

// The program on stand-ins, with the languages of a system of the given locale.
struct Program : test::PanelStandIns
{
    // `stored` is what the settings hold at the start, and `systemLocale` stands for the system's
    // language, so a test does not depend on the machine it runs on. `translations` can name
    // another folder to take the Korean texts away.
    Program(const test::TemporaryDirectory& folder, const QVariantMap& stored, int systemLocale,
            const QString& translations = QStringLiteral(ORC_TRANSLATIONS_DIR))
        : PanelStandIns(folder, stored), languages(settings, systemLocale, translations)
    {
        // The frame is made in the body because it uses the settings, the services and the
        // languages, which must all exist by then.
        Start();
    }
    ~Program() { Stop(); }

    void Start()
    {
        frame = std::make_unique<MainFrame>(messages, settings, Services(), &languages);
        frame->show();
    }
    void Stop()
    {
        // The check allows a second Stop(), for instance when the destructor follows an explicit
        // one.
        if (frame)
            frame->close();
        frame.reset();
    }

    QString FileMenu() const { return frame->menuBar()->actions().constFirst()->text(); }
    QString PowerTip() const { return frame->PanelWidget().Shown().powerSwitch->toolTip(); }

    // Declared before the frame, which holds its address, so that it is built earlier and
    // destroyed later.
    Languages languages;
    std::unique_ptr<MainFrame> frame;
};

// The language list of the Preference dialog, and the choice of `index` in it with OK.
QStringList ChooseLanguage(MainFrame& frame, int index)
{
    // The items are read before the choice is made, so they are in the language the dialog was
    // opened in. The texts of the frame change only after that.
    QStringList items;
    // The command blocks while the dialog is open; WhileOpen runs the second function on the
    // dialog in the meantime and reports whether it appeared.
    const bool opened = WhileOpen<PreferenceDialog>(
        [&] { frame.RunCommand(commands::kPreference); },
        [&](PreferenceDialog& dialog) {
            auto* list = dialog.findChild<QComboBox*>(QStringLiteral("language"));
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            // The index is held at the last item: asking for 1 in a list with English alone
            // chooses 0 instead of clearing the selection.
            list->setCurrentIndex(std::min(index, list->count() - 1));
            dialog.accept();
        });
    // Makes the comparison at the caller fail with a readable reason.
    if (!opened)
        items << QStringLiteral("(no dialog)");
    return items;
}

// Copies of the texts, as the box itself is gone when they are compared.
struct ShownBox
{
    QString title;
    QString text;
    QString button;
};

// If no box appears, all three texts stay empty and the caller's comparison fails.
ShownBox ShowError(MainFrame& frame, int stringNumber)
{
    MessageBoxes boxes;
    boxes.SetOwner(&frame);
    ShownBox shown;
    WhileOpen<QMessageBox>(
        [&] { boxes.ShowMessage(stringNumber, kMessageError); },
        [&](QMessageBox& box) {
            shown = {box.windowTitle(), box.text(), box.buttons().constFirst()->text()};
            box.accept();
        });
    return shown;
}

// Returns the start of a file name, not a folder: callers append "window.png" and get
// ".../korean-window.png". Making a folder that already exists does no harm, so this can be called
// for each picture.
QString Pictures()
{
    const QString folder = qEnvironmentVariable("ORC_PANEL_PICTURES", "panel-pictures");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/korean-");
}

} // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all test functions of the class, and it has to outlive each Program that keeps its
    // settings there.
    test::TemporaryDirectory folder_{"orc-language-test"};

    // The settings file of the stand-ins, as the next start would read it.
    QString SettingsPath() const
    {
        return QString::fromStdString((folder_.Path() / "settings.conf").string());
    }

private slots:
    void aKoreanSystemSwitchesAtOnceAndStartsInKoreanNextTime()
    {
        // Held by a pointer so that the first program can end in the middle of the test, before
        // the next one starts on the same folder.
        auto first =
            std::make_unique<Program>(folder_, QVariantMap{{"Locale/LCID", kEnglish}}, kKorean);
        Program& program = *first;
        QCOMPARE(program.FileMenu(), QString("&File"));
        QCOMPARE(program.PowerTip(), QString("Cantalo on/off switch"));

        const QStringList offered = ChooseLanguage(*program.frame, 1);
        // The dialog was opened in English and so names Korean in English. Opened in Korean
        // further below, it offers the same language under its Korean name.
        QCOMPARE(offered, QStringList({"  English", "  Korean"}));
        QCOMPARE(program.FileMenu(), kKoreanFile);
        // The text after the tab is the shortcut, which is not translated.
        QCOMPARE(program.frame->Menus().MenuAction(commands::kExport)->text(),
                 QString::fromUtf8("MIDI 파일 내보내기(&E)...\tCtrl+E"));
        QCOMPARE(program.PowerTip(), kKoreanPowerTip);
        const ShownBox box = ShowError(*program.frame, strings::kMidiDeviceFailed);
        QCOMPARE(box.text, kKoreanMidiFailed);
        QCOMPARE(box.title, QString::fromUtf8("오류"));
        QCOMPARE(box.button, QString::fromUtf8("확인"));
        // The panel still works in the new language.
        program.frame->RunCommand(commands::kTurnOn);
        QVERIFY(program.frame->PanelWidget().Panel().Session().Running());
        program.frame->RunCommand(commands::kTurnOff);
        first.reset();

        // The next start reads Korean from the store and comes up in it, Korean selected.
        const int stored = AppSettings(SettingsPath()).Locale();
        QCOMPARE(stored, kKorean);
        Program next(folder_, {{"Locale/LCID", stored}}, kKorean);
        QCOMPARE(next.FileMenu(), kKoreanFile);
        QCOMPARE(next.PowerTip(), kKoreanPowerTip);
        // A list instead of a number: if the dialog never opens, it stays empty and the comparison
        // below fails.
        QStringList selected;
        WhileOpen<PreferenceDialog>([&] { next.frame->RunCommand(commands::kPreference); },
                                    [&](PreferenceDialog& dialog) {
                                        selected << QString::number(dialog.Chosen().language);
                                        dialog.reject();
                                    });
        QCOMPARE(selected, QStringList({"1"}));

        // And back to English, at once.
        QCOMPARE(ChooseLanguage(*next.frame, 0), QStringList({"  English", kKoreanItem}));
        QCOMPARE(next.FileMenu(), QString("&File"));
        QCOMPARE(next.PowerTip(), QString("Cantalo on/off switch"));
        QCOMPARE(ShowError(*next.frame, strings::kMidiDeviceFailed).text,
                 QString("Failed to open MIDI device"));
        // The second program is still running here, so the change must reach the file at once and
        // not only at the end.
        QCOMPARE(AppSettings(SettingsPath()).Locale(), kEnglish);
    }

    // The stored value is Korean while the system is not. It must have no effect, but also must
    // not be lost.
    void anotherSystemOffersOnlyEnglishAndKeepsTheStoredValue()
    {
        Program program(folder_, {{"Locale/LCID", kKorean}}, kEnglish);
        QCOMPARE(program.FileMenu(), QString("&File"));
        // Asks for the second language, which is not in the list, so English is confirmed with OK.
        QCOMPARE(ChooseLanguage(*program.frame, 1), QStringList({"  English"}));
        // Goes past the dialog: the frame itself must refuse a language that is not offered.
        program.frame->ChangeLanguage(1);
        QCOMPARE(program.FileMenu(), QString("&File"));
        QCOMPARE(program.PowerTip(), QString("Cantalo on/off switch"));
        // Neither the OK with English nor the refused change has overwritten the value.
        QCOMPARE(program.settings.Locale(), kKorean);
    }

    void aKoreanSystemWithoutTheKoreanTextsStaysEnglish()
    {
        // An empty folder in place of the translations: system and store both say Korean, and only
        // the texts are absent.
        const test::TemporaryDirectory empty("orc-language-test-empty");
        Program program(folder_, {{"Locale/LCID", kKorean}}, kKorean,
                        QString::fromStdString(empty.Path().string()));
        QVERIFY(!program.languages.Interface().KoreanAvailable());
        QCOMPARE(program.FileMenu(), QString("&File"));
        QCOMPARE(ChooseLanguage(*program.frame, 1), QStringList({"  English"}));
    }

    // Run once with LC_ALL=ko_KR.UTF-8 and once with LC_ALL=C.UTF-8: the program's own view of
    // the system decides, and a Korean system comes up in Korean by default.
    void theSystemsLanguageDecides()
    {
        // Read from the same environment the program was started with, so one test covers both
        // runs.
        const bool korean = qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("ko"));
        QCOMPARE(Languages::SystemLocale(), korean ? kKorean : kEnglish);
        // Nothing is stored, so only the system's locale can decide.
        Program program(folder_, {}, Languages::SystemLocale());
        QCOMPARE(program.FileMenu(), korean ? kKoreanFile : QString("&File"));
    }

    void picturesOfTheKoreanWindowMenusAndDialogs()
    {
        Program program(folder_, {{"Locale/LCID", kKorean}}, kKorean);
        MainFrame& frame = *program.frame;
        QVERIFY(frame.grab().save(Pictures() + "window.png"));
        int n = 0;
        for (QAction* title : frame.menuBar()->actions()) {
            QMenu* menu = title->menu();
            // popup() returns at once, unlike exec(), so the test can go on and take the picture
            // while the menu is open.
            menu->popup(frame.mapToGlobal(QPoint(0, 0)));
            // The picture is taken only after the menu has really appeared on the screen.
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QVERIFY(menu->grab().save(Pictures() + QString("menu-%1.png").arg(++n)));
            int sub = 0;
            for (QAction* item : menu->actions()) {
                // Only entries with a submenu get a picture of their own. The numbers count from
                // 1: the first submenu of the second menu is "menu-2-1.png".
                if (QMenu* submenu = item->menu()) {
                    submenu->popup(frame.mapToGlobal(QPoint(0, 0)));
                    QVERIFY(QTest::qWaitForWindowExposed(submenu));
                    QVERIFY(submenu->grab().save(Pictures() +
                                                 QString("menu-%1-%2.png").arg(n).arg(++sub)));
                    submenu->hide();
                }
            }
            menu->hide();
        }
        // Makes the function that WhileOpen runs on an open dialog. It takes a plain QDialog, so
        // one version serves all the dialogs below, and it closes them with reject() so that
        // nothing is changed.
        const auto save = [](const char* name) {
            return [name](QDialog& dialog) {
                QVERIFY(dialog.grab().save(Pictures() + name));
                dialog.reject();
            };
        };
        QVERIFY(WhileOpen<PreferenceDialog>([&] { frame.RunCommand(commands::kPreference); },
                                            save("preference.png")));
        QVERIFY(WhileOpen<TipDialog>([&] { frame.RunCommand(commands::kTipOfTheDay); },
                                     save("tip.png")));
        QVERIFY(WhileOpen<PresetManagementDialog>(
            [&] { frame.RunCommand(commands::kPresetManagement); }, save("presets.png")));
        QVERIFY(
            WhileOpen<AboutDialog>([&] { frame.RunCommand(commands::kAbout); }, save("about.png")));
        QVERIFY(WhileOpen<PresetRenameDialog>(
            [&] {
                // Made here and not by a command, so the dialog lives on the stack for as long as
                // exec() runs.
                PresetRenameDialog rename(QStringLiteral("Flute"), &frame);
                rename.exec();
            },
            save("rename.png")));
        QVERIFY(WhileOpen<MixerSelectWindow>(
            [&] {
                SelectMixerDevice({QStringLiteral("HDA Intel PCH"), QStringLiteral("USB")});
            },
            save("mixer.png")));
        MessageBoxes boxes;
        boxes.SetOwner(&frame);
        QVERIFY(WhileOpen<QMessageBox>(
            [&] { boxes.ShowMessage(strings::kPresetExists, kMessageQuestion); },
            [](QMessageBox& box) {
                QVERIFY(box.grab().save(Pictures() + "question.png"));
                // Closes the box, which lets the blocked ShowMessage return.
                box.reject();
            }));
    }
};

// Provides main() with a QApplication, without which no window could be made.
QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
