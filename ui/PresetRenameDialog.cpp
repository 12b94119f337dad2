/*
 * Shows the old name read-only above an editable copy of it and lets the caller fetch the result
 * with To() after exec() returned Accepted. Check runs on each change of the text and enables OK,
 * so an accepted name has passed both of its tests. Nothing is renamed here; the caller does that.
 */
#include "ui/PresetRenameDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Preset.h"
#include "ui/DialogUnits.h"

namespace cantalo::ui {
namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Dialogs", text);
}

} // namespace

PresetRenameDialog::PresetRenameDialog(const QString& from, QWidget* parent)
    : QDialog(parent), from_(from)
{
    const DialogUnits du;
    setFont(DialogUnits::DialogFont());
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("Dialogs", "Preset Rename")));
    setFixedSize(du.Size(187, 54));
    auto* fromLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("Dialogs", "From")), this);
    fromLabel->setGeometry(du.Rect(11, 13, 20, 11));
    auto* fromEdit = new QLineEdit(from, this);
    fromEdit->setObjectName("from");
    fromEdit->setReadOnly(true);
    fromEdit->setGeometry(du.Rect(34, 13, 78, 12));
    auto* toLabel = new QLabel(Tr(QT_TRANSLATE_NOOP("Dialogs", "To")), this);
    toLabel->setGeometry(du.Rect(11, 30, 20, 11));
    to_ = new QLineEdit(from, this);
    to_->setObjectName("to");
    to_->setGeometry(du.Rect(34, 30, 78, 12));
    ok_ = new QPushButton(Tr(QT_TRANSLATE_NOOP("Dialogs", "OK")), this);
    ok_->setGeometry(du.Rect(124, 12, 50, 14));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(Tr(QT_TRANSLATE_NOOP("Dialogs", "Cancel")), this);
    cancel->setGeometry(du.Rect(124, 29, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // ok_ must exist before this connection, since Check uses it.
    connect(to_, &QLineEdit::textChanged, this, &PresetRenameDialog::Check);
    to_->setFocus();
    to_->selectAll();
    // The text was set before the connection, so the first state needs a call of its own: both
    // names are equal, and OK starts disabled.
    Check();
}

QString PresetRenameDialog::To() const
{
    return to_->text();
}

void PresetRenameDialog::Check()
{
    // Names compare as the file system does: case counts.
    const QString to = To();
    // Changing "Voice" to "voice" counts as a new name. While OK is disabled, Enter does not
    // accept the dialog either.
    ok_->setEnabled(to != from_ && IsValidPresetName(to.toStdString()));
}

} // namespace cantalo::ui
