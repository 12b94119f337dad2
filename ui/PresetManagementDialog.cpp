/*
 * Builds the dialog and carries out its three actions on presets through the session, keeping the
 * combo's list in step without reading the names again. The combo's text is the input of Save,
 * Delete and Rename, and Find decides whether it names a listed preset. Each action goes to the
 * session first and touches the list only once that has succeeded. startName_ is the preset that
 * was current at opening, so deleting or renaming that one also updates the session's current
 * name.
 */
#include "ui/PresetManagementDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Preset.h"
#include "app/PresetFolder.h"
#include "app/PresetSession.h"
#include "base/Messages.h"
#include "ui/AutoCompleteCombo.h"
#include "ui/DialogUnits.h"
#include "ui/PresetRenameDialog.h"

namespace cantalo::ui {
namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("Dialogs", text);
}

} // namespace

PresetManagementDialog::PresetManagementDialog(PresetSession& presets, MessagePresenter& messages,
                                               QWidget* parent)
    : QDialog(parent), presets_(presets), messages_(messages), startName_(presets.CurrentName())
{
    const DialogUnits du;
    setFont(DialogUnits::DialogFont());
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("Dialogs", "Preset Management")));
    setFixedSize(du.Size(197, 63));

    auto* label = new QLabel(Tr(QT_TRANSLATE_NOOP("Dialogs", "Select/Enter Preset Name")), this);
    label->setGeometry(du.Rect(10, 10, 85, 12));
    name_ = new AutoCompleteCombo(this);
    name_->setObjectName("name");
    name_->setGeometry(du.Rect(100, 10, 85, 12).adjusted(0, -2, 0, 2));
    name_->addItems(presets.Names());
    // Comes after addItems, because filling an empty combo selects its first item; the text is
    // then the current preset's name even if the list lacks it.
    name_->setEditText(startName_);
    autoSave_ = new QCheckBox(
        Tr(QT_TRANSLATE_NOOP("Dialogs", "Save preset &automatically if its settings are modified")),
        this);
    autoSave_->setObjectName("autoSave");
    du.Place(*autoSave_, 10, 25, 175, 10);
    autoSave_->setChecked(presets.AutoSaveOn());

    const auto button = [this, &du](const char* text, const char* name, int x) {
        auto* b = new QPushButton(Tr(text), this);
        b->setObjectName(name);
        b->setGeometry(du.Rect(x, 40, 40, 14));
        // Otherwise a button with the focus would take over as the default, and Enter would no
        // longer mean Save.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* save = button(QT_TRANSLATE_NOOP("Dialogs", "&Save"), "save", 10);
    save->setDefault(true);
    delete_ = button(QT_TRANSLATE_NOOP("Dialogs", "&Delete"), "delete", 55);
    rename_ = button(QT_TRANSLATE_NOOP("Dialogs", "&Rename"), "rename", 100);
    QPushButton* close = button(QT_TRANSLATE_NOOP("Dialogs", "&Close"), "close", 145);
    connect(save, &QPushButton::clicked, this, &PresetManagementDialog::Save);
    connect(delete_, &QPushButton::clicked, this, &PresetManagementDialog::Delete);
    connect(rename_, &QPushButton::clicked, this, &PresetManagementDialog::Rename);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only now: setEditText above would otherwise have run UpdateButtons before delete_
    // and rename_ were set.
    connect(name_, &QComboBox::editTextChanged, this, &PresetManagementDialog::UpdateButtons);
    UpdateButtons();
}

// The box only holds the choice. Nothing in this dialog hands it to the session, so the caller has
// to read it.
bool PresetManagementDialog::AutoSave() const
{
    return autoSave_->isChecked();
}

int PresetManagementDialog::Find(const QString& name) const
{
    // As the file system compares names: case counts.
    return name_->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// Expects a name not yet listed and a list already in SortPresetNames order: the sorted copy then
// has one more entry, whose index is the row to insert at. If Bass sorts between the listed Alto
// and Tenor, it goes to row 1.
void PresetManagementDialog::Insert(const QString& name)
{
    QStringList names;
    for (int i = 0; i < name_->count(); ++i)
        names << name_->itemText(i);
    names << name;
    SortPresetNames(names);
    name_->insertItem(static_cast<int>(names.indexOf(name)), name);
}

void PresetManagementDialog::UpdateButtons()
{
    const bool known = Find(name_->currentText()) >= 0;
    delete_->setEnabled(known);
    rename_->setEnabled(known);
}

void PresetManagementDialog::Save()
{
    const QString name = name_->currentText();
    if (name.isEmpty()) {
        messages_.ShowMessage(strings::kEnterPresetName, kMessageError);
        return;
    }
    const bool exists = Find(name) >= 0;
    if (exists && messages_.ShowMessage(strings::kPresetExists, kMessageQuestion) != kButtonYes)
        return;
    // A save that fails has shown why; the dialog stays and the list is as it was.
    if (!presets_.Save(name))
        return;
    // Only after the save succeeded, so a failed one leaves the current preset unchanged.
    presets_.SetCurrent(name);
    if (!exists)
        Insert(name);
    startName_ = name;
    accept();
}

void PresetManagementDialog::Delete()
{
    const QString name = name_->currentText();
    if (name.isEmpty()) {
        messages_.ShowMessage(strings::kEnterPresetName, kMessageError);
        return;
    }
    if (!presets_.Delete(name))
        return;
    const int index = Find(name);
    if (index >= 0)
        name_->removeItem(index);
    if (name == startName_)
        presets_.SetCurrent({});
    // The item that took its place, or the one before the last; none when the list is empty.
    if (name_->count() == 0) {
        name_->setCurrentIndex(-1);
        name_->setEditText({});
    } else {
        // With three items, deleting row 2 leaves two, and min(2, 1) selects row 1; deleting row 0
        // selects the new row 0. An index of -1 becomes 0.
        name_->setCurrentIndex(std::min(std::max(index, 0), name_->count() - 1));
    }
    // Called directly, since the result depends on the list too, which can change while the text
    // stays the same.
    UpdateButtons();
}

void PresetManagementDialog::Rename()
{
    const QString from = name_->currentText();
    PresetRenameDialog dialog(from, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString to = dialog.To();
    // The session is asked as well, as a preset may exist that the list, filled at opening, does
    // not show.
    const bool replaces = Find(to) >= 0 || presets_.Exists(to);
    if (replaces && messages_.ShowMessage(strings::kPresetExists, kMessageQuestion) != kButtonYes)
        return;
    if (!presets_.Rename(from, to)) {
        messages_.ShowMessage(strings::kPresetRenameFailed, kMessageError);
        return;
    }
    // Rename is enabled only for a listed name, so this row exists. The row of the new name is
    // looked up after the removal, which may have shifted it; a replaced preset keeps its single
    // row.
    name_->removeItem(Find(from));
    if (Find(to) < 0)
        Insert(to);
    name_->setCurrentIndex(Find(to));
    if (from == startName_) {
        startName_ = to;
        presets_.SetCurrent(to);
    }
    UpdateButtons();
}

} // namespace cantalo::ui
