// orcantalo: the desktop program. One instance per user; the main window is the skinned panel.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <optional>

#include "app/AppSettings.h"
#include "audio/QuietProbe.h"
#include "base/Messages.h"
#include "base/Version.h"
#include "ui/Languages.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"
#include "ui/MessageBoxes.h"
#include "ui/QuitOnSignals.h"
#include "ui/SingleInstance.h"

namespace {

// A plain box with OK under the program's title: the main window does not exist yet.
void ShowAlreadyRunning()
{
    using namespace cantalo;
    const std::string text = StringText(strings::kAlreadyRunning);
    if (ui::MessageBoxes::OnStandardError()) {
        std::fprintf(stderr, "NOTICE: %s\n", text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(StringText(strings::kTitle)),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

constexpr const char* kUsage =
    "Usage: orcantalo [QT-OPTION...]\n"
    "\n"
    "The desktop program of Orvantis Cantalo: turns a voice, a whistle or one instrument\n"
    "into MIDI in real time on its panel, plays it on the MIDI device of the current preset\n"
    "and records it for export as a Standard MIDI File. One program runs per user: a\n"
    "second start brings the first forward. F1 opens the manual.\n"
    "\n"
    "  -h, --help          this text\n"
    "  --version           the program's version and licence\n"
    "\n"
    "Qt's own options apply, -platform and -style for example. Files are converted by\n"
    "orcantalo-convert, and the live input without a window by orcantalo-live.\n";

// --help and --version are answered before Qt starts, so that they need no display.
std::optional<int> AnswerWithoutWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(cantalo::VersionText("orcantalo").c_str(), stdout);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace cantalo;
    if (const std::optional<int> status = AnswerWithoutWindow(argc, argv))
        return *status;
    QuietProbe::SilenceAlsaForGood();
    // Pixel art: scale by whole numbers only, so that nothing blurs and no seams open.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(AppSettings::kCompany);
    QCoreApplication::setApplicationName(AppSettings::kApplication);
    // Lets the desktop match the window with orcantalo.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("orcantalo"));

    ui::MessageBoxes messages;
    ui::SingleInstance instance;
    if (!instance.Claim()) {
        ShowAlreadyRunning();
        instance.AskRunningToRaise();
        return 0;
    }
    ui::QuitOnSignals quitOnSignals;

    AppSettings settings;
    // Korean on a Korean system unless the user chose English; English everywhere else.
    ui::Languages languages(settings);
    ui::MainFrame frame(messages, settings, {}, &languages);
    QObject::connect(&instance, &ui::SingleInstance::RaiseRequested, &frame, &ui::MainFrame::Raise);
    // A logout or SIGTERM that ends the event loop still stores the settings.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &frame,
                     [&frame] { frame.PanelWidget().Panel().StoreSettings(); });
    // The start-up's messages and tip follow once the window is on the screen.
    frame.StartUpOnceShown();
    frame.show();
    return application.exec();
}
