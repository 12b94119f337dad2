// Presets on the panel, in real files: saving and loading through the panel, which files the
// preset list holds, when a setting change writes the current preset, the delayed save after
// changes of the recording input, fields that do not load, and start-up with a stored preset
// that does not load.
#include <QCoreApplication>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Commands.h"
#include "app/MainPanel.h"
#include "app/PresetFolder.h"
#include "app/PresetSettings.h"
#include "tests/support/FileContents.h"
#include "tests/support/PanelStandIns.h"
#include "tests/support/Presets.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo;
namespace fs = std::filesystem;

namespace {

// Stores a field's value as the file would hold it, in range or not.
template <auto Member, int Value> void StoreRaw(Preset& preset)
{
    using Type = std::remove_cvref_t<decltype(preset.*Member)>;
    // The cast lets one template serve integer and enumeration fields alike, as a plain number
    // such as 3 cannot be assigned to an enumeration.
    preset.*Member = static_cast<Type>(Value);
}

template <auto Member> bool SameField(const Preset& a, const Preset& b)
{
    // As a template on the member, each field gets a plain function of the same type, so the
    // functions can stand in one table beside their StoreRaw partners.
    return a.*Member == b.*Member;
}

// One writing of a file. A preset is replaced whole, so every save makes a new file.
struct Stamp
{
    // Both values are needed: a file system may give a freed inode number to the next file, and
    // two writings close together may carry the same time.
    ino_t inode = 0;
    std::int64_t modified = 0; // nanoseconds

    bool operator==(const Stamp&) const = default;
};

// Every file of the folder whose name ends in ".set", with its stamp.
std::map<std::string, Stamp> PresetFiles(const fs::path& folder)
{
    std::map<std::string, Stamp> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        struct stat st
        {};
        // lstat describes a link itself and not its target, so writing to a target does not alter
        // the link's stamp. A file that vanished since the folder was read is left out.
        if (!name.ends_with(".set") || ::lstat(entry.path().c_str(), &st) != 0)
            continue;
        // The seconds are widened before the multiplication. Present times come to about 1.7e18
        // nanoseconds, and 64 bits hold up to 9.2e18.
        files[name] = {st.st_ino,
                       std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return files;
}

void WritePreset(const test::TemporaryDirectory& folder, const std::string& name,
                 const Preset& preset)
{
    // Writes past the panel, so no panel message or pending save is involved. A failure marks the
    // test as failed but returns only from this helper, and the calling test goes on.
    test::RecordingPresenter messages;
    QVERIFY(WritePresetFile(folder.Path() / (name + ".set"), preset, &messages));
}

// A valid preset whose every field differs from the defaults; the zoom shown is the one its
// display mode remembers, as the panel keeps it, and one input records at a time.
Preset Everything()
{
    Preset p = test::EveryFieldDifferent();
    // Without this the panel would show the remembered zoom after a load, and the comparison of
    // the loaded settings with this preset would fail.
    p.zoomSetting = p.spectrumZoom;
    p.lineInSelected = false;
    // The print runs 0, 0.25, up to 9.75 and repeats after 40 values. Quarters are exact in
    // binary, so they can be compared with == after a round trip through the file.
    for (std::size_t i = 0; i < kPresetNoisePrintLength; ++i)
        p.noisePrint0[i] = 0.25 * static_cast<double>(i % 40);
    return p;
}

// The settings as an earlier run would have left them: the switch as 1 or 0, and an empty name for
// no current preset.
QVariantMap Stored(bool autoSave, const QString& preset)
{
    return {{"Settings/AutoSave", autoSave ? 1 : 0}, {"Settings/Preset", preset}};
}

// Lets the panel's queued messages and timers that are due run.
void Settle()
{
    // The second pass delivers what the handlers of the first one queued in turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Holds no state of its own. Each test works in a new folder, because the preset list and the
// stamps take in the whole folder and a leftover file would change them.
class PresetPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void aPresetLoadedAndSavedThroughThePanelKeepsEverySetting()
    {
        using namespace commands;
        test::TemporaryDirectory folder("orc-presets-round");
        WritePreset(folder, "Everything", Everything());
        test::StartedPanel bench(folder);
        MainPanel& panel = *bench.panel;
        QCOMPARE(panel.PresetFiles().Names(), QStringList{"Everything"});

        // Chosen from the preset menu: every field, the noise prints too.
        QVERIFY(panel.RunCommand(kFirstPreset));
        Settle();
        QVERIFY(panel.Controls().Current() == Everything());
        QCOMPARE(panel.PresetFiles().CurrentName(), QString("Everything"));
        QCOMPARE(bench.view.preset, QString("Everything"));
        QVERIFY(panel.IsCommandChecked(kFirstPreset));
        // General MIDI lists count instruments from 1, so Flute is 74 there while the program
        // number sent is 73.
        QCOMPARE(bench.view.instrument, QString("074 Flute"));
        QVERIFY(bench.view.halfNote == HalfNoteMode::kFlat);
        QVERIFY(bench.view.syllables == SyllableStyle::kKoreanGanada);
        QCOMPARE(bench.view.octave, -2);
        QCOMPARE(bench.view.knob, 16);
        QVERIFY(bench.view.lamp == NoisePrintLamp::kCaptured);
        QCOMPARE(bench.view.lights[kNoiseReduction], true);
        QCOMPARE(bench.view.lights[kSpectrumDisplay], true);
        QCOMPARE(bench.view.lights[kMidiOut], false);
        QCOMPARE(bench.view.lights[kBrightnessEffect], true);
        // The output must have taken over the channel and the device as well, not only the panel's
        // own copy of the settings.
        QCOMPARE(panel.Session().Output().GetSettings().channel, 9);
        QCOMPARE(panel.Session().Output().GetSettings().deviceId, 1);

        // Saved again it is the same file.
        QVERIFY(panel.PresetFiles().Save("Copy"));
        // Comparing bytes also catches a difference in the file that the panel would not show.
        QCOMPARE(test::ReadBytes(folder.Path() / "Copy.set"),
                 test::ReadBytes(folder.Path() / "Everything.set"));

        // Settings changed by commands come back from their preset over other settings.
        for (int command :
             {kWaveformDisplay, kZoom1 + 3, kSharpAlways, kFirstSyllableStyle + 2, kPitchBendEffect,
              kMidiOut, kOctaveUp, kFirstInstrument + 40, kNoiseReduction, kCaptureNoisePrint})
            panel.RunCommand(command);
        // A copy, so that the loads below do not change what Mine is compared with.
        const Preset mine = panel.Controls().Current();
        QVERIFY(panel.PresetFiles().Save("Mine"));
        // The size does not depend on the settings; the start-up test uses the same number for a
        // file that has the right length and nothing else.
        QCOMPARE(fs::file_size(folder.Path() / "Mine.set"), std::uintmax_t(16554));
        // Loaded in between so that Mine has other settings to replace. Loaded right after saving,
        // it would pass even if Load did nothing.
        QVERIFY(panel.PresetFiles().Load("Everything"));
        QVERIFY(panel.Controls().Current() == Everything());
        QVERIFY(panel.PresetFiles().Load("Mine"));
        QVERIFY(panel.Controls().Current() == mine);
        QCOMPARE(bench.view.preset, QString("Mine"));
        Settle();
        QVERIFY(bench.messages.shown.empty());
    }

    void thePresetListHoldsOnlyPresetFilesInAlphabeticalOrder()
    {
        test::TemporaryDirectory folder("orc-presets-list");
        const fs::path dir = folder.Path();
        // All these files hold a valid preset, so whatever the list leaves out is left out for its
        // name or kind. Left out are names with a dot or backslash before the ending, an empty
        // name, and an ending other than a lower-case ".set".
        for (const char* name :
             {"b.set", "A.set", "Voice 10.set", "Voice 2.set", "Ärger.set", "Zither.set", "a.b.set",
              "A.SET", "b.set.bak", ".set", "notes.txt", "back\\slash.set", "preset"})
            test::WriteBytes(dir / name, EncodePreset(Preset{}));
        fs::create_directory(dir / "x.set");
        // Links are judged by their target: the one to a regular file is listed, the ones to
        // nothing or to a folder are not.
        fs::create_symlink(dir / "b.set", dir / "linked.set");
        fs::create_symlink(dir / "gone", dir / "dangling.set");
        fs::create_symlink(dir / "x.set", dir / "folder link.set");

        // The order ignores case, puts Ä beside A, and compares digits as numbers, so that 2 comes
        // before 10.
        const QStringList expected = {"A", "Ärger", "b", "linked", "Voice 2", "Voice 10", "Zither"};
        QCOMPARE(PresetNames(QString::fromStdString(dir.string())), expected);
        test::StartedPanel bench(folder);
        MainPanel& panel = *bench.panel;
        QCOMPARE(panel.PresetFiles().Names(), expected);

        // Read again, the list has what the folder has now.
        fs::remove(dir / "Zither.set");
        WritePreset(folder, "Cello", Preset{});
        // The names are those of the last reading, so a change of the folder shows only after
        // List.
        panel.PresetFiles().List();
        QCOMPARE(panel.PresetFiles().Names(),
                 (QStringList{"A", "Ärger", "b", "Cello", "linked", "Voice 2", "Voice 10"}));
        // The menu's item i loads the list's name i.
        QVERIFY(panel.RunCommand(commands::kFirstPreset + 3));
        // Counted from 0, the list is A, Ärger, b, Cello, so item 3 is Cello.
        QCOMPARE(panel.PresetFiles().CurrentName(), QString("Cello"));
        QVERIFY(panel.IsCommandChecked(commands::kFirstPreset + 3));
        QVERIFY(!panel.IsCommandChecked(commands::kFirstPreset + 2));
        // An item past the list does nothing.
        QVERIFY(panel.RunCommand(commands::kFirstPreset + 7));
        // Seven names take items 0 to 6, so 7 is the first one past the end. The command still
        // counts as handled.
        QCOMPARE(panel.PresetFiles().CurrentName(), QString("Cello"));
        Settle();
        QVERIFY(bench.messages.shown.empty());
    }

    void thePresetFolder()
    {
        test::TemporaryDirectory folder("orc-presets-folder");
        const fs::path start = folder.Path() / "start";
        const fs::path data = folder.Path() / "data";
        fs::create_directories(start);
        const QString startDir = QString::fromStdString(start.string());
        // The environment belongs to the whole process, so both variables are kept here and put
        // back at the end for the tests that follow.
        const QByteArray chosen = qgetenv("ORC_PRESET_DIR");
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        qunsetenv("ORC_PRESET_DIR");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
        // Both names become part of the path below the data folder, so they must be set before the
        // first call.
        QCoreApplication::setOrganizationName(AppSettings::kCompany);
        QCoreApplication::setApplicationName(AppSettings::kApplication);

        // Nothing beside the program: the user's data folder, made.
        const fs::path userFolder = data / "Orvantis" / "Orvantis Cantalo 1.1" / "preset";
        QCOMPARE(PreparePresetFolder(startDir), QString::fromStdString(userFolder.string()));
        QVERIFY(fs::is_directory(userFolder));
        // A file named "preset" in the start directory is no folder.
        std::ofstream(start / "preset") << "x";
        QCOMPARE(PreparePresetFolder(startDir), QString::fromStdString(userFolder.string()));
        // A folder "preset" in the start directory is used.
        fs::remove(start / "preset");
        fs::create_directory(start / "preset");
        QCOMPARE(PreparePresetFolder(startDir),
                 QString::fromStdString((start / "preset").string()));
        // The environment names another, relative to the start directory, and it is made.
        qputenv("ORC_PRESET_DIR", "mine/presets");
        // The folder "preset" made above is still there, so this also shows that the variable goes
        // before it.
        QCOMPARE(PreparePresetFolder(startDir),
                 QString::fromStdString((start / "mine/presets").string()));
        QVERIFY(fs::is_directory(start / "mine/presets"));

        // A folder that cannot be made: the panel's saves say where they failed.
        std::ofstream(folder.Path() / "file") << "x";
        // "file" is a regular file, so no folder can be made below it.
        const fs::path impossible = folder.Path() / "file" / "presets";
        qputenv("ORC_PRESET_DIR", QByteArray::fromStdString(impossible.string()));
        // The path comes back although it could not be made. The failed save can then name the
        // place the user asked for.
        QCOMPARE(PreparePresetFolder(startDir), QString::fromStdString(impossible.string()));
        {
            test::PanelStandIns standIns(folder);
            PanelServices services = standIns.Services();
            services.presetFolder.clear(); // the program's own folder
            test::RecordingView view;
            MainPanel panel(view, standIns.messages, standIns.settings, std::move(services));
            panel.Start();
            QCOMPARE(panel.PresetFiles().Folder(), QString::fromStdString(impossible.string()));
            // A folder that does not exist gives an empty list and no message; the one message
            // counted below belongs to the save.
            QVERIFY(panel.PresetFiles().Names().isEmpty());
            QVERIFY(!panel.PresetFiles().Save("Voice"));
            Settle();
            QCOMPARE(int(standIns.messages.shown.size()), 1);
            // rfind with position 0 looks only at the start of the text, so this checks the
            // beginning and leaves the reason after it open.
            QCOMPARE(standIns.messages.shown[0].text.rfind(
                         "Failed to control preset:\n" + impossible.string() + "/Voice.set\n", 0),
                     0u);
        }

        // A null array means that the variable was not set at all. That differs from set but
        // empty, so it is removed again instead of being set to nothing.
        if (chosen.isNull())
            qunsetenv("ORC_PRESET_DIR");
        else
            qputenv("ORC_PRESET_DIR", chosen);
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome);
    }

    void settingChangesWriteTheCurrentPresetOnlyWhenAutomaticSavingApplies_data()
    {
        using namespace commands;
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("changesSetting");

        QTest::newRow("rotate display") << kRotateDisplay << true;
        QTest::newRow("the display shown") << kEnvelopeDisplay << true;
        QTest::newRow("zoom x8") << kZoom1 + 3 << true;
        // Automatic zoom is the default, so choosing it changes nothing and must not write.
        QTest::newRow("automatic zoom, already") << kAutoZoom << false;
        // With the converter off and the zoom automatic, zooming in is expected to leave the
        // setting alone.
        QTest::newRow("zoom in, automatic, off") << kZoomIn << false;
        QTest::newRow("sharp always") << kSharpAlways << true;
        QTest::newRow("syllable style") << kFirstSyllableStyle + 1 << true;
        QTest::newRow("MIDI out") << kMidiOut << true;
        QTest::newRow("pitch bend effect") << kPitchBendEffect << true;
        QTest::newRow("brightness effect") << kBrightnessEffect << true;
        QTest::newRow("noise reduction") << kNoiseReduction << true;
        QTest::newRow("capture noise print, off") << kCaptureNoisePrint << true;
        QTest::newRow("octave up") << kOctaveUp << true;
        QTest::newRow("octave down") << kOctaveDown << true;
        QTest::newRow("instrument") << kFirstInstrument + 12 << true;
        // From here on no row may write, even with automatic saving on and a preset current. A
        // load in particular must not write back what it has just read.
        QTest::newRow("manual onset") << kManualOnset << false;
        QTest::newRow("volume control") << kVolumeControl << false;
        QTest::newRow("turn on") << kTurnOn << false;
        QTest::newRow("preset menu: load") << kFirstPreset << false;
    }

    void settingChangesWriteTheCurrentPresetOnlyWhenAutomaticSavingApplies()
    {
        QFETCH(int, command);
        QFETCH(bool, changesSetting);
        // Each command runs under all four combinations, and a write is due in only one of them.
        for (const bool autoSave : {false, true}) {
            for (const bool current : {false, true}) {
                const QByteArray what = QByteArray("automatic saving ") +
                                        (autoSave ? "on" : "off") +
                                        (current ? ", a current preset" : ", no current preset");
                test::TemporaryDirectory folder("orc-presets-auto");
                WritePreset(folder, "Current", Preset{});
                test::StartedPanel bench(folder, Stored(autoSave, current ? "Current" : ""));
                QCOMPARE(bench.panel->PresetFiles().CurrentName(),
                         current ? QString("Current") : QString());
                // Taken after the start, so that the comparison covers the command alone.
                const auto before = PresetFiles(folder.Path());

                QVERIFY(bench.panel->RunCommand(command));
                Settle();

                const auto after = PresetFiles(folder.Path());
                const bool written = changesSetting && autoSave && current;
                // Still one file: without a current preset a save could otherwise leave one with
                // an empty name. The settings file does not end in ".set" and is not counted.
                QVERIFY2(after.size() == 1 && after.count("Current.set") == 1, what);
                // Reads as: the stamp is unchanged exactly when no write was due. With written
                // true an equal stamp fails, with written false a changed one does.
                QVERIFY2((after.at("Current.set") == before.at("Current.set")) != written, what);
                QVERIFY2(bench.messages.shown.empty(), what);
            }
        }
    }

    void aBurstOfInputChangesIsSavedOnceASecondLaterIfAutomaticSavingStillApplies()
    {
        test::TemporaryDirectory folder("orc-presets-delayed");
        const fs::path current = folder.Path() / "Current.set";
        WritePreset(folder, "Current", Preset{});
        WritePreset(folder, "Other", Preset{});
        test::StartedPanel bench(folder, Stored(true, "Current"));
        MainPanel& panel = *bench.panel;
        QVERIFY(!panel.PresetFiles().DelayedSavePending()); // the start-up load schedules nothing
        const auto before = PresetFiles(folder.Path());

        // The recording level moved in the card's mixer, five times in a row.
        for (int change = 1; change <= 5; ++change) {
            // The levels run 8, 16, up to 40, so each step is a real change and not a repeat that
            // could be ignored. At 20 ms apart, all five fall well within the one second.
            bench.mixer.Change("Capture",
                               [change](test::FakeMixer::Element& e) { e.volume = 8 * change; });
            QTest::qWait(20);
        }
        QVERIFY(panel.PresetFiles().DelayedSavePending());
        // Nothing is on disk yet, although five changes have arrived.
        QVERIFY(PresetFiles(folder.Path()) == before);
        QTRY_VERIFY_WITH_TIMEOUT(
            PresetFiles(folder.Path()).at("Current.set") != before.at("Current.set"), 5000);
        QVERIFY(!panel.PresetFiles().DelayedSavePending());
        // Once: removed now, it stays away.
        fs::remove(current);
        // Half a second longer than the delay, so a second save from the same burst would have
        // made the file again by now.
        QTest::qWait(1500);
        QVERIFY(!fs::exists(current));

        // The current preset deleted (as the preset management does) before the second is up:
        // nothing is written, not even a file without a name.
        const auto others = PresetFiles(folder.Path());
        panel.Controls().SetInputLevel(20);
        // An empty name is valid here and means that no preset is current. The file itself was
        // removed above, so only Other.set is left to compare.
        QVERIFY(panel.PresetFiles().SetCurrent(""));
        QCOMPARE(bench.view.preset, QString());
        QTest::qWait(1500);
        // The save is no longer pending although nothing was written: it was dropped, not put off
        // until there is a preset again.
        QVERIFY(!panel.PresetFiles().DelayedSavePending());
        QVERIFY(PresetFiles(folder.Path()) == others);

        // Automatic saving switched off before the second is up: nothing is written.
        QVERIFY(panel.PresetFiles().SetCurrent("Other"));
        // Another level than the 20 set before, since the same one would be no change and schedule
        // nothing.
        panel.Controls().SetInputLevel(30);
        QVERIFY(panel.PresetFiles().DelayedSavePending());
        // Switched off while the save is pending, which shows that the setting counts when the
        // save is due and not only when it is scheduled.
        panel.PresetFiles().SetAutoSave(false);
        QTest::qWait(1500);
        QVERIFY(!panel.PresetFiles().DelayedSavePending());
        QVERIFY(PresetFiles(folder.Path()) == others);
        Settle();
        QVERIFY(bench.messages.shown.empty());
    }

    void aLoadSchedulesNoSaveAndASaveStillPendingGoesToThePresetItBelongsTo()
    {
        test::TemporaryDirectory folder("orc-presets-load");
        Preset second;
        // Tells the two presets apart: if the late save took First's settings, the program read
        // back from Second would not be 5.
        second.program = 5;
        WritePreset(folder, "First", Preset{});
        WritePreset(folder, "Second", second);
        // Taken before the panel starts, so a write by the start-up load would show as well.
        const auto stamps = PresetFiles(folder.Path());
        test::StartedPanel bench(folder, Stored(true, "First"));
        MainPanel& panel = *bench.panel;

        // A load changes the recording input too, and writes nothing, then or a second later.
        QVERIFY(panel.PresetFiles().Load("Second"));
        QVERIFY(!panel.PresetFiles().DelayedSavePending());
        // Longer than the delay, so a save scheduled by the load would have been written by now.
        QTest::qWait(1300);
        QVERIFY(PresetFiles(folder.Path()) == stamps);

        // A change of the input under Second, then First is loaded: Second takes the change at
        // once, First is not written.
        panel.Controls().SetInputLevel(20);
        QVERIFY(panel.PresetFiles().DelayedSavePending());
        // The pending save has to be written before First's values replace the current ones. The
        // other way round, Second would be overwritten with First's settings.
        QVERIFY(panel.PresetFiles().Load("First"));
        auto now = PresetFiles(folder.Path());
        QVERIFY(now.at("Second.set") != stamps.at("Second.set"));
        QVERIFY(now.at("First.set") == stamps.at("First.set"));
        QTest::qWait(1300);
        // The save was carried out early and not copied, so no second one follows when the
        // original second is up.
        QVERIFY(PresetFiles(folder.Path()) == now);
        Preset read;
        test::RecordingPresenter messages;
        QVERIFY(ReadPresetFile(folder.Path() / "Second.set", read, 2, &messages));
        QCOMPARE(read.program, 5);

        // Closing within the second still saves.
        panel.Controls().SetInputLevel(30);
        // Shutdown does not wait for the timer but writes the pending save itself. The first stamp
        // is compared right after it, with no event loop in between.
        panel.Shutdown();
        QVERIFY(PresetFiles(folder.Path()).at("First.set") != now.at("First.set"));
        Settle();
        QVERIFY(bench.messages.shown.empty());
    }

    void fieldsOutOfRangeKeepTheirValueAndTheRestLoads_data()
    {
        // The field's name is a key into the table of the test below, which holds the functions
        // that store and compare it.
        QTest::addColumn<QString>("field");
        QTest::newRow("channel 16") << "channel";
        QTest::newRow("device 3 of 2") << "deviceId";
        QTest::newRow("program 128") << "program";
        QTest::newRow("half notes 3") << "halfNoteMode";
        QTest::newRow("syllable style 8") << "syllableStyle";
    }

    void fieldsOutOfRangeKeepTheirValueAndTheRestLoads()
    {
        QFETCH(QString, field);
        // Each field's bad value as stored, and whether two presets hold the same value of it.
        struct Bad
        {
            // Plain function pointers, filled from the StoreRaw and SameField templates.
            void (*store)(Preset&);
            bool (*same)(const Preset&, const Preset&);
        };
        const std::map<QString, Bad> bad = {
            {"channel", {&StoreRaw<&Preset::channel, 16>, &SameField<&Preset::channel>}},
            {"deviceId", {&StoreRaw<&Preset::deviceId, 3>, &SameField<&Preset::deviceId>}},
            {"program", {&StoreRaw<&Preset::program, 128>, &SameField<&Preset::program>}},
            {"halfNoteMode",
             {&StoreRaw<&Preset::halfNoteMode, 3>, &SameField<&Preset::halfNoteMode>}},
            {"syllableStyle",
             {&StoreRaw<&Preset::syllableStyle, 8>, &SameField<&Preset::syllableStyle>}},
        };
        // at throws for a name missing from the table, so a row without an entry fails instead of
        // testing nothing.
        const Bad& broke = bad.at(field);
        test::TemporaryDirectory folder("orc-presets-range");
        Preset five;
        // Values that a refused field must fall back on. Channel 5, for example, differs from the
        // default first channel, so keeping the current value can be told from resetting it.
        five.channel = 5;
        five.deviceId = 1;
        five.program = 10;
        five.halfNoteMode = HalfNoteMode::kSharp;
        five.syllableStyle = SyllableStyle::kJapaneseDoReMi;
        Preset broken = five;
        // These two are valid and differ from Five, so they show that the rest of the file is
        // loaded in spite of the bad field.
        broken.octave = 2;
        broken.onsetSensitivity = 4;
        broke.store(broken);
        WritePreset(folder, "Five", five);
        WritePreset(folder, "Broken", broken);
        test::StartedPanel bench(folder, Stored(false, "Five"));
        MainPanel& panel = *bench.panel;
        Settle();
        QVERIFY(bench.messages.shown.empty());

        QVERIFY(panel.PresetFiles().Load("Broken"));
        Settle();
        QCOMPARE(int(bench.messages.shown.size()), 1);
        QCOMPARE(bench.messages.shown[0].stringNumber, 61295);
        QCOMPARE(bench.messages.shown[0].text, std::string("Invalid preset content"));
        QVERIFY(broke.same(panel.Controls().Current(), five));
        QCOMPARE(panel.Controls().Current().octave, 2);
        QCOMPARE(panel.Controls().Current().onsetSensitivity, 4);
        // The converter gets the loaded value too, even though it was never turned on here.
        QCOMPARE(panel.Session().Engine()->OnsetControl(), 4);
        // A preset that loads in part still becomes the current one.
        QCOMPARE(panel.PresetFiles().CurrentName(), QString("Broken"));
        // Five and Broken share this channel, except in the row where Broken's is invalid. So 5 is
        // right in every row, whether loaded or kept.
        QCOMPARE(panel.Session().Output().GetSettings().channel, 5);
        QCOMPARE(panel.Session().Output().GetSettings().deviceId, 1);
        QVERIFY(bench.view.halfNote == HalfNoteMode::kSharp);
        QVERIFY(bench.view.syllables == SyllableStyle::kJapaneseDoReMi);
    }

    void leversOutOfOrderAndZoomsTheScopeLacksKeepTheirCurrentValues()
    {
        test::TemporaryDirectory folder("orc-presets-relations");
        Preset upsideDown;
        // Positions grow downwards: the defaults are 218 for the maximum and 288 for the minimum.
        // With 300 and 212 the two have changed places.
        upsideDown.maxLevelPosition = 300; // below the minimum lever
        upsideDown.onsetLevelPosition = 258;
        upsideDown.minLevelPosition = 212;
        upsideDown.lowNotePosition = 30; // 3 white keys below the highest
        upsideDown.highNotePosition = 33;
        // Not one of the scope's zooms.
        upsideDown.zoomSetting = 3;
        // The program and the half notes are valid, to show that they load although three groups
        // beside them are refused.
        upsideDown.program = 50;
        upsideDown.halfNoteMode = HalfNoteMode::kFlat;
        WritePreset(folder, "Upside down", upsideDown);
        test::StartedPanel bench(folder);
        MainPanel& panel = *bench.panel;
        // A copy of the state before the load, whereas now below is a reference to the panel's
        // current settings.
        const Preset before = panel.Controls().Current();

        QVERIFY(panel.PresetFiles().Load("Upside down"));
        Settle();
        const Preset& now = panel.Controls().Current();
        // The three level levers are kept together. The onset at 258 would be valid by itself but
        // makes sense only with the other two.
        QCOMPARE(now.maxLevelPosition, before.maxLevelPosition);
        QCOMPARE(now.onsetLevelPosition, before.onsetLevelPosition);
        QCOMPARE(now.minLevelPosition, before.minLevelPosition);
        QCOMPARE(now.lowNotePosition, before.lowNotePosition);
        QCOMPARE(now.highNotePosition, before.highNotePosition);
        QCOMPARE(now.zoomSetting, before.zoomSetting);
        QCOMPARE(now.program, 50);
        QCOMPARE(now.halfNoteMode, HalfNoteMode::kFlat);
        // The converter has the levers that stayed; no converter error came.
        ConverterEngine& engine = *panel.Session().Engine();
        // The expected levels and notes come from the same conversion that turns lever positions
        // into converter values, so no numbers need repeating here.
        QCOMPARE(engine.MaxLevel(), presets::LeverLevel(before.maxLevelPosition));
        QCOMPARE(engine.MinLevel(), presets::LeverLevel(before.minLevelPosition));
        QCOMPARE(engine.LowNote(), presets::LeverNote(before.lowNotePosition));
        QCOMPARE(engine.HighNote(), presets::LeverNote(before.highNotePosition));
        QCOMPARE(bench.view.knob, 0);
        // One message for each group, each naming the file.
        QCOMPARE(int(bench.messages.shown.size()), 3);
        for (const auto& shown : bench.messages.shown)
            QVERIFY2(shown.text.find("Upside down.set") != std::string::npos, shown.text.c_str());
    }

    void aStoredPresetThatDoesNotLoadLeavesTheDefaultsAndIsNoLongerCurrent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<int>("stringNumber");   // 0 for a file error
        QTest::addColumn<int>("cause");

        QTest::newRow("too short") << "Broken" << QByteArray(100, 'x') << 61295 << 0;
        // The length is that of a real preset, so a check of the size alone would let it through.
        QTest::newRow("no signature") << "Zeros" << QByteArray(16554, '\0') << 61295 << 0;
        // Cause 2 is a file that is not there and 3 a name that is refused, the same 3 that saving
        // and loading such names report further down.
        QTest::newRow("missing") << "Missing" << QByteArray() << 0 << 2;
        QTest::newRow("a name with a dot") << "a.b" << QByteArray() << 0 << 3;
        QTest::newRow("a name outside the folder") << "../Outside" << QByteArray() << 0 << 3;
    }

    void aStoredPresetThatDoesNotLoadLeavesTheDefaultsAndIsNoLongerCurrent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, stringNumber);
        QFETCH(int, cause);
        test::TemporaryDirectory folder("orc-presets-start");
        // For the name "../Outside" this path leaves the folder, but that row has no content and
        // so nothing is written there.
        const fs::path file = folder.Path() / (name.toStdString() + ".set");
        if (!content.isEmpty())
            std::ofstream(file, std::ios::binary).write(content.data(), content.size());
        if (name == "a.b")
            WritePreset(folder, "a.b", Everything()); // a good file under a name never listed
        const auto stamps = PresetFiles(folder.Path());
        // Worked out before the inner scope because the file is read again after the panel and its
        // settings are gone.
        const QString settingsFile =
            QString::fromStdString((folder.Path() / "settings.conf").string());
        {
            // Automatic saving is on, so if the failed preset stayed current, the changes below
            // would overwrite it.
            test::StartedPanel bench(folder, Stored(true, name));
            MainPanel& panel = *bench.panel;
            Settle();
            // Nothing of the file was taken over: the settings are the defaults in full, not a
            // mixture.
            QVERIFY(panel.Controls().Current() == Preset{});
            QCOMPARE(panel.PresetFiles().CurrentName(), QString());
            QCOMPARE(bench.view.preset, QString());
            QCOMPARE(bench.view.instrument, QString("031 Distortion Guitar"));
            QCOMPARE(int(bench.messages.shown.size()), 1);
            const auto& shown = bench.messages.shown[0];
            QCOMPARE(shown.stringNumber, stringNumber);
            QCOMPARE(shown.cause, cause);
            // Only a file error names the path. Wrong content is told by its string number alone.
            if (stringNumber == 0)
                QVERIFY2(shown.text.rfind("Failed to control preset:\n" + folder.Path().string() +
                                              "/" + name.toStdString() + ".set\n",
                                          0) == 0,
                         shown.text.c_str());

            // Setting changes write nothing: the user's file stays as it is.
            panel.RunCommand(commands::kSharpAlways);
            panel.RunCommand(commands::kOctaveUp);
            // The commands above would save at once and this one after a delay, so both ways of
            // writing are tried.
            panel.Controls().SetInputLevel(20);
            QVERIFY(!panel.PresetFiles().DelayedSavePending());
            Settle();
            QVERIFY(PresetFiles(folder.Path()) == stamps);
            // Only the rows with content wrote a file that can be compared.
            if (!content.isEmpty())
                QCOMPARE(test::ReadBytes(file),
                         std::vector<std::uint8_t>(content.begin(), content.end()));
        }
        // And the next start does not try it again.
        QCOMPARE(QSettings(settingsFile, QSettings::IniFormat).value("Settings/Preset").toString(),
                 QString());
    }

    void namesThatNameNoPresetAreRefused()
    {
        test::TemporaryDirectory folder("orc-presets-names");
        WritePreset(folder, "Voice", Preset{});
        test::StartedPanel bench(folder, Stored(true, "Voice"));
        MainPanel& panel = *bench.panel;
        const auto stamps = PresetFiles(folder.Path());
        // The list covers the empty name, dots, both kinds of slash, a null character, which would
        // cut the name short in a C string, and a name of 252 letters. With ".set" that one has
        // 256 bytes, one more than Linux file systems commonly allow.
        const QString refused[] = {
            "", "a.b", "x.set", "../up", "a/b", "a\\b", QString(QChar(0)) + "x", QString(252, 'v')};
        for (const QString& name : refused) {
            // Emptied for each name so that the count below belongs to this name alone.
            bench.messages.shown.clear();
            QVERIFY(!panel.PresetFiles().Save(name));
            QVERIFY(!panel.PresetFiles().Load(name));
            // The empty name is replaced by "." because SetCurrent accepts an empty one as no
            // current preset.
            QVERIFY(!panel.PresetFiles().SetCurrent(name.isEmpty() ? "." : name));
            Settle();
            // One message from Save and one from Load; SetCurrent refuses without any.
            QCOMPARE(int(bench.messages.shown.size()), 2);
            for (const auto& shown : bench.messages.shown)
                QCOMPARE(shown.cause, 3);
            QCOMPARE(panel.PresetFiles().CurrentName(), QString("Voice"));
        }
        // Not even the current preset was written, though automatic saving is on.
        QVERIFY(PresetFiles(folder.Path()) == stamps);
        QCOMPARE(int(folder.EntryCount()), 2); // Voice.set and the settings
    }

    void aLoadedPresetsNoisePrintsReachTheRunningConverter()
    {
        test::TemporaryDirectory folder("orc-presets-prints");
        WritePreset(folder, "Quiet", Everything());
        test::StartedPanel bench(folder);
        MainPanel& panel = *bench.panel;
        panel.TurnOn();
        QVERIFY(panel.Session().Running());

        QVERIFY(panel.PresetFiles().Load("Quiet"));
        QVERIFY(bench.view.lamp == NoisePrintLamp::kCaptured);
        // The converter takes them at its next block.
        bench.source->SetPositionBlocks(1);
        bench.source->Notify();
        // A copy of the member, because the preset it comes from is a temporary that is gone after
        // this line.
        const NoisePrint expected = Everything().noisePrint0;
        // The capture thread takes the print over in its own time, so the condition is polled. The
        // null check comes first because there is no print to compare until then.
        QTRY_VERIFY_WITH_TIMEOUT(panel.Session().Engine()->GetNoisePrint() != nullptr &&
                                     std::equal(expected.begin(), expected.end(),
                                                panel.Session().Engine()->GetNoisePrint()),
                                 5000);
        panel.TurnOff();
    }
};

// The delayed saves depend on a timer, and a timer fires only with the event loop that this
// application object provides.
QTEST_GUILESS_MAIN(PresetPanelTest)
#include "PresetPanelTest.moc"
