/*
 * Completes typed text in an editable combo box from its own items. The event filter sees each key
 * press before the line edit does and notes in complete_ whether it may complete; the textEdited
 * signal that follows runs Complete, which reads that flag.
 */
#include "ui/AutoCompleteCombo.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace cantalo::ui {

AutoCompleteCombo::AutoCompleteCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The completion is this box's own, not Qt's.
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoCompleteCombo::Complete);
}

bool AutoCompleteCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        complete_ = key != Qt::Key_Delete && key != Qt::Key_Backspace;
    }
    return QComboBox::eventFilter(watched, event);
}

void AutoCompleteCombo::Complete(const QString& typed)
{
    if (!complete_ || typed.isEmpty())
        return;
    QLineEdit* edit = lineEdit();
    const int cursor = edit->cursorPosition();
    for (int i = 0; i < count(); ++i) {
        const QString name = itemText(i);
        if (!name.startsWith(typed, Qt::CaseInsensitive))
            continue;
        // Neither this call nor setText emits textEdited, so Complete does not call itself.
        setCurrentIndex(i);
        edit->setText(name);
        // Typing "pi" with an item "Piano" shows "Piano" with "ano" selected, from 2 for 3
        // characters. After an edit in the middle of the text, the cursor goes back to its place,
        // since setText moved it to the end.
        if (cursor >= typed.size())
            edit->setSelection(typed.size(), name.size() - typed.size());
        else
            edit->setCursorPosition(cursor);
        return;
    }
}

} // namespace cantalo::ui
