#pragma once
// Preset Management: save the current settings under a name (new, or over an existing preset
// after asking), delete a preset or rename it, and switch automatic saving on or off. Files
// change at once; the panel reads its list of presets again when the dialog closes. Names
// compare as the file system does, so "Voice" and "voice" are two presets.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace cantalo {
class PresetSession;
class MessagePresenter;
} // namespace cantalo

namespace cantalo::ui {

class AutoCompleteCombo;

class PresetManagementDialog : public QDialog
{
    Q_OBJECT

public:
    PresetManagementDialog(PresetSession& presets, MessagePresenter& messages,
                           QWidget* parent = nullptr);

    bool AutoSave() const;

private:
    void Save();
    void Delete();
    void Rename();
    void UpdateButtons();
    int Find(const QString& name) const;
    void Insert(const QString& name);

    PresetSession& presets_;
    MessagePresenter& messages_;
    QString startName_;
    AutoCompleteCombo* name_;
    QCheckBox* autoSave_;
    QPushButton* delete_;
    QPushButton* rename_;
};

} // namespace cantalo::ui
