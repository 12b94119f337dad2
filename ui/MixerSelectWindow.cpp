/*
 * Offers a list of names in a small modal dialog and turns the pick into its index.
 * SelectMixerDevice reads Chosen after exec returns, ignoring how the dialog was closed.
 */
#include "ui/MixerSelectWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>

#include <algorithm>

namespace cantalo::ui {

MixerSelectWindow::MixerSelectWindow(const QStringList& names, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("Dialogs", "Select Sound Mixer"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(300, 110);
    move(400, 300);
    list_ = new QComboBox(this);
    list_->setGeometry(20, 20, 260, 24);
    list_->addItems(names);
    auto* ok = new QPushButton(QCoreApplication::translate("Dialogs", "OK"), this);
    ok->setGeometry(120, 50 + 4, 60, 24);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int MixerSelectWindow::Chosen() const
{
    // An empty list has the current index -1, which becomes 0.
    return std::max(list_->currentIndex(), 0);
}

int SelectMixerDevice(const QStringList& names, QWidget* parent)
{
    // Without a real choice no window is opened.
    if (names.size() <= 1)
        return 0;
    MixerSelectWindow window(names, parent);
    // However it is closed, the name chosen in the list counts.
    window.exec();
    return window.Chosen();
}

} // namespace cantalo::ui
