#include "ui/AboutDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kPicture = 459;

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("Dialogs", "About Orvantis Cantalo"));
    auto* picture = new QLabel(this);
    picture->setPixmap(Picture(kPicture));
    picture->adjustSize();
    // The label lets the clicks through to the dialog.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(picture->size());
    setCursor(HandCursor());
}

void AboutDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        accept();
}

} // namespace cantalo::ui
