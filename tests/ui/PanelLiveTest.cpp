// The desktop program for real, under a JACK server of the test's own with the dummy driver:
// the panel turned on by its button hears a tone played into its input and sends the note out
// of its virtual MIDI port; and when that server is killed or stops answering while it converts,
// the window says so, turns off and keeps its take for export.
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "app/AppSettings.h"
#include "app/Commands.h"
#include "app/Preset.h"
#include "base/ConverterErrors.h"
#include "base/Messages.h"
#include "midi/SystemMidiDevice.h"
#include "tests/support/FileContents.h"
#include "tests/support/JackServer.h"
#include "tests/support/JackTestClient.h"
#include "tests/support/JackTonePlayer.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/StandardMidiFile.h"
#include "tests/support/TemporaryDirectory.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"
#include "ui/SkinButton.h"

using namespace cantalo;
using namespace std::chrono_literals;

namespace {

// The window on a JACK server of its own whose stored preset plays on the virtual port, a
// client listening to that port and a tone played into the input once it runs.
struct LiveWindow
{
    LiveWindow()
        : server({.period = 1024}), folder("orc-panel-live"), listener("orc-listener"),
          player("orc-tone", test::JackTonePlayer::Tone(440.0, 44100, 1.0, {1.0, 0.6, 0.4}, 0.5)),
          settings(QString::fromStdString((folder.Path() / "settings.conf").string()))
    {
        if (!server.IsRunning() || !listener.Ok() || !player.IsOpen())
            return;
        Preset preset;
        preset.deviceId = SystemMidiDevice().VirtualPortId();
        if (preset.deviceId < 0 || !WritePresetFile(folder.Path() / "Live.set", preset, nullptr))
            return;
        settings.SetPreset("Live");
        PanelServices services;
        services.presetFolder = QString::fromStdString(folder.Path().string());
        frame = std::make_unique<ui::MainFrame>(messages, settings, std::move(services));
        frame->show();
    }

    MainPanel& Panel() { return frame->PanelWidget().Panel(); }

    // How many times the input's failure was shown.
    long InputFailures() const
    {
        const std::vector<int> shown = messages.StringNumbers();
        return std::count(shown.begin(), shown.end(), ConverterErrorString(errors::kCaptureRead));
    }

    // Turns the panel on, connects the tone and the listener, and waits for the tone's note.
    bool PlayTheTone()
    {
        QTest::mouseClick(frame->PanelWidget().Button(commands::kTurnOn), Qt::LeftButton);
        if (!Panel().Session().Running() || !frame->PanelWidget().Button(commands::kTurnOn)->Lit())
            return false;
        const auto ports = listener.FindPorts("^Orvantis Cantalo:", true, JackPortIsOutput);
        if (ports.size() != 1 || !listener.Connect(ports[0], listener.MidiInputName()) ||
            player.ConnectTo("orcantalo:.*") < 1)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            QTest::qWait(50);
            for (const auto& m : listener.TakeMessages())
                if (m.size() == 3 && m[0] == 0x90 && m[1] == 69 && m[2] == 127)
                    return true;
        }
        return false;
    }

    test::JackServer server; // first in, last out
    test::TemporaryDirectory folder;
    testing::JackTestClient listener;
    test::JackTonePlayer player;
    AppSettings settings;
    test::RecordingPresenter messages;
    std::unique_ptr<ui::MainFrame> frame;
};

} // namespace

class PanelLiveTest : public QObject
{
    Q_OBJECT

private slots:
    void theOnButtonTurnsATonePlayedIntoTheInputIntoANoteOnTheVirtualPort()
    {
        LiveWindow live;
        QVERIFY2(live.server.IsRunning(), live.server.Error().c_str());
        QVERIFY(live.frame != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(live.frame.get()));
        QCOMPARE(live.Panel().PresetFiles().CurrentName(), QString("Live"));
        QVERIFY(live.PlayTheTone());

        QTest::mouseClick(live.frame->PanelWidget().Button(commands::kTurnOff), Qt::LeftButton);
        QVERIFY(!live.Panel().Session().Running());
        QCOMPARE(live.InputFailures(), 0);
        live.frame->close();
    }

    void aServerThatGoesAwayTurnsTheWindowOffAndTheTakeStays_data()
    {
        QTest::addColumn<bool>("frozen");
        QTest::newRow("killed") << false;
        QTest::newRow("frozen") << true;
    }

    void aServerThatGoesAwayTurnsTheWindowOffAndTheTakeStays()
    {
        QFETCH(bool, frozen);
        LiveWindow live;
        QVERIFY2(live.server.IsRunning(), live.server.Error().c_str());
        QVERIFY(live.frame != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(live.frame.get()));
        QVERIFY(live.PlayTheTone());

        if (frozen)
            live.server.Freeze(true);
        else
            live.server.Stop();
        QVERIFY(QTest::qWaitFor([&] { return !live.Panel().Session().Running(); }, 15000));
        QVERIFY(!live.frame->PanelWidget().Button(commands::kTurnOn)->Lit());
        QVERIFY(QTest::qWaitFor([&] { return live.InputFailures() > 0; }, 5000));
        QTest::qWait(300);
        QCOMPARE(live.InputFailures(), 1);
        QCOMPARE(QString::fromStdString(StringText(ConverterErrorString(errors::kCaptureRead))),
                 QString("Error in sound input process"));

        // The take up to the failure is there, whole.
        QVERIFY(live.Panel().Session().CanExport());
        const auto path = live.folder.Path() / "take.mid";
        QVERIFY(live.Panel().Session().ExportTo(path.string()));
        const test::MidiFile file = test::ParseMidiFile(test::ReadBytes(path));
        QVERIFY2(file.error.empty(), file.error.c_str());
        QCOMPARE(file.tracks.size(), std::size_t(2));
        const auto& events = file.tracks[1].events;
        QVERIFY(std::any_of(events.begin(), events.end(), [](const test::MidiFileEvent& e) {
            return e.status == 0x90 && e.data1 == 69 && e.data2 > 0;
        }));

        // Nothing hangs on the way out, also while the server is frozen. The test's own clients
        // close once the server has ended.
        live.frame->close();
        live.frame.reset();
        live.server.Stop();
    }
};

QTEST_MAIN(PanelLiveTest)
#include "PanelLiveTest.moc"
