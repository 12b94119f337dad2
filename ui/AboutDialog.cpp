/*
 * Builds a fixed-size dialog from one picture with a version label laid over it, and closes it on
 * a left click. The picture is loaded first because its size becomes the dialog's. Both labels
 * pass mouse events through, so mousePressEvent of the dialog gets each click.
 */
#include "ui/AboutDialog.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>

#include "base/Version.h"
#include "ui/Pictures.h"

namespace cantalo::ui {
namespace {

constexpr int kPicture = 459;
// The empty line under the name, and the lettering of the picture's other labels.
const QRect kVersionLine(0, 74, 500, 14);
constexpr int kVersionPixels = 10;

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("Dialogs", "About Orvantis Cantalo"));
    auto* picture = new QLabel(this);
    picture->setPixmap(Picture(kPicture));
    picture->adjustSize();
    // The label lets the clicks through to the dialog.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Created after the picture, so it is stacked above it; its transparent background lets the
    // picture show around the letters.
    auto* version = new QLabel(QStringLiteral("VERSION %1").arg(QLatin1String(kVersion)), this);
    version->setObjectName(QStringLiteral("version"));
    QFont lettering(QStringLiteral("DejaVu Sans"));
    lettering.setPixelSize(kVersionPixels);
    lettering.setWeight(QFont::Bold);
    lettering.setStretch(QFont::SemiCondensed);
    lettering.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    version->setFont(lettering);
    version->setStyleSheet(QStringLiteral("color: rgb(255, 208, 64); background: transparent;"));
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(kVersionLine);
    version->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Relies on adjustSize above having given the label the pixmap's size.
    setFixedSize(picture->size());
    setCursor(HandCursor());
}

void AboutDialog::mousePressEvent(QMouseEvent* event)
{
    // Other buttons do nothing here, and the press is not handed to QDialog.
    if (event->button() == Qt::LeftButton)
        accept();
}

} // namespace cantalo::ui
