#pragma once
// The Preference dialog: the MIDI device ("MIDIMAPPER", the built-in synthesizer, first, then
// the MIDI ports), the channel, the kind of volume change and the interface language. It only
// collects the values; the window applies them when the user presses OK.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QComboBox;

namespace cantalo::ui {

class PreferenceDialog : public QDialog
{
    Q_OBJECT

public:
    struct Values
    {
        int deviceIndex = 0;      // 0 the synthesizer, n the device n - 1
        int channel = 0;          // 0 .. 15
        int volumeChangeMode = 0; // 0 Expression, 1 Channel Volume
        int language = 0;         // 0 English, 1 Korean
    };

    // `devices`: the names of devices 0 .. n - 1; `offerKorean`: whether Korean is listed.
    PreferenceDialog(const QStringList& devices, bool offerKorean, const Values& values,
                     QWidget* parent = nullptr);

    Values Chosen() const;

private:
    QComboBox* device_;
    QComboBox* channel_;
    QButtonGroup* volumeChange_;
    QComboBox* language_;
};

} // namespace cantalo::ui
