#pragma once
// What a main panel under test stands on: its settings in a fresh file of the test's folder
// (holding the values given), presets in that folder, a sound input driven by hand (the
// converter runs until it is stopped or the input fails), a sound card mixer from a table, a
// recorded MIDI device and messages,
// and programs recorded instead of started; and a panel started on them. Header-only; a test
// that uses it links orc_test_support.

#include <QFile>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <utility>
#include <vector>

#include "app/AppSettings.h"
#include "app/MainPanel.h"
#include "tests/support/FakeCaptureSource.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/RecordingPanel.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TemporaryDirectory.h"

namespace cantalo::test {

// A fresh settings file in `folder` holding `stored`.
inline QString SettingsFile(const TemporaryDirectory& folder, const QVariantMap& stored)
{
    const QString file = QString::fromStdString((folder.Path() / "settings.conf").string());
    QFile::remove(file);
    QSettings store(file, QSettings::IniFormat);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        store.setValue(it.key(), it.value());
    return file;
}

struct PanelStandIns
{
    explicit PanelStandIns(const TemporaryDirectory& folder, const QVariantMap& stored = {})
        : settings(SettingsFile(folder, stored)),
          presetFolder(QString::fromStdString(folder.Path().string()))
    {}
    PanelStandIns(const PanelStandIns&) = delete;
    PanelStandIns& operator=(const PanelStandIns&) = delete;

    // The services for one panel; they refer to this object.
    PanelServices Services()
    {
        PanelServices services;
        services.soundInput = [this] {
            auto made = std::make_unique<FakeCaptureSource>();
            source = made.get();
            ++sourcesMade;
            return made;
        };
        services.midiDevice = &device;
        services.presetFolder = presetFolder;
        services.startProgram = [this](const QString& program, const QStringList& arguments) {
            started.emplace_back(program, arguments);
            return true;
        };
        services.mixer = &mixer;
        return services;
    }

    RecordingDevice device;
    FakeMixer mixer{{FakeMixer::TypicalCard()}}; // a card with a microphone and a line input
    RecordingPresenter messages;
    AppSettings settings;
    QString presetFolder;
    FakeCaptureSource* source = nullptr; // the last one made, owned by the converter
    int sourcesMade = 0;
    std::vector<std::pair<QString, QStringList>> started;
};

// A panel of its own on the stand-ins, started, with a view that records what it shows.
struct StartedPanel : PanelStandIns
{
    explicit StartedPanel(const TemporaryDirectory& folder, const QVariantMap& stored = {})
        : PanelStandIns(folder, stored)
    {
        panel = std::make_unique<MainPanel>(view, messages, settings, Services());
        panel->Start();
    }

    RecordingView view;
    std::unique_ptr<MainPanel> panel;
};

} // namespace cantalo::test
