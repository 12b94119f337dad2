#pragma once
// An editable list of names that completes what the user types: after each edit the first
// name that begins with the text (in any case) is shown, its untyped rest selected so that the
// next character replaces it. Delete and Backspace do not complete, so the rest can be removed.
// Only the user's own edits complete (an input method's composed text once it is committed).

#include <QComboBox>

namespace cantalo::ui {

class AutoCompleteCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit AutoCompleteCombo(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Complete(const QString& typed);

    bool complete_ = true;
};

} // namespace cantalo::ui
