/*
 * Builds a fixed-size form, fills it from the values passed in and reads the choices back on
 * request. The constructor creates the lists and radio buttons first and selects the initial
 * entries last, since those selections are limited to what the lists then hold. OK and Cancel only
 * close the dialog with a result; Chosen reads the widgets as they stand, so the caller has to
 * check that result before using it.
 */
#include "ui/PreferenceDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "ui/DialogUnits.h"

namespace cantalo::ui {
namespace {

constexpr int kChannels = 16;
constexpr int kComboHeight = 12; // a closed drop-down list, in dialog units

// Looks the text up in the "Dialogs" context, which the QT_TRANSLATE_NOOP marks at the call sites
// must match, as they only flag the literal for extraction.
QString Tr(const char* text)
{
    return QCoreApplication::translate("Dialogs", text);
}

} // namespace

PreferenceDialog::PreferenceDialog(const QStringList& devices, bool offerKorean,
                                   const Values& values, QWidget* parent)
    : QDialog(parent)
{
    const DialogUnits du;
    setFont(DialogUnits::DialogFont());
    setWindowTitle(Tr(QT_TRANSLATE_NOOP("Dialogs", "Preference")));
    setFixedSize(du.Size(187, 164));

    // The box is a sibling of the controls it frames, so their positions count from the dialog's
    // corner; created first, it stays beneath them.
    auto* midi = new QGroupBox(Tr(QT_TRANSLATE_NOOP("Dialogs", " MIDI Settings ")), this);
    midi->setGeometry(du.Rect(10, 10, 165, 75));
    const auto label = [this](const char* text, QRect at, QWidget* buddy) {
        auto* l = new QLabel(Tr(text), this);
        l->setGeometry(at);
        l->setBuddy(buddy);
        return l;
    };

    device_ = new QComboBox(this);
    device_->setObjectName("device");
    device_->setGeometry(du.Rect(80, 25, 84, kComboHeight));
    // This entry takes index 0, so devices[0] is index 1 in deviceIndex.
    device_->addItem(QStringLiteral("MIDIMAPPER"));
    device_->addItems(devices);
    label(QT_TRANSLATE_NOOP("Dialogs", "MIDI &Device"), du.Rect(20, 25, 39, 12), device_);

    channel_ = new QComboBox(this);
    channel_->setObjectName("channel");
    channel_->setGeometry(du.Rect(80, 40, 84, kComboHeight));
    for (int c = 1; c <= kChannels; ++c)
        channel_->addItem(Tr(QT_TRANSLATE_NOOP("Dialogs", "MIDI Channel %1")).arg(c));
    label(QT_TRANSLATE_NOOP("Dialogs", "MIDI Cha&nnel"), du.Rect(20, 40, 46, 12), channel_);

    auto* expression = new QRadioButton(Tr(QT_TRANSLATE_NOOP("Dialogs", "&Expression")), this);
    expression->setObjectName("expression");
    du.Place(*expression, 80, 56, 50, 10);
    auto* channelVolume =
        new QRadioButton(Tr(QT_TRANSLATE_NOOP("Dialogs", "Channel &Volume")), this);
    channelVolume->setObjectName("channelVolume");
    du.Place(*channelVolume, 80, 66, 66, 10);
    volumeChange_ = new QButtonGroup(this);
    // The ids are the volumeChangeMode values that Chosen returns through checkedId.
    volumeChange_->addButton(expression, 0);
    volumeChange_->addButton(channelVolume, 1);
    label(QT_TRANSLATE_NOOP("Dialogs", "Volume Change"), du.Rect(20, 55, 53, 12), nullptr);

    auto* languages =
        new QGroupBox(Tr(QT_TRANSLATE_NOOP("Dialogs", " Select Language for UI and Menu ")), this);
    languages->setGeometry(du.Rect(10, 95, 165, 35));
    language_ = new QComboBox(this);
    language_->setObjectName("language");
    language_->setGeometry(du.Rect(80, 110, 85, kComboHeight));
    language_->addItem(Tr(QT_TRANSLATE_NOOP("Dialogs", "  English")), 0);
    if (offerKorean)
        language_->addItem(Tr(QT_TRANSLATE_NOOP("Dialogs", "  Korean")), 1);
    label(QT_TRANSLATE_NOOP("Dialogs", "Select &Language"), du.Rect(20, 110, 56, 12), language_);

    auto* ok = new QPushButton(Tr(QT_TRANSLATE_NOOP("Dialogs", "&OK")), this);
    ok->setGeometry(du.Rect(65, 140, 51, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(Tr(QT_TRANSLATE_NOOP("Dialogs", "&Cancel")), this);
    cancel->setGeometry(du.Rect(125, 140, 51, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // With two devices the list has three entries, so a stored index of 5 becomes 2. The fixed
    // first entry keeps the upper bound from falling below 0.
    device_->setCurrentIndex(std::clamp(values.deviceIndex, 0, device_->count() - 1));
    // Channels count from 0 here: 9 selects "MIDI Channel 10".
    channel_->setCurrentIndex(std::clamp(values.channel, 0, kChannels - 1));
    (values.volumeChangeMode == 1 ? channelVolume : expression)->setChecked(true);
    // The language is matched by item data, not by row. If Korean is not offered, findData(1)
    // gives -1 and the maximum turns that into row 0, English.
    language_->setCurrentIndex(std::max(0, language_->findData(values.language)));
}

PreferenceDialog::Values PreferenceDialog::Chosen() const
{
    return {device_->currentIndex(), channel_->currentIndex(), volumeChange_->checkedId(),
            language_->currentData().toInt()};
}

} // namespace cantalo::ui
