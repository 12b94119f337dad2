// Audio files opened in the window: converted as fast as they go or played in real time, they
// give the take orcantalo-convert gives; a cancelled conversion leaves nothing to export; a file
// that is no audio changes nothing; the pitch method is a program setting that reaches the engine.
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "base/Messages.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/PanelStandIns.h"
#include "tests/support/ShownWindow.h"
#include "tests/support/SoundFile.h"
#include "tests/support/StandardMidiFile.h"
#include "tests/support/TemporaryDirectory.h"
#include "ui/CommandMenus.h"
#include "ui/MainFrame.h"
#include "ui/MainPanelWidget.h"

using namespace cantalo;
using namespace cantalo::ui;

namespace {

using Window = test::ShownWindow;

// A short melody of tones rich in partials, with rests between the notes.
std::filesystem::path WriteMelody(const std::filesystem::path& folder, int times = 1)
{
    constexpr int kRate = 44100;
    std::vector<short> samples;
    double phase = 0.0;
    constexpr int kNotes[] = {60, 64, 67, 72, 67, 64};
    for (int i = 0; i < 6 * times; ++i) {
        const int note = kNotes[i % 6];
        const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        for (int i = 0; i < kRate * 2 / 5; ++i) {
            phase += 2.0 * M_PI * hz / kRate;
            const double envelope = std::min(1.0, i / 400.0);
            double v = 0.0;
            for (int k = 1; k <= 4; ++k)
                v += std::sin(k * phase) / k;
            samples.push_back(static_cast<short>(9000.0 * envelope * v));
        }
        samples.insert(samples.end(), kRate / 10, 0);
    }
    const auto path = folder / "melody.wav";
    test::WriteSoundFile(path, samples, kRate);
    return path;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The note-ons of a file: note and the tick it starts at.
std::vector<std::pair<int, std::uint32_t>> NoteOns(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::pair<int, std::uint32_t>> notes;
    const test::MidiFile file = test::ParseMidiFile(bytes);
    for (const test::MidiFileTrack& track : file.tracks) {
        std::uint32_t tick = 0;
        for (const test::MidiFileEvent& e : track.events) {
            tick += e.delta;
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                notes.emplace_back(e.data1, tick);
        }
    }
    return notes;
}

// Answers as a progress box whose Cancel is pressed at the first update.
class CancelAtOnce final : public FileProgress
{
public:
    bool Update(double) override
    {
        ++updates;
        return false;
    }
    int updates = 0;
};

} // namespace

class AudioFilesTest : public QObject
{
    Q_OBJECT

private:
    test::TemporaryDirectory folder_{"orc-audio-files-test"};

    std::vector<std::uint8_t> Converted(const std::filesystem::path& wav)
    {
        const auto mid = folder_.Path() / "converted.mid";
        test::CommandOutput(std::string(ORC_CONVERT_PATH) + " " + wav.string() + " -o " +
                            mid.string() + " 2>&1");
        return FileBytes(mid);
    }

private slots:
    void aFileConvertedAsFastAsItGoesGivesTheCommandLineToolsTake()
    {
        const auto wav = WriteMelody(folder_.Path());
        const std::vector<std::uint8_t> expected = Converted(wav);
        QVERIFY(NoteOns(expected).size() >= 4);

        Window window(folder_);
        QVERIFY(window.frame->OpenAudioPath(QString::fromStdString(wav.string())));
        MainPanel& panel = window.Panel();
        QVERIFY(!panel.Session().Running());
        QCOMPARE(panel.TakeFile(), wav.string());
        QVERIFY(panel.IsCommandEnabled(commands::kExport));
        const auto mid = folder_.Path() / "window.mid";
        QVERIFY(panel.Session().ExportTo(mid.string()));
        QCOMPARE(FileBytes(mid), expected);
        QVERIFY(window.messages.shown.empty());

        // The File menu lists it above Exit; choosing it opens it again, after a live take whose
        // capture thread's late stop notice must not reach the file's take.
        panel.RunCommand(commands::kTurnOn);
        panel.RunCommand(commands::kTurnOff);
        QVERIFY(panel.TakeFile().empty());
        const auto& recent = window.frame->Menus().RecentFileActions();
        QCOMPARE(int(recent.size()), 2); // the item and its separator
        QCOMPARE(recent[0]->text(), QString("&1 melody.wav"));
        QCOMPARE(recent[0]->toolTip(), QString::fromStdString(wav.string()));
        recent[0]->trigger();
        QCOMPARE(panel.TakeFile(), wav.string());
        QVERIFY(panel.Session().ExportTo(mid.string()));
        QCOMPARE(FileBytes(mid), expected);
    }

    void aFilePlayedInRealTimeGivesTheSameNotesAndEndsByItself()
    {
        const auto wav = WriteMelody(folder_.Path());
        const auto expected = NoteOns(Converted(wav));

        Window window(folder_, {{"Settings/PlayFilesInRealTime", 1}});
        MainPanel& panel = window.Panel();
        QVERIFY(panel.IsCommandChecked(commands::kPlayFilesInRealTime));
        QVERIFY(window.frame->OpenAudioPath(QString::fromStdString(wav.string())));
        QVERIFY(panel.Session().Running());
        QVERIFY(panel.Session().PlayingFile());
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Session().Running(), 10000);
        const auto mid = folder_.Path() / "played.mid";
        QVERIFY(panel.Session().ExportTo(mid.string()));
        QCOMPARE(NoteOns(FileBytes(mid)), expected);

        // The next start takes the live input again.
        const int sources = window.sourcesMade;
        panel.TurnOn();
        QVERIFY(panel.Session().Running());
        QVERIFY(!panel.Session().PlayingFile());
        QCOMPARE(window.sourcesMade, sources + 1);
        QVERIFY(panel.TakeFile().empty());
        panel.TurnOff();
    }

    void aCancelledConversionLeavesNothingToExport()
    {
        // Long enough to take more than one slice of work.
        const auto wav = WriteMelody(folder_.Path(), 8);
        test::StartedPanel started(folder_);
        MainPanel& panel = *started.panel;
        // A take there before: the file's conversion replaces it, so a cancel leaves none.
        panel.TurnOn();
        panel.TurnOff();
        QVERIFY(panel.Session().CanExport());

        CancelAtOnce cancel;
        QVERIFY(!panel.OpenAudioFile(wav.string(), &cancel));
        QCOMPARE(cancel.updates, 1);
        QVERIFY(!panel.Session().Running());
        QVERIFY(!panel.Session().CanExport());
        QVERIFY(!panel.IsCommandEnabled(commands::kExport));
        QVERIFY(panel.TakeFile().empty());
        // The panel goes on: a start works as ever.
        panel.TurnOn();
        QVERIFY(panel.Session().Running());
        panel.TurnOff();
    }

    void aDroppedFileThatIsNoAudioIsSaidAndChangesNothing()
    {
        const auto wav = WriteMelody(folder_.Path());
        const auto text = folder_.Path() / "notes.txt";
        std::ofstream(text) << "just some words\n";

        Window window(folder_);
        MainPanel& panel = window.Panel();
        QVERIFY(window.frame->OpenAudioPath(QString::fromStdString(wav.string())));
        const auto before = folder_.Path() / "before.mid";
        QVERIFY(panel.Session().ExportTo(before.string()));

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(text.string()))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window.frame.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.frame.get(), &drop);
        QTRY_COMPARE(int(window.messages.shown.size()), 1);
        QCOMPARE(window.messages.shown[0].kind, kMessageError);
        QVERIFY2(window.messages.shown[0].text.find(text.string()) != std::string::npos,
                 window.messages.shown[0].text.c_str());

        QCOMPARE(panel.TakeFile(), wav.string());
        const auto after = folder_.Path() / "after.mid";
        QVERIFY(panel.Session().ExportTo(after.string()));
        QCOMPARE(FileBytes(after), FileBytes(before));
    }

    void thePitchMethodIsAProgramSettingThatReachesTheEngine()
    {
        {
            Window window(folder_);
            MainPanel& panel = window.Panel();
            QVERIFY(panel.IsCommandChecked(commands::kFirstPitchMethod));
            QVERIFY(panel.RunCommand(commands::kLastPitchMethod));
            QVERIFY(panel.IsCommandChecked(commands::kLastPitchMethod));
            QVERIFY(!panel.IsCommandChecked(commands::kFirstPitchMethod));
            QCOMPARE(panel.Session().Engine()->Method(), 2);
            QSettings stored(window.settings.FileName(), QSettings::IniFormat);
            QCOMPARE(stored.value("Settings/PitchMethod").toInt(), 2);
            // Not a preset's: loading the defaults keeps it.
            panel.Controls().ChooseInstrument(40);
            QCOMPARE(panel.Session().Engine()->Method(), 2);
        }
        // After a restart (the same settings file), live runs and files use it.
        test::StartedPanel again(folder_, {{"Settings/PitchMethod", 2}});
        QCOMPARE(again.settings.PitchMethod(), 2);
        QVERIFY(again.panel->IsCommandChecked(commands::kLastPitchMethod));
        again.panel->TurnOn();
        QCOMPARE(again.panel->Session().Engine()->Method(), 2);
        again.panel->TurnOff();
        QCOMPARE(again.panel->Session().RunSettings(again.panel->Controls().Current()).method, 2);
    }
};

QTEST_MAIN(AudioFilesTest)
#include "AudioFilesTest.moc"
