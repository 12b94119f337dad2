#include "ui/MainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLayout>
#include <QMenuBar>

#include "app/Commands.h"
#include "base/Messages.h"
#include "ui/MainPanelWidget.h"
#include "ui/MessageBoxes.h"

namespace cantalo::ui {

MainFrame::MainFrame(MessageBoxes& messages, AppSettings& settings, PanelServices services,
                     QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromStdString(StringText(strings::kTitle)));
    messages.SetOwner(this);
    panel_ = new MainPanelWidget(messages, settings, std::move(services), this);
    setCentralWidget(panel_);
    CreateMenus();
    // The client area is the panel, whatever the menu bar and the frame take.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setFocusProxy(panel_);
}

MainFrame::~MainFrame() = default;

void MainFrame::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    exportAction_ = file->addAction(tr("&Export MIDI file..."), this, &MainFrame::Export);
    exportAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportAction_->setData(commands::kExport);
    file->addSeparator();
    file->addAction(tr("E&xit"), this, &QWidget::close);
    connect(file, &QMenu::aboutToShow, this,
            [this] { exportAction_->setEnabled(panel_->Panel().CanExport()); });
}

void MainFrame::Export()
{
    MainPanel& panel = panel_->Panel();
    if (!panel.CanExport())
        return;
    const QString start = QDir::currentPath();
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("MIDI Files (*.mid)"));
    dialog.setDefaultSuffix("mid");
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    // Until the file is written or the user gives up; a failure has shown its message.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        if (panel.ExportTo(dialog.selectedFiles().constFirst().toStdString()))
            break;
    }
    QDir::setCurrent(start);
}

void MainFrame::Raise()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != this) {
        dialog->raise();
        dialog->activateWindow();
    }
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    panel_->Panel().Shutdown();
    event->accept();
}

void MainFrame::focusInEvent(QFocusEvent* event)
{
    panel_->setFocus();
    QMainWindow::focusInEvent(event);
}

} // namespace cantalo::ui
