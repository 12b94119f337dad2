// The desktop program for real, under a JACK server of the test's own with the dummy driver:
// the panel turned on by its button hears a tone played into its input and sends the note out
// of its virtual MIDI port.
#include <QApplication>
#include <QTest>

#include <chrono>
#include <thread>

#include "app/AppSettings.h"
#include "app/Commands.h"
#include "app/Preset.h"
#include "midi/SystemMidiDevice.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTestClient.h"
#include "tests/support/JackTonePlayer.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TemporaryDirectory.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"
#include "ui/MessageBoxes.h"
#include "ui/SkinButton.h"

using namespace cantalo;
using namespace std::chrono_literals;

class PanelLiveTest : public QObject
{
    Q_OBJECT

private slots:
    void theOnButtonTurnsATonePlayedIntoTheInputIntoANoteOnTheVirtualPort()
    {
        test::JackServer server({.period = 1024});
        QVERIFY2(server.IsRunning(), server.Error().c_str());
        test::TemporaryDirectory folder("orc-panel-live");
        testing::JackTestClient listener("orc-listener");
        QVERIFY(listener.Ok());
        test::JackTonePlayer player(
            "orc-tone", test::JackTonePlayer::Tone(440.0, 44100, 1.0, {1.0, 0.6, 0.4}, 0.5));
        QVERIFY(player.IsOpen());

        // The stored preset plays on the virtual port.
        Preset preset;
        preset.deviceId = SystemMidiDevice().VirtualPortId();
        QVERIFY(preset.deviceId >= 0);
        QVERIFY(WritePresetFile(folder.Path() / "Live.set", preset, nullptr));
        AppSettings settings(QString::fromStdString((folder.Path() / "settings.conf").string()));
        settings.SetPreset("Live");
        PanelServices services;
        services.presetFolder = QString::fromStdString(folder.Path().string());
        ui::MessageBoxes messages;
        ui::MainFrame frame(messages, settings, std::move(services));
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.PanelWidget().Panel().PresetName(), QString("Live"));

        ui::SkinButton* on = frame.PanelWidget().Button(commands::kTurnOn);
        QVERIFY(on != nullptr);
        QTest::mouseClick(on, Qt::LeftButton);
        QVERIFY(frame.PanelWidget().Panel().Running());
        QVERIFY(on->Lit());

        const auto ports = listener.FindPorts("^Orvantis Cantalo:", true, JackPortIsOutput);
        QCOMPARE(ports.size(), std::size_t(1));
        QVERIFY(listener.Connect(ports[0], listener.MidiInputName()));
        QVERIFY(player.ConnectTo("orcantalo:.*") >= 1);

        bool noteOn = false;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!noteOn && std::chrono::steady_clock::now() < deadline) {
            QTest::qWait(50);
            for (const auto& m : listener.TakeMessages())
                noteOn = noteOn || (m.size() == 3 && m[0] == 0x90 && m[1] == 69 && m[2] == 127);
        }
        QVERIFY(noteOn);

        QTest::mouseClick(frame.PanelWidget().Button(commands::kTurnOff), Qt::LeftButton);
        QVERIFY(!frame.PanelWidget().Panel().Running());
        frame.close();
    }
};

QTEST_MAIN(PanelLiveTest)
#include "PanelLiveTest.moc"
