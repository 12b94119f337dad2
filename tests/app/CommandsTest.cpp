// The panel's commands without widgets: what each setting command changes, shows and saves, the
// zoom rules, enabled and checked states, instruments, the mixer and the help pages.
#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/GeneralMidi.h"
#include "app/HelpPages.h"
#include "app/MainPanel.h"
#include "tests/support/PanelStandIns.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo;
using cantalo::test::RecordingDevice;
using cantalo::test::RecordingView;
using cantalo::test::Sent;

namespace {

// The settings the commands change, by name.
QVariantMap Snapshot(const Preset& p)
{
    // Flags as 0 and 1, modes by their numbers, as the preset file keeps them.
    return {
        {"displayMode", static_cast<int>(p.displayMode)},
        {"zoomSetting", p.zoomSetting},
        {"envelopeZoom", p.envelopeZoom},
        {"waveformZoom", p.waveformZoom},
        {"spectrumZoom", p.spectrumZoom},
        {"halfNoteMode", static_cast<int>(p.halfNoteMode)},
        {"syllableStyle", static_cast<int>(p.syllableStyle)},
        {"midiOutEnabled", static_cast<int>(p.midiOutEnabled)},
        {"pitchBendEffect", static_cast<int>(p.pitchBendEffect)},
        {"volumeEffect", static_cast<int>(p.volumeEffect)},
        {"brightnessEffect", static_cast<int>(p.brightnessEffect)},
        {"noiseReduction", static_cast<int>(p.noiseReduction)},
        {"octave", p.octave},
        {"program", p.program},
    };
}

using Bench = test::StartedPanel;

} // namespace

// Qt Test runs each private slot as a test, and settingCommands once for each row of
// settingCommands_data. The tests build their own panel, so what one command sets does not reach
// the next test through the panel.
class CommandsTest : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run. As a member it outlives each Bench, which is a local of the
    // test that uses it.
    test::TemporaryDirectory folder_{"orc-commands-test"};

private slots:
    // Each row runs one command on a newly started panel. The rows rely on its starting settings:
    // envelope display, automatic zoom (0), automatic half notes, MIDI output, pitch bend and
    // volume on, brightness and noise reduction off, octave 0.
    void settingCommands_data()
    {
        using namespace commands;
        QTest::addColumn<int>("command");
        // Only the settings that differ afterwards, under the names Snapshot uses. A name Snapshot
        // lacks would add an entry and fail the comparison.
        QTest::addColumn<QVariantMap>("changes");
        // Whether the command makes the automatic preset save happen, which is not the same as
        // whether it changes a setting.
        QTest::addColumn<bool>("saves");
        QTest::addColumn<int>("lamp"); // a button lit or darkened by the command, 0 for none
        QTest::addColumn<bool>("lit");

        // From envelope (0) to waveform (1), so the lamp to look at is the waveform's and not one
        // of the command itself.
        QTest::newRow("rotate") << kRotateDisplay << QVariantMap{{"displayMode", 1}} << true
                                << kWaveformDisplay << true;
        // Choosing the display already shown changes nothing but still saves, unlike automatic
        // zoom chosen twice below.
        QTest::newRow("envelope again")
            << kEnvelopeDisplay << QVariantMap{} << true << kEnvelopeDisplay << true;
        // The zoom moves from 0 to 1 with the display, because the spectrum's own remembered zoom
        // starts at x1.
        QTest::newRow("spectrum takes its remembered zoom")
            << kSpectrumDisplay << QVariantMap{{"displayMode", 2}, {"zoomSetting", 1}} << true
            << kSpectrumDisplay << true;
        // The zoom numbers count powers of two from kZoom1, so kZoom1 + 3 is 1 << 3 = 8. The value
        // is stored twice: as the zoom in force and as the one remembered for the envelope.
        QTest::newRow("zoom x8 is remembered for the mode")
            << kZoom1 + 3 << QVariantMap{{"zoomSetting", 8}, {"envelopeZoom", 8}} << true
            << kZoom1 + 3 << true;
        // Nothing changes and nothing is saved, yet StateChanged is still expected once, as for
        // the other rows.
        QTest::newRow("automatic zoom already on")
            << kAutoZoom << QVariantMap{} << false << 0 << false;
        // Stepping needs a scale to step from, and automatic zoom has none while the converter is
        // off.
        QTest::newRow("zoom in, automatic, off") << kZoomIn << QVariantMap{} << false << 0 << false;
        QTest::newRow("zoom out, automatic, off")
            << kZoomOut << QVariantMap{} << false << 0 << false;
        QTest::newRow("sharp") << kSharpAlways << QVariantMap{{"halfNoteMode", 1}} << true << 0
                               << false;
        QTest::newRow("flat") << kFlatAlways << QVariantMap{{"halfNoteMode", 2}} << true << 0
                              << false;
        QTest::newRow("automatic half note")
            << kAutoHalfNote << QVariantMap{} << true << 0 << false;
        // The menu's order is not the order of the style numbers: the second item stores 7 and the
        // last one stores 6.
        QTest::newRow("Deutsch syllables")
            << kFirstSyllableStyle + 1 << QVariantMap{{"syllableStyle", 7}} << true << 0 << false;
        QTest::newRow("last menu style")
            << kLastSyllableStyle << QVariantMap{{"syllableStyle", 6}} << true << 0 << false;
        // Output starts enabled, so the command stores 0 and its lamp must go dark.
        QTest::newRow("MIDI out") << kMidiOut << QVariantMap{{"midiOutEnabled", 0}} << true
                                  << kMidiOut << false;
        QTest::newRow("pitch bend") << kPitchBendEffect << QVariantMap{{"pitchBendEffect", 0}}
                                    << true << kPitchBendEffect << false;
        QTest::newRow("volume") << kVolumeEffect << QVariantMap{{"volumeEffect", 0}} << true
                                << kVolumeEffect << false;
        QTest::newRow("brightness") << kBrightnessEffect << QVariantMap{{"brightnessEffect", 1}}
                                    << true << kBrightnessEffect << true;
        QTest::newRow("noise reduction") << kNoiseReduction << QVariantMap{{"noiseReduction", 1}}
                                         << true << kNoiseReduction << true;
        QTest::newRow("octave up") << kOctaveUp << QVariantMap{{"octave", 1}} << true << 0 << false;
        QTest::newRow("octave down")
            << kOctaveDown << QVariantMap{{"octave", -1}} << true << 0 << false;
        // The program is the distance from kFirstInstrument, here 26, counted from 0.
        QTest::newRow("instrument")
            << kFirstInstrument + 26 << QVariantMap{{"program", 26}} << true << 0 << false;
        // Snapshot does not hold the noise print, so the save is the only trace of this command
        // that the row can check.
        QTest::newRow("noise print, off: cleared")
            << kCaptureNoisePrint << QVariantMap{} << true << 0 << false;
        // The mode is kept in the program's settings, so no preset is saved;
        // noiseRobustModeIsKeptInTheProgramsSettings checks where it goes.
        QTest::newRow("noise-robust mode: not the preset's")
            << kNoiseRobustMode << QVariantMap{} << false << 0 << false;
        QTest::newRow("manual onset") << kManualOnset << QVariantMap{} << false << 0 << false;
        QTest::newRow("volume control") << kVolumeControl << QVariantMap{} << false << 0 << false;
    }

    // Takes the settings before the command, overwrites the entries the row names and compares all
    // of them afterwards. A command that touches a setting its row does not list therefore fails
    // as well.
    void settingCommands()
    {
        QFETCH(int, command);
        QFETCH(QVariantMap, changes);
        QFETCH(bool, saves);
        QFETCH(int, lamp);
        QFETCH(bool, lit);

        Bench bench(folder_);
        MainPanel& panel = *bench.panel;
        QVariantMap expected = Snapshot(panel.Controls().Current());
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            expected[it.key()] = it.value();
        // Saves are compared with this count, so one made while the panel started is not credited
        // to the command.
        const int savesBefore = panel.PresetFiles().AutomaticSaves();
        // Lights set during the start are dropped; what is in the map afterwards was set by the
        // command.
        bench.view.lights.clear();
        QSignalSpy stateChanged(&panel, &MainPanel::StateChanged);

        // RunCommand must answer true for the rows that change nothing, too.
        QVERIFY(panel.RunCommand(command));
        QCOMPARE(Snapshot(panel.Controls().Current()), expected);
        QCOMPARE(panel.PresetFiles().AutomaticSaves() > savesBefore, saves);
        // Exactly one signal for each command, even where several settings change together, as
        // with a new display and its zoom.
        QCOMPARE(stateChanged.count(), 1);
        if (lamp != 0) {
            // Presence is checked first because reading a missing entry with operator[] would
            // create it as false, and a row that expects a dark lamp would pass without the light
            // having been set.
            QVERIFY(bench.view.lights.count(lamp) == 1);
            QCOMPARE(bench.view.lights[lamp], lit);
        }
        QVERIFY(bench.messages.shown.empty());
    }

    void noiseRobustModeIsKeptInTheProgramsSettings()
    {
        {
            // This panel lives in a block of its own so that it is gone before the second one
            // starts in the same folder.
            Bench bench(folder_);
            MainPanel& panel = *bench.panel;
            QVERIFY(!panel.IsCommandChecked(commands::kNoiseRobustMode));
            QVERIFY(!panel.Session().Engine()->NoiseRobust());
            // The converter need not be on: the check mark, the engine and the stored setting all
            // follow the command at once, and all go back when it runs again.
            QVERIFY(panel.RunCommand(commands::kNoiseRobustMode));
            QVERIFY(panel.IsCommandChecked(commands::kNoiseRobustMode));
            QVERIFY(panel.Session().Engine()->NoiseRobust());
            QVERIFY(bench.settings.NoiseRobust());
            QVERIFY(panel.RunCommand(commands::kNoiseRobustMode));
            QVERIFY(!panel.Session().Engine()->NoiseRobust());
            QVERIFY(!bench.settings.NoiseRobust());
        }
        // A program started with the mode stored starts its converter in it.
        Bench bench(folder_, {{"Settings/NoiseRobust", 1}});
        QVERIFY(bench.panel->IsCommandChecked(commands::kNoiseRobustMode));
        QVERIFY(bench.panel->Session().Engine()->NoiseRobust());
        // Turning on must not put the engine back to its ordinary mode.
        bench.panel->TurnOn();
        QVERIFY(bench.panel->Session().Engine()->NoiseRobust());
    }

    void theViewShowsWhatTheCommandsChanged()
    {
        Bench bench(folder_);
        MainPanel& panel = *bench.panel;
        RecordingView& view = bench.view;
        panel.RunCommand(commands::kFlatAlways);
        QVERIFY(view.halfNote == HalfNoteMode::kFlat);
        // The fifth item of the syllable menu, counted from 0 as 4, which is the first of the two
        // Japanese styles.
        panel.RunCommand(commands::kFirstSyllableStyle + 4);
        QVERIFY(view.syllables == SyllableStyle::kJapaneseDoReMi);
        // Two steps down from 0 add up to -2; the view is given the resulting octave, not the
        // step.
        panel.RunCommand(commands::kOctaveDown);
        panel.RunCommand(commands::kOctaveDown);
        QCOMPARE(view.octave, -2);
        panel.RunCommand(commands::kZoom64);
        // The knob shows the scale itself, 64 for x64, and 0 stands for automatic zoom.
        QCOMPARE(view.knob, 64);
        QCOMPARE(view.lights[commands::kAutoZoom], false);
        panel.RunCommand(commands::kAutoZoom);
        QCOMPARE(view.knob, 0);
        QCOMPARE(view.lights[commands::kAutoZoom], true);
        // The zoom lights exclude one another, so returning to automatic must also darken the step
        // that was lit.
        QCOMPARE(view.lights[commands::kZoom64], false);
    }

    // Zoom in and out double or halve the scale. From automatic zoom they start at the scale the
    // scope last reported, which SetAutoZoomScale supplies here, and this exists only while the
    // converter runs.
    void zoomInAndOutFollowTheAutomaticZoom()
    {
        Bench bench(folder_);
        MainPanel& panel = *bench.panel;
        RecordingView& view = bench.view;

        // Automatic while off: nothing to start from.
        panel.Controls().SetAutoZoomScale(8);
        panel.RunCommand(commands::kZoomIn);
        QCOMPARE(panel.Controls().Current().zoomSetting, 0);

        // Running, the scope at x8: in goes to x16 and automatic zoom ends.
        panel.TurnOn();
        // The rest depends on a running converter; without it the zoom commands would leave 0 in
        // place and the failures below would mislead.
        QVERIFY(panel.Session().Running());
        panel.Controls().SetAutoZoomScale(8);
        // 8 doubles to 16, and the light is kZoom1 + 4 because 1 << 4 = 16.
        panel.RunCommand(commands::kZoomIn);
        QCOMPARE(panel.Controls().Current().zoomSetting, 16);
        QCOMPARE(panel.Controls().Current().envelopeZoom, 16);
        QCOMPARE(view.knob, 16);
        QCOMPARE(view.lights[commands::kZoom1 + 4], true);
        QCOMPARE(view.lights[commands::kAutoZoom], false);

        // From automatic at the ends of the range the scale stays, but is now set.
        const std::pair<int, int> ends[] = {{commands::kZoomIn, 64}, {commands::kZoomOut, 1}};
        // Doubling 64 or halving 1 would leave the range of x1 to x64, so the scale is kept, but
        // the zoom in force changes from 0 to that scale.
        for (const auto& [command, scale] : ends) {
            // The round before ended with a fixed zoom, so automatic zoom is chosen again first;
            // the knob at 0 confirms it.
            panel.RunCommand(commands::kAutoZoom);
            QCOMPARE(view.knob, 0);
            panel.Controls().SetAutoZoomScale(scale);
            panel.RunCommand(command);
            QCOMPARE(panel.Controls().Current().zoomSetting, scale);
            QCOMPARE(view.knob, scale);
            QCOMPARE(view.lights[commands::kAutoZoom], false);
            // x64 is the seventh mark, kZoom1 + 6, and x1 the first, kZoom1 + 0.
            QCOMPARE(view.lights[commands::kZoom1 + (scale == 64 ? 6 : 0)], true);
        }
        // Out at x1 stays at x1; in at x64 stays at x64.
        panel.RunCommand(commands::kZoomOut);
        // The loop ended with x1 set, so this step starts from a fixed zoom and no longer from
        // automatic.
        QCOMPARE(panel.Controls().Current().zoomSetting, 1);
        panel.RunCommand(commands::kZoom64);
        panel.RunCommand(commands::kZoomIn);
        QCOMPARE(panel.Controls().Current().zoomSetting, 64);
        // A stop forgets the scope's scale.
        panel.RunCommand(commands::kAutoZoom);
        // The scale reported last was 1. Had it survived the stop, zooming in would store a fixed
        // scale instead of leaving 0.
        panel.TurnOff();
        panel.RunCommand(commands::kZoomIn);
        QCOMPARE(panel.Controls().Current().zoomSetting, 0);
    }

    // Each display mode keeps a zoom of its own. The test gives two of them a zoom and checks that
    // a full turn through the modes brings each one back.
    void rotateCyclesTheModesWithTheirRememberedZooms()
    {
        Bench bench(folder_);
        MainPanel& panel = *bench.panel;
        panel.RunCommand(commands::kZoom1 + 2); // envelope at x4
        const std::pair<int, int> cycle[] = {{1, 0}, {2, 1}, {0, 4}, {1, 0}};
        panel.RunCommand(commands::kRotateDisplay);
        QCOMPARE(static_cast<int>(panel.Controls().Current().displayMode), cycle[0].first);
        // Set while the waveform is shown, so it must leave the envelope's x4 alone.
        panel.RunCommand(commands::kZoom1 + 1); // waveform at x2
        // The turn goes from waveform to spectrum (2), envelope (0) and waveform (1). The spectrum
        // has its starting zoom of x1, the envelope returns with 4 and the waveform with 2.
        for (const auto& [mode, zoom] : {std::pair{2, 1}, std::pair{0, 4}, std::pair{1, 2}}) {
            panel.RunCommand(commands::kRotateDisplay);
            QCOMPARE(static_cast<int>(panel.Controls().Current().displayMode), mode);
            QCOMPARE(panel.Controls().Current().zoomSetting, zoom);
            QCOMPARE(bench.view.knob, zoom);
            // The three display commands have consecutive numbers in the order of the modes, so
            // kEnvelopeDisplay + m is the button of mode m, and just one of them may be lit.
            for (int m = 0; m < 3; ++m)
                QCOMPARE(bench.view.lights[commands::kEnvelopeDisplay + m], m == mode);
        }
    }

    void enabledAndCheckedStatesFollowTheRun()
    {
        using namespace commands;
        Bench bench(folder_);
        MainPanel& panel = *bench.panel;

        // No capture yet.
        QVERIFY(!panel.IsCommandEnabled(kExport));
        QVERIFY(panel.IsCommandEnabled(kTurnOn));
        QVERIFY(!panel.IsCommandEnabled(kTurnOff));

        QSignalSpy stateChanged(&panel, &MainPanel::StateChanged);
        panel.RunCommand(kTurnOn);
        QVERIFY(panel.Session().Running());
        // Export stays off during a run and becomes available once it has ended, as checked after
        // the failure below.
        QVERIFY(!panel.IsCommandEnabled(kExport));
        QVERIFY(!panel.IsCommandEnabled(kTurnOn));
        QVERIFY(panel.IsCommandEnabled(kTurnOff));

        // The input fails and the converter stops by itself: the states change with it.
        stateChanged.clear();
        // The source exists once the converter has been turned on; it is checked before it is used
        // to play the failure.
        QVERIFY(bench.source != nullptr);
        // The failure is set before Notify, so that it is already in place when the source
        // signals.
        bench.source->failPosition = true;
        bench.source->Notify();
        // The stop comes from the converter and not from TurnOff, so the test waits for it; QTRY
        // keeps events running meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Session().Running(), 10000);
        // At least one signal, since only the fact that the states were announced matters here,
        // not how often.
        QVERIFY(stateChanged.count() >= 1);
        QVERIFY(panel.IsCommandEnabled(kTurnOn));
        QVERIFY(!panel.IsCommandEnabled(kTurnOff));
        QVERIFY(panel.IsCommandEnabled(kExport));

        // Check marks: one display, one half-note mode, one style, one instrument.
        panel.RunCommand(kWaveformDisplay);
        panel.RunCommand(kSharpAlways);
        panel.RunCommand(kFirstSyllableStyle + 5);
        panel.RunCommand(kFirstInstrument + 73);
        // Each pair is the first command of a group and how many consecutive numbers the group
        // has. The entry at the same place in chosen is the one that must be checked.
        const std::pair<int, int> groups[] = {{kEnvelopeDisplay, 3},
                                              {kSharpAlways, 3},
                                              {kFirstSyllableStyle, 8},
                                              {kFirstInstrument, gm::kPrograms}};
        const int chosen[] = {kWaveformDisplay, kSharpAlways, kFirstSyllableStyle + 5,
                              kFirstInstrument + 73};
        for (int g = 0; g < 4; ++g) {
            const auto [first, count] = groups[g];
            // The whole group is asked, not just the chosen command, so a mark left behind on
            // another item is found too.
            for (int c = first; c < first + count; ++c)
                QCOMPARE(panel.IsCommandChecked(c), c == chosen[g]);
        }
        QVERIFY(panel.IsCommandChecked(kAutoZoom));
        QVERIFY(panel.IsCommandChecked(kMidiOut));
        panel.RunCommand(kMidiOut);
        QVERIFY(!panel.IsCommandChecked(kMidiOut));
    }

    // After a failure the panel must not start the same input again, because it would only fail
    // once more. The count of sources made shows that a new one was created.
    void anInputThatFailedWhileCapturingIsOpenedAfreshAtTheNextStart()
    {
        Bench bench(folder_);
        MainPanel& panel = *bench.panel;
        panel.TurnOn();
        QVERIFY(panel.Session().Running());
        test::FakeCaptureSource* failed = bench.source;
        QVERIFY(failed != nullptr);
        // Counted after the first start, so the second one has to add exactly 1.
        const int made = bench.sourcesMade;
        failed->failPosition = true; // the JACK server or the device has gone
        failed->Notify();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.Session().Running(), 10000);
        // The message may arrive after the converter has stopped, so it gets a wait of its own.
        // The whole list is compared, which also rules out a second message.
        QTRY_COMPARE_WITH_TIMEOUT(bench.messages.StringNumbers(), std::vector<int>{61261}, 5000);

        // On again: a new input, which captures, and no further error.
        panel.TurnOn();
        QVERIFY(panel.Session().Running());
        QCOMPARE(bench.sourcesMade, made + 1);
        // Time for a failure to show itself: the start alone would succeed even if the converter
        // were about to stop again.
        QTest::qWait(300);
        QVERIFY(panel.Session().Running());
        QVERIFY(panel.Session().Engine()->IsConverting());
        // Still the one message from the first failure.
        QCOMPARE(bench.messages.StringNumbers(), std::vector<int>{61261});
        panel.TurnOff();
    }

    // Choosing the instrument that is already set must send it again, so a synthesizer that has
    // lost it can be set up anew. The check reads the messages the recording device received.
    void choosingTheInstrumentInUseSendsItAgain()
    {
        using namespace commands;
        Bench bench(folder_);
        MainPanel& panel = *bench.panel;
        panel.RunCommand(kFirstInstrument + 26);
        // The list counts from 1 as General MIDI does, so program 26 is shown as 027.
        QCOMPARE(bench.view.instrument, QString("027 Electric Guitar (Jazz)"));
        panel.TurnOn();
        QVERIFY(bench.device.open);
        // The program was already 26 before the converter was turned on, so the first round is a
        // repeat as much as the second.
        for (int round = 0; round < 2; ++round) {
            bench.device.sent.clear();
            panel.RunCommand(kFirstInstrument + 26);
            // Program change on the first channel, then the pitch-bend range: controllers 101 and
            // 100 at 0 select that registered parameter, and controller 6 sets it to 12 semitones.
            // The selection has to come first, or the value would go to whatever parameter was
            // selected before.
            const std::vector<std::vector<int>> expected = {
                {0xC0, 26}, {0xB0, 101, 0}, {0xB0, 100, 0}, {0xB0, 6, 12}};
            // Stops the test before the loop can index a message that was not sent.
            QCOMPARE(int(bench.device.sent.size()), 4);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const Sent& s = bench.device.sent[i];
                QCOMPARE(int(s.status), expected[i][0]);
                QCOMPARE(int(s.data1), expected[i][1]);
                // A program change has one data byte, so its second one is not compared.
                if (expected[i].size() > 2)
                    QCOMPARE(int(s.data2), expected[i][2]);
            }
        }
        // Without the pitch-bend effect, the program change alone.
        panel.RunCommand(kPitchBendEffect);
        // Cleared after the effect is switched off, so whatever that command itself sends is not
        // counted.
        bench.device.sent.clear();
        panel.RunCommand(kFirstInstrument + 26);
        QCOMPARE(int(bench.device.sent.size()), 1);
        QCOMPARE(int(bench.device.sent[0].status), 0xC0);
        panel.TurnOff();
    }

    void mixerCommandsStartTheMixerWithoutAShell()
    {
        {
            Bench bench(folder_);
            bench.panel->RunCommand(commands::kVolumeControl);
            bench.panel->RunCommand(commands::kRecordControl);
            // Each command starts its own entry: the playback tab for the volume control, the
            // recording tab for the record control.
            QCOMPARE(int(bench.started.size()), 2);
            QCOMPARE(bench.started[0].first, QString("pavucontrol"));
            QCOMPARE(bench.started[0].second, QStringList{"--tab=1"});
            QCOMPARE(bench.started[1].first, QString("pavucontrol"));
            QCOMPARE(bench.started[1].second, QStringList{"--tab=2"});
        }
        {
            // The setting is split into words, quotes keeping words together; no shell sees it.
            Bench bench(folder_,
                        {{"Mixer/Playback", "\"/opt/my mixer/mix\" --page 'out; rm x' $HOME"},
                         {"Mixer/Record", "   "}});
            bench.panel->RunCommand(commands::kVolumeControl);
            bench.panel->RunCommand(commands::kRecordControl);
            // The blank record setting starts nothing, and does not fall back to pavucontrol
            // either.
            QCOMPARE(int(bench.started.size()), 1);
            QCOMPARE(bench.started[0].first, QString("/opt/my mixer/mix"));
            // Only double quotes group words. The single quotes stay as characters, so 'out; rm x'
            // becomes three arguments, and $HOME is passed on unexpanded.
            QCOMPARE(bench.started[0].second,
                     (QStringList{"--page", "'out;", "rm", "x'", "$HOME"}));
        }
        {
            // Without a stand-in the program really is started; one that is not there, or no
            // command at all, is said in a notice naming the setting to change.
            test::PanelStandIns standIns(folder_, {{"Mixer/Playback", "/nonexistent/mixer"},
                                                   {"Mixer/Record", "   "}});
            PanelServices services = standIns.Services();
            // With no function given the panel starts the program itself, which is the path this
            // block needs. The panel is therefore built by hand from changed services instead of
            // through Bench.
            services.startProgram = nullptr;
            RecordingView view;
            MainPanel panel(view, standIns.messages, standIns.settings, std::move(services));
            panel.Start();
            // The command counts as run although the mixer could not be started; the failure is
            // told by the notice alone.
            QVERIFY(panel.RunCommand(commands::kVolumeControl));
            QVERIFY(panel.RunCommand(commands::kRecordControl));
            QCoreApplication::processEvents();
            const auto& shown = standIns.messages.shown;
            QCOMPARE(int(shown.size()), 2);
            // What each notice must contain: the command in double quotes, which leaves a bare
            // pair for the blank one, and the name of the setting.
            const std::pair<const char*, const char*> expected[] = {
                {"\"/nonexistent/mixer\"", "Mixer/Playback"}, {"\"\"", "Mixer/Record"}};
            for (std::size_t i = 0; i < 2; ++i) {
                QCOMPARE(shown[i].kind, kMessageNotice);
                // The settings file's path must be in the text as well, so that the user learns
                // which file holds the setting.
                QVERIFY2(shown[i].text.find(expected[i].first) != std::string::npos &&
                             shown[i].text.find(expected[i].second) != std::string::npos &&
                             shown[i].text.find(standIns.settings.FileName().toStdString()) !=
                                 std::string::npos,
                         shown[i].text.c_str());
            }
        }
    }

    // Needs no panel: the addresses and the manual's place are worked out by plain functions from
    // a site, a command and folders.
    void helpPages()
    {
        using namespace commands;
        const QString site = "https://orvantis.example/cantalo/";
        const std::pair<int, const char*> pages[] = {
            {kOnlineInformation, "https://orvantis.example/cantalo/?page=orcantalo"},
            {kOnlineFaq, "https://orvantis.example/cantalo/?page=orcantalo_faq"},
            {kOnlineForum, "https://orvantis.example/cantalo/?page=orcantalo_forum"},
            {kOnlineUpdate, "https://orvantis.example/cantalo/?page=orcantalo_ver&version=110"},
        };
        for (const auto& [command, address] : pages)
            QCOMPARE(help::OnlinePage(site, command).toString(), QString(address));
        // A command that has no online page gives an empty address, and so does a site that is not
        // a usable address.
        QVERIFY(help::OnlinePage(site, kHelp).isEmpty());
        QVERIFY(help::OnlinePage("not a site", kOnlineFaq).isEmpty());

        // The manual: the setting, else next to the program, else in the installed share folder.
        const std::filesystem::path root = folder_.Path() / "install";
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "share/orcantalo/manual");
        const QString bin = QString::fromStdString((root / "bin").string());
        // The folders exist but hold no manual yet, and an empty result tells the caller so.
        QVERIFY(help::Manual({}, bin).isEmpty());
        const std::filesystem::path installed = root / "share/orcantalo/manual/index.html";
        // Opening for writing creates an empty file, and the temporary QFile closes it at once.
        // The lookup needs only that the file is there, not what it contains.
        QFile(QString::fromStdString(installed.string())).open(QIODevice::WriteOnly);
        // Found from the program's folder alone: from install/bin up one level and down into
        // share/orcantalo/manual.
        QCOMPARE(help::Manual({}, bin).toLocalFile(), QString::fromStdString(installed.string()));
        const std::filesystem::path chosen = root / "mine.html";
        QFile(QString::fromStdString(chosen.string())).open(QIODevice::WriteOnly);
        // Both manuals exist now, and the one from the setting wins.
        QCOMPARE(help::Manual(QString::fromStdString(chosen.string()), bin).toLocalFile(),
                 QString::fromStdString(chosen.string()));
        // A setting that names a file that is not there is passed over, and the search goes on to
        // the installed manual.
        QCOMPARE(help::Manual("/nonexistent/manual.html", bin).toLocalFile(),
                 QString::fromStdString(installed.string()));
    }
};

QTEST_GUILESS_MAIN(CommandsTest)
#include "CommandsTest.moc"
