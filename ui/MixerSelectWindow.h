#pragma once
// Asks which sound card's mixer to use when several cards can record: their names in a list,
// the first chosen, and OK. Closing the window keeps the name chosen in the list.

#include <QDialog>
#include <QStringList>

class QComboBox;

namespace cantalo::ui {

class MixerSelectWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MixerSelectWindow(const QStringList& names, QWidget* parent = nullptr);

    int Chosen() const;

private:
    QComboBox* list_;
};

// Shows the window and answers the index of the card chosen (0 for one card or none).
int SelectMixerDevice(const QStringList& names, QWidget* parent = nullptr);

} // namespace cantalo::ui
