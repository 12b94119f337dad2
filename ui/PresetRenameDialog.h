#pragma once
// Asks for a preset's new name: OK only while the new name differs from the old one and could
// name a preset file.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace cantalo::ui {

class PresetRenameDialog : public QDialog
{
    Q_OBJECT

public:
    PresetRenameDialog(const QString& from, QWidget* parent = nullptr);

    QString To() const;

private:
    void Check();

    QString from_;
    QLineEdit* to_;
    QPushButton* ok_;
};

} // namespace cantalo::ui
