/*
 * The main window around the panel: it owns the menus, opens the dialogs and passes commands on to
 * the panel's MainPanel. Menu choices and typed characters both end in RunCommand, and Refresh
 * brings the menu states back in line after changes. Audio files come in through the file dialog
 * or a drop and meet in OpenAudioPath, which shows the progress. At start-up, message boxes are
 * held and the tip waits until the window is really on the screen.
 */
#include "ui/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>

#include "app/Commands.h"
#include "app/HelpPages.h"
#include "base/Messages.h"
#include "ui/AboutDialog.h"
#include "ui/CommandMenus.h"
#include "ui/Languages.h"
#include "ui/MainPanelWidget.h"
#include "ui/MessageBoxes.h"
#include "ui/Pictures.h"
#include "ui/PreferenceDialog.h"
#include "ui/PresetManagementDialog.h"
#include "ui/TipDialog.h"

namespace cantalo::ui {

// The flags name the title bar's parts one by one and leave out the maximise button; the window
// has a fixed size.
MainFrame::MainFrame(MessagePresenter& messages, AppSettings& settings, PanelServices services,
                     Languages* languages, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      messages_(messages), settings_(settings), languages_(languages),
      startDirectory_(QDir::currentPath())
{
    setWindowTitle(QString::fromStdString(StringText(strings::kTitle)));
    setWindowIcon(AppIcon());
    // Null when the presenter is of another kind; setting the owner, holding and releasing are
    // then skipped.
    boxes_ = dynamic_cast<MessageBoxes*>(&messages);
    if (boxes_ != nullptr)
        boxes_->SetOwner(this);
    panel_ = new MainPanelWidget(messages, settings, std::move(services), this);
    setCentralWidget(panel_);
    setAcceptDrops(true);
    panel_->Panel().SetWindow(this);
    // Has to exist before the connections below and the first Refresh, which use menus_.
    menus_ = new CommandMenus(*this, [this](int command) { RunCommand(command); });

    // The states follow every change, not only an opening menu: a disabled action's key does
    // nothing, so a stale state would swallow it.
    connect(&panel_->Panel(), &MainPanel::StateChanged, this, &MainFrame::Refresh);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &MainFrame::Refresh);
    connect(menus_->InstrumentMenu(), &QMenu::aboutToShow, this, &MainFrame::Refresh);
    connect(panel_, &MainPanelWidget::InstrumentMenuRequested, this,
            [this](const QPoint& at) { menus_->InstrumentMenu()->popup(at); });
    connect(panel_, &MainPanelWidget::PresetMenuRequested, this,
            [this](const QPoint& at) { menus_->PresetMenu(panel_->Panel())->popup(at); });
    Refresh();

    // The client area is the panel, whatever the menu bar and the frame take.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Focus given to the window goes to the panel instead.
    setFocusProxy(panel_);
}

MainFrame::~MainFrame() = default;

void MainFrame::Refresh()
{
    menus_->Refresh(panel_->Panel());
}

void MainFrame::RunCommand(int command)
{
    panel_->Panel().RunCommand(command);
}

void MainFrame::ShowPreference()
{
    MainPanel& panel = panel_->Panel();
    QStringList devices;
    for (int id = 0; id < panel.Session().DeviceCount(); ++id)
        devices << QString::fromStdString(panel.Session().DeviceName(id));
    const Preset& s = panel.Controls().Current();
    const bool offerKorean = languages_ != nullptr && languages_->Interface().OffersKorean();
    const int language = languages_ != nullptr ? languages_->Interface().ChoiceIndex() : 0;
    // The dialog's device index is one above the device id: id -1 is entry 0 and id 2 is entry 3.
    // ApplyPreference gets the id back by subtracting 1.
    PreferenceDialog dialog(devices, offerKorean,
                            {s.deviceId + 1, s.channel, s.volumeChangeMode, language}, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const PreferenceDialog::Values chosen = dialog.Chosen();
    panel.Controls().ApplyPreference(chosen.deviceIndex - 1, chosen.channel,
                                     chosen.volumeChangeMode);
    // Last, because a language change creates the panel's contents again, by then with the new
    // preferences applied.
    ChangeLanguage(chosen.language);
}

// Change stores the choice itself. Its false result means that the visible texts stayed the same,
// so nothing has to be built again.
void MainFrame::ChangeLanguage(int choice)
{
    // Qt switches translations while running: a change never needs a restart.
    if (languages_ == nullptr || !languages_->Change(choice))
        return;
    // Texts fetched earlier do not follow a new translator, so the title, the menus and the panel
    // each get theirs again.
    setWindowTitle(QString::fromStdString(StringText(strings::kTitle)));
    menus_->Translate();
    panel_->CreateAgain();
}

void MainFrame::ShowPresetManagement()
{
    PresetSession& presets = panel_->Panel().PresetFiles();
    PresetManagementDialog dialog(presets, messages_, this);
    dialog.exec();
    // However it was closed.
    presets.SetAutoSave(dialog.AutoSave());
    presets.List();
    Refresh();
}

void MainFrame::ShowTip()
{
    TipDialog dialog(settings_, this);
    dialog.exec();
}

void MainFrame::ShowAbout()
{
    AboutDialog dialog(this);
    dialog.exec();
}

// Call this before the window is shown, as showEvent looks at startUpDue_. From there the order
// is: showEvent installs the filter, the first real Expose event queues ShowTipAtStartUp, and that
// releases the boxes held here.
void MainFrame::StartUpOnceShown()
{
    startUpDue_ = true;
    if (boxes_ != nullptr)
        boxes_->Hold();
}

void MainFrame::ShowTipAtStartUp()
{
    startUpDue_ = false;
    // Released before the tip, since ShowTip does not return until the tip is closed.
    if (boxes_ != nullptr)
        boxes_->Release();
    if (settings_.ShowTips())
        ShowTip();
}

// The filter goes on the QWindow because Expose events are sent to it, not to the widget. The
// handle exists only once the native window has been created, hence the null check.
void MainFrame::showEvent(QShowEvent* event)
{
    // The start-up waits for the window manager to have placed and shown the window, so that
    // the boxes open centred over it.
    if (startUpDue_ && windowHandle() != nullptr)
        windowHandle()->installEventFilter(this);
    QMainWindow::showEvent(event);
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Qt also sends Expose when a window stops being visible, so the event alone is not enough and
    // isExposed() is asked too.
    if (watched == windowHandle() && event->type() == QEvent::Expose && startUpDue_ &&
        windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        // Cleared at once, so that another Expose before the timer fires cannot queue the start-up
        // twice.
        startUpDue_ = false;
        // Runs from the event loop after this event is done; the tip is modal and would otherwise
        // run its own loop inside the handling of the Expose.
        QTimer::singleShot(0, this, &MainFrame::ShowTipAtStartUp);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::keyPressEvent(QKeyEvent* event)
{
    // Typed characters, whichever keys make them on this keyboard.
    const QString text = event->text();
    // Keys such as the arrows give no text and go to the base class.
    if (text.size() == 1) {
        for (const Command& command : commands::Table()) {
            // The match is case-sensitive. A disabled command is passed over and the search goes
            // on, so a later enabled one with the same character can still run.
            if (command.typed != 0 && text[0] == QLatin1Char(command.typed) &&
                panel_->Panel().IsCommandEnabled(command.number)) {
                RunCommand(command.number);
                event->accept();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

void MainFrame::OpenAudioFile()
{
    const QString filter =
        QCoreApplication::translate("Dialogs", "Audio Files") +
        QStringLiteral(" (*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.au *.caf *.w64)");
    const QString path = QFileDialog::getOpenFileName(
        this, QCoreApplication::translate("Dialogs", "Open Audio File"), QString(),
        filter + QStringLiteral(";;") + QCoreApplication::translate("Dialogs", "All Files (*)"));
    // A file dialog can move the process's working directory; the one from the start is put back,
    // after Cancel too.
    QDir::setCurrent(startDirectory_);
    if (!path.isEmpty())
        OpenAudioPath(path);
}

namespace {

// The progress of a file converted as fast as it goes, in a box with Cancel over the window.
class ProgressBox final : public FileProgress
{
public:
    ProgressBox(QWidget* owner, const QString& path)
        : box_(QCoreApplication::translate("Dialogs", "Converting %1...")
                   .arg(QFileInfo(path).fileName()),
               QCoreApplication::translate("Dialogs", "Cancel"), 0, kSteps, owner)
    {
        box_.setWindowTitle(QString::fromStdString(StringText(strings::kTitle)));
        // Update runs the event loop in the middle of a conversion; being window modal, the box
        // keeps the user from starting something else in the main window meanwhile.
        box_.setWindowModality(Qt::WindowModal);
        // In milliseconds: a quick conversion ends without the box appearing.
        box_.setMinimumDuration(400);
        // With the defaults, reaching kSteps would reset and hide the box, even if the caller
        // still had work to do.
        box_.setAutoClose(false);
        box_.setAutoReset(false);
    }

    bool Update(double fraction) override
    {
        // Counted in thousandths: a fraction of 0.4567 sets 456.
        box_.setValue(static_cast<int>(fraction * kSteps));
        // The conversion keeps the main loop from running, so without this the box would not be
        // repainted reliably or notice a click on Cancel.
        QCoreApplication::processEvents();
        return !box_.wasCanceled();
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog box_;
};

} // namespace

bool MainFrame::OpenAudioPath(const QString& path)
{
    MainPanel& panel = panel_->Panel();
    ProgressBox progress(this, path);
    // The box is a local object, so the pointer is valid only until this function returns.
    const bool opened = panel.OpenAudioFile(path.toStdString(), &progress);
    // Done after a failure or a cancel as well, so the menus match whatever state the panel is
    // left in.
    Refresh();
    return opened;
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a single local file is taken; its type is not checked here.
    if (urls.size() == 1 && urls.constFirst().isLocalFile())
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return;
    event->acceptProposedAction();
    // After the drop has ended: the conversion's progress box runs an event loop of its own.
    const QString path = urls.constFirst().toLocalFile();
    // The path is captured by value because the event and its data are gone when the timer fires.
    // With this window as the context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this, path] { OpenAudioPath(path); });
}

void MainFrame::Export()
{
    ConverterSession& session = panel_->Panel().Session();
    if (!session.CanExport())
        return;
    QFileDialog dialog(panel_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Two kinds of file: what was played, and the notes as a score reader would write them.
    const QString played = QCoreApplication::translate("Dialogs", "MIDI Files (*.mid)");
    const QString score = QCoreApplication::translate("Dialogs", "MIDI Files as a score (*.mid)");
    dialog.setNameFilters({played, score});
    // Added when the user types a name without an extension.
    dialog.setDefaultSuffix("mid");
    // A take from an audio file offers the file's name, beside it.
    if (const std::string& source = panel_->Panel().TakeFile(); !source.empty()) {
        const QFileInfo audio(QString::fromStdString(source));
        dialog.setDirectory(audio.absolutePath());
        // Only the last extension is replaced: "song.live.flac" offers "song.live.mid".
        dialog.selectFile(audio.completeBaseName() + QStringLiteral(".mid"));
    }
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // Until the file is written or the user gives up; a failure has shown its message.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const std::string path = dialog.selectedFiles().constFirst().toStdString();
        // Both filters end in .mid, so only the chosen filter's text tells the two formats apart;
        // it is compared with the same translated string that was set above. A failed export opens
        // the dialog again.
        if (dialog.selectedNameFilter() == score ? session.ExportScoreTo(path)
                                                 : session.ExportTo(path))
            break;
    }
    QDir::setCurrent(startDirectory_);
}

void MainFrame::OpenHelp()
{
    // No manual, or no browser: the notice says where the manual is and how to name it.
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QUrl manual = help::Manual(settings_.Manual(), programFolder);
    if (!manual.isEmpty() && QDesktopServices::openUrl(manual))
        return;
    // With no manual found, the notice names the installed place: a program in /opt/app/bin gives
    // /opt/app/share/orcantalo/manual/index.html.
    const QString place =
        !manual.isEmpty()
            ? manual.toLocalFile()
            : QDir::cleanPath(programFolder + "/../share/orcantalo/manual/index.html");
    messages_.ShowText(FormatText(strings::kManualNotOpened,
                                  {place.toStdString(), settings_.FileName().toStdString()}),
                       kMessageNotice);
}

void MainFrame::OpenOnlinePage(int command)
{
    const QUrl page = help::OnlinePage(settings_.Site(), command);
    // An empty page is passed over without a message; only a page that could not be opened gives
    // the notice.
    if (!page.isEmpty() && !QDesktopServices::openUrl(page))
        messages_.ShowText(FormatText(strings::kPageNotOpened, {page.toString().toStdString()}),
                           kMessageNotice);
}

void MainFrame::Raise()
{
    // Clears only the minimised bit and keeps the other state bits.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // An open modal dialog is what takes the input, so it is raised after the window, which would
    // otherwise cover it.
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != this) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // Closing is not refused: the panel is shut down first, while the window and its widgets still
    // exist.
    panel_->Panel().Shutdown();
    event->accept();
}

void MainFrame::focusInEvent(QFocusEvent* event)
{
    // Keys that the panel ignores still reach keyPressEvent, since Qt passes them up to the
    // parent.
    panel_->setFocus();
    QMainWindow::focusInEvent(event);
}

} // namespace cantalo::ui
