// The main panel's logic without widgets: start-up, a run played from a file into the MIDI
// output and exported, and stop/start/close in quick succession while reports flow.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/Commands.h"
#include "app/DisplayUpdate.h"
#include "app/MainPanel.h"
#include "audio/FileSource.h"
#include "audio/RingWriter.h"
#include "midi/MidiDevice.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/RecordingPanel.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/SoundFile.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo;
using cantalo::test::RecordingDevice;
using cantalo::test::RecordingView;
using cantalo::test::Sent;

namespace {

// A melody of harmonic tones, each `noteSeconds` long with a rest after it.
std::vector<short> Melody(const std::vector<int>& notes, double noteSeconds)
{
    constexpr int kRate = 44100;
    // The silence ahead of the first note is 11025 samples. The score test counts on it when it
    // expects the first note at 0.25 s.
    std::vector<short> samples(kRate / 4, 0);
    for (int note : notes) {
        // Equal temperament around note 69 at 440 Hz; note 72, three semitones up, gives about
        // 523.25 Hz.
        const double f = 440.0 * std::pow(2.0, (note - 69) / 12.0);
        const int length = static_cast<int>(noteSeconds * kRate);
        for (int n = 0; n < length; ++n) {
            double x = 0.0;
            for (int h = 1; h <= 5; ++h)
                x += 0.3 / h * std::sin(2.0 * M_PI * f * h * n / kRate);
            // Each note fades in and out over 441 samples, because a hard edge would click and
            // blur the onset. The five harmonics add up to at most 0.3 * 2.283 = 0.685, so the
            // peak of about 13700 stays well inside a short.
            const double envelope = std::min(1.0, std::min(n, length - n) / (0.01 * kRate));
            samples.push_back(static_cast<short>(std::lround(20000.0 * envelope * x)));
        }
        samples.insert(samples.end(), kRate * 35 / 100, 0); // the window holds no other note
    }
    return samples;
}

// A sound input that never ends: a tone whose pitch moves block by block, written into the ring
// as fast as the capture device reads it (never overwriting an unread block).
class EndlessSource : public CaptureSource
{
public:
    // A std::thread that is still joinable when destroyed ends the program, so the destructor has
    // to stop the producer even if nobody called Release.
    ~EndlessSource() override { Release(); }
    bool FindInput() override { return true; }
    bool CreateCapture() override { return true; }
    // Must come before Start: the producer sizes its block by ring_ and writes through the
    // attached writer.
    bool CreateBuffer(const CaptureRing& ring) override
    {
        ring_ = ring;
        writer_.Attach(ring);
        return true;
    }
    bool Start() override
    {
        // Assigning to a joinable std::thread would end the program, so a second Start leaves the
        // running producer alone. The flag is cleared before the thread exists, or a restarted
        // producer could see the old stop and leave at once.
        if (!producer_.joinable()) {
            stopping_ = false;
            producer_ = std::thread([this] { Produce(); });
        }
        return true;
    }
    bool GetCurrentPosition(unsigned& position) override
    {
        position = writer_.Position();
        return true;
    }
    void BlocksRead(unsigned readOffset) override
    {
        const unsigned block = readOffset / ring_.BlockBytes();
        // Turns a ring offset into a running count of blocks read. In a ring of 8, going from
        // block 6 to block 1 adds (1 + 8 - 6) % 8 = 3. The same block again adds 0, and a whole
        // lap between two calls would look the same as none.
        read_ += (block + ring_.blockCount - lastRead_) % ring_.blockCount;
        lastRead_ = block;
    }
    void Release() override
    {
        // The order matters: the flag ends the loop, the join waits for the last write, and only
        // then is the writer detached from the ring it was writing to. A later call finds no
        // joinable thread and skips the join.
        stopping_ = true;
        if (producer_.joinable())
            producer_.join();
        writer_.Detach();
    }
    std::string LastError() const override { return {}; }

private:
    void Produce()
    {
        std::vector<short> block(ring_.blockFrames);
        double phase = 0.0;
        std::uint64_t n = 0;
        while (!stopping_) {
            // Waits while all blocks but one are unread. With 8 blocks the producer stops at 7
            // ahead, since a completely full ring could not be told from an empty one by its
            // position.
            if (written_ - read_.load() >= ring_.blockCount - 1) {
                // A short nap instead of a lock: the loop looks at stopping_ again after it, so
                // Release is not held up by a reader that has stopped reading.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            // The pitch climbs a semitone every 10 blocks and starts over after 24. Block 25 is in
            // step 2, which gives 220 * 2^(2/12), about 247 Hz.
            const double f = 220.0 * std::pow(2.0, static_cast<double>(n / 10 % 24) / 12.0);
            for (short& sample : block) {
                // The phase is carried on from sample to sample and block to block, so a new pitch
                // continues the wave without a jump.
                phase += 2.0 * M_PI * f / 44100.0;
                // The two sines reach at most 1.4 together, so the samples stay within 16800 and
                // fit a short.
                sample =
                    static_cast<short>(12000.0 * (std::sin(phase) + 0.4 * std::sin(2 * phase)));
            }
            writer_.Write(block.data(), ring_.blockFrames);
            ++written_;
            ++n;
        }
    }

    CaptureRing ring_;
    RingWriter writer_;
    std::thread producer_;
    // Set by the thread that starts and releases the source, read by the producer, hence atomic.
    std::atomic<bool> stopping_{false};
    std::uint64_t written_ = 0; // the producer's
    // Advanced by the capture thread in BlocksRead and read by the producer to see how much room
    // the ring has.
    std::atomic<std::uint64_t> read_{0};
    unsigned lastRead_ = 0; // the capture thread's
};

// Counts the threads of this process, the caller included, from the one entry per thread that
// Linux keeps under /proc/self/task. The names there are numbers, so skipping those with a leading
// dot drops "." and "..". The result is 0 if the folder cannot be opened.
int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            count += entry->d_name[0] != '.';
        closedir(tasks);
    }
    return count;
}

std::string Summary(const std::string& midiFile)
{
    // The script's error output is joined to its normal output, so a failed run leaves its reason
    // in the text that the tests print.
    return test::CommandOutput(std::string(ORC_PYTHON3) + " " + ORC_SUMMARIZE_MIDI + " " +
                               midiFile + " 2>&1");
}

} // namespace

class MainPanelTest : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs all the test functions on one object, so the folder and the mixer are shared
    // between them. That is why each test names its own sound and settings files.
    test::TemporaryDirectory folder_{"orc-panel-test"};
    test::FakeMixer mixer_{{test::FakeMixer::TypicalCard()}};

    // The caller keeps the settings in a local declared before the panel. Locals are destroyed in
    // reverse order, so the panel is gone before the settings it was given by reference.
    std::unique_ptr<AppSettings> Settings(const char* name)
    {
        return std::make_unique<AppSettings>(
            QString::fromStdString((folder_.Path() / name).string()));
    }

    PanelServices FileServices(const std::string& file, RecordingDevice& device,
                               FileSource::Pace pace = FileSource::Pace::Fast)
    {
        PanelServices services;
        // The factory captures the path and the pace by value, since it may be called after the
        // arguments of this function are gone. The device and the mixer are only pointed to and
        // must outlive the panel.
        services.soundInput = [file, pace] { return std::make_unique<FileSource>(file, pace); };
        services.midiDevice = &device;
        services.mixer = &mixer_;
        services.presetFolder = QString::fromStdString(folder_.Path().string());
        return services;
    }

private slots:
    void startUpWithEmptySettingsAppliesTheDefaultsAndStartsTheConverterWithThem()
    {
        const std::string wav = (folder_.Path() / "short.wav").string();
        QVERIFY(test::WriteSoundFile(wav, Melody({69}, 1.0), 44100));
        RecordingDevice device;
        RecordingView view;
        test::RecordingPresenter messages;
        auto settings = Settings("empty.conf");
        MainPanel panel(view, messages, *settings, FileServices(wav, device));
        panel.Start();

        QCOMPARE(panel.PresetFiles().CurrentName(), QString());
        QVERIFY(!panel.PresetFiles().AutoSaveOn());
        QVERIFY(panel.Controls().Current() == Preset{});
        QCOMPARE(view.lights[commands::kMidiOut], true);
        QCOMPARE(view.lights[commands::kPitchBendEffect], true);
        QCOMPARE(view.lights[commands::kVolumeEffect], true);
        QCOMPARE(view.lights[commands::kBrightnessEffect], false);
        QCOMPARE(view.lights[commands::kEnvelopeDisplay], true);
        QCOMPARE(view.lights[commands::kWaveformDisplay], false);
        QVERIFY(view.lamp == NoisePrintLamp::kOff);
        QCOMPARE(view.instrument, QString("031 Distortion Guitar"));

        QVERIFY(panel.RunCommand(commands::kTurnOn));
        QVERIFY(panel.Session().Running());
        QVERIFY(view.switchOn);
        ConverterEngine& engine = *panel.Session().Engine();
        QVERIFY(engine.IsConverting());
        // The levels match the lever marks 218, 258 and 288 that the display test expects: 79.28
        // over 40 positions and 59.46 over 30 both make 1.982 a position. The tolerance covers the
        // rounding of the literals to two digits.
        QVERIFY(std::abs(engine.MaxLevel() - -11.89) < 0.01);
        QVERIFY(std::abs(engine.OnsetLevel() - -91.17) < 0.01);
        QVERIFY(std::abs(engine.MinLevel() - -150.63) < 0.01);
        QCOMPARE(engine.LowNote(), 36);
        QCOMPARE(engine.HighNote(), 108);
        QCOMPARE(engine.OnsetControl(), 13);
        QCOMPARE(engine.Method(), 0);
        QVERIFY(device.open);
        panel.TurnOff();
        QVERIFY(!panel.Session().Running());
        QVERIFY(messages.shown.empty());
    }

    void aRunIsPlayedRecordedInOrderAndExportedAndTheSecondStopOnlySilencesAgain()
    {
        const std::vector<int> notes = {60, 64, 67, 72, 69, 65, 62};
        const std::string wav = (folder_.Path() / "melody.wav").string();
        QVERIFY(test::WriteSoundFile(wav, Melody(notes, 0.5), 44100));
        RecordingDevice device;
        RecordingView view;
        test::RecordingPresenter messages;
        auto settings = Settings("melody.conf");
        MainPanel panel(view, messages, *settings, FileServices(wav, device));
        panel.Start();
        panel.TurnOn();
        QVERIFY(panel.Session().Running());
        // The file source runs as fast as the engine takes blocks; the run is over when the
        // panel has applied every block of it.
        const std::uint64_t blocks = std::filesystem::file_size(wav) / 2 / 2048;
        // The melody is 11025 + 7 * 37485 = 273420 samples, which makes 133 blocks of 2048. The
        // wait accepts one report fewer because the file size includes the header, which can round
        // the count up.
        QTRY_VERIFY_WITH_TIMEOUT(panel.Session().ReportsApplied() + 1 >= blocks, 20000);
        QVERIFY(view.shown > 0);
        QVERIFY(view.lastShownHasArrays);

        panel.TurnOff();
        QVERIFY(!panel.Session().Running());
        QVERIFY(!view.switchOn);
        // The capture thread's own stop notice comes later and silences once more.
        const auto allNotesOff = [&device] {
            // Control change 123 on the first channel is MIDI's All Notes Off. The count is taken
            // afresh over the whole recording each time, so the timed check below can poll it.
            int count = 0;
            for (const Sent& s : device.sent)
                count += s.status == 0xB0 && s.data1 == 123;
            return count;
        };
        // One from TurnOff and one from the stop notice. The notice needs the event loop, which
        // this check runs while it waits.
        QTRY_COMPARE_WITH_TIMEOUT(allNotesOff(), 2, 5000);
        // Both of the last two messages must silence, so no note can have slipped in between the
        // stop and the notice. The references point into the vector and are used before the wait
        // below, during which a further message could move its elements.
        const Sent& last = device.sent.back();
        const Sent& before = device.sent[device.sent.size() - 2];
        QCOMPARE(int(last.status), 0xB0);
        QCOMPARE(int(last.data1), 123);
        QCOMPARE(int(before.status), 0xB0);
        QCOMPARE(int(before.data1), 123);
        // Time for a third silencing to turn up if there were one.
        QTest::qWait(200);
        QCOMPARE(allNotesOff(), 2);

        // The notes played, in order, come back from the exported file.
        QVERIFY(panel.Session().CanExport());
        const std::string mid = (folder_.Path() / "melody.mid").string();
        QVERIFY(panel.Session().ExportTo(mid));
        const std::string summary = Summary(mid);
        std::vector<int> heard;
        std::size_t at = 0;
        while ((at = summary.find("note ", at)) != std::string::npos) {
            heard.push_back(std::stoi(summary.substr(at + 5)));
            // Steps past the match just read; without it find would return the same place forever.
            at += 5;
        }
        QCOMPARE(heard, notes);

        // The score of the run: the same notes, plain, each near the time it was sung.
        const std::string scoreFile = (folder_.Path() / "melody-score.mid").string();
        QVERIFY(panel.Session().ExportScoreTo(scoreFile));
        const std::string score = Summary(scoreFile);
        std::vector<int> written;
        std::vector<double> starts;
        at = 0;
        while ((at = score.find("note ", at)) != std::string::npos) {
            std::size_t end = 0;
            // stoi reports in end how many characters it used, so the time begins right after the
            // number. For "note 60 0.25" end is 2 and stod reads " 0.25".
            written.push_back(std::stoi(score.substr(at + 5), &end));
            starts.push_back(std::stod(score.substr(at + 5 + end)));
            at += 5;
        }
        // Also makes sure that starts has one entry per note before the times are checked. The
        // third note, at index 2, is due at 0.25 + 0.85 * 2 = 1.95 s.
        QCOMPARE(written, notes);
        // A quarter second of silence, then each note's half second and 0.35 s of silence.
        for (std::size_t i = 0; i < starts.size(); ++i)
            QVERIFY2(std::abs(starts[i] - (0.25 + 0.85 * double(i))) < 0.06, score.c_str());
        // The line break is part of the search so that the 0 is the whole number.
        QVERIFY2(score.find("bends 0\n") != std::string::npos, score.c_str());
        QVERIFY2(messages.shown.empty(),
                 messages.shown.empty() ? "" : messages.shown[0].text.c_str());
    }

    void theDisplaysShowTheNoteAsPlayedAndEveryReportsEnvelope()
    {
        const std::string wav = (folder_.Path() / "octave.wav").string();
        QVERIFY(test::WriteSoundFile(wav, Melody({60, 64}, 0.5), 44100));
        RecordingDevice device;
        RecordingView view;
        // The scale the recording view reports as its automatic choice; it has to come back as
        // autoZoomScale at the end.
        view.chosenZoom = 16;
        test::RecordingPresenter messages;
        auto settings = Settings("octave.conf");
        // At the pace of a live input, so that the displays keep up with the reports.
        MainPanel panel(view, messages, *settings,
                        FileServices(wav, device, FileSource::Pace::Live));
        panel.Start();
        QCOMPARE(view.marks, (std::array<int, 3>{218, 258, 288}));
        // The positions count white keys: 51 - 9 = 42 keys are six octaves, the same 72 semitones
        // as between the default notes 36 and 108.
        QCOMPARE(view.noteRange, std::make_pair(9, 51));
        panel.Controls().SetOctave(1);
        QCOMPARE(panel.Controls().Current().zoomSetting, 0);
        panel.TurnOn();
        const std::uint64_t blocks = std::filesystem::file_size(wav) / 2 / 2048;
        // Here the tolerance of one is needed. The sound is 85995 samples, 21 short of 42 blocks,
        // but the header's bytes raise the computed count to 42. Only 41 blocks are full.
        QTRY_VERIFY_WITH_TIMEOUT(panel.Session().ReportsApplied() + 1 >= blocks, 20000);

        // Sung 60 and 64, shown an octave up; no report's envelope is skipped.
        QVERIFY(view.notesShown.count(72) == 1 && view.notesShown.count(76) == 1);
        QVERIFY(view.notesShown.count(60) == 0 && view.notesShown.count(64) == 0);
        // Each report brings 8 columns, one per 256 of its 2048 samples, so a skipped report would
        // leave the total too low.
        QCOMPARE(std::uint64_t(view.scopeColumns), 8 * panel.Session().ReportsApplied());
        // The scale the scope chose in automatic zoom is where zooming starts.
        QCOMPARE(panel.Controls().Current().autoZoomScale, 16);
        panel.TurnOff();
        QVERIFY(view.clears >= 2);
        QVERIFY(messages.shown.empty());
    }

    void theLampsFollowTheEffectsAndTheReport_data()
    {
        QTest::addColumn<bool>("effectsOn");
        QTest::addColumn<int>("bendLsb");
        QTest::addColumn<int>("bendMsb");
        QTest::addColumn<int>("volume");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("onset");
        QTest::addColumn<QString>("lit"); // b bend, v volume, r brightness, o onset
        // The rows follow from MIDI's 7-bit data bytes. The bend centre is 64 in the high byte,
        // and a low byte of 128 cannot occur in a message, so it stands for no bend. Brightness is
        // neutral at 64, and both 63 and 100 light its lamp.
        QTest::newRow("a bent, loud, bright attack") << true << 0 << 70 << 90 << 100 << 1 << "bvro";
        QTest::newRow("no note: no bend") << true << 128 << 64 << 0 << 64 << 0 << "";
        QTest::newRow("no bend word") << true << 128 << 70 << 90 << 64 << 0 << "v";
        // The bend lamp goes by the high byte alone: 64 with a low byte of 5 is slightly off the
        // centre and still leaves it dark.
        QTest::newRow("bend at the centre") << true << 5 << 64 << 90 << 63 << 0 << "vr";
        // The same report as in the first row. Only the onset lamp stays lit, since it does not
        // depend on an effect being on.
        QTest::newRow("effects off") << false << 0 << 70 << 90 << 100 << 1 << "o";
    }

    void theLampsFollowTheEffectsAndTheReport()
    {
        QFETCH(bool, effectsOn);
        QFETCH(int, bendLsb);
        QFETCH(int, bendMsb);
        QFETCH(int, volume);
        QFETCH(int, brightness);
        QFETCH(int, onset);
        QFETCH(QString, lit);
        DisplayUpdate update;
        update.bendMsb = std::uint8_t(bendMsb);
        update.volume = std::uint8_t(volume);
        update.brightness = std::uint8_t(brightness);
        // Comes after the three fields are filled, because the lamps are worked out from them
        // together with these arguments.
        update.SetLamps(effectsOn, effectsOn, effectsOn, std::uint8_t(bendLsb),
                        std::uint8_t(onset));
        QCOMPARE(update.bendLamp, lit.contains('b'));
        QCOMPARE(update.volumeLamp, lit.contains('v'));
        QCOMPARE(update.brightnessLamp, lit.contains('r'));
        QCOMPARE(update.onsetLamp, lit.contains('o'));
    }

    void theEnvelopeColumnsOfABlock()
    {
        std::vector<double> block(2048, 0.0);
        // With 256 samples to a column, sample 3 falls in column 0, sample 300 in column 1, and
        // samples 2046 and 2047 in column 7.
        block[3] = 0.5;
        block[300] = -0.25;
        block[2047] = std::nan("");
        block[2046] = -1.0;
        ScopeColumns columns = ScopeColumns::FromWaveform(block.data(), 2048);
        QCOMPARE(columns.count, 8);
        QCOMPARE(columns.maxima[0], 0.5);
        QCOMPARE(columns.minima[0], 0.0);
        QCOMPARE(columns.minima[1], -0.25);
        QCOMPARE(columns.maxima[7], 0.0); // not a number counts as silence
        QCOMPARE(columns.minima[7], -1.0);
        // A short block makes a column of what it has; none, nothing.
        columns = ScopeColumns::FromWaveform(block.data(), 300);
        // 300 samples make a full column and one of 44, samples 256 to 299. Sample 300 with its
        // -0.25 is just outside, so the second minimum is 0.
        QCOMPARE(columns.count, 2);
        QCOMPARE(columns.minima[1], 0.0);
        QCOMPARE(ScopeColumns::FromWaveform(nullptr, 2048).count, 0);
    }

    void stopStartAndCloseInQuickSuccessionLeaveNothingBehind()
    {
        // Taken before the inner scope, whose end destroys the panel and with it everything that
        // may own a thread.
        const int threadsBefore = ThreadCount();
        {
            RecordingDevice device;
            RecordingView view;
            test::RecordingPresenter messages;
            auto settings = Settings("quick.conf");
            PanelServices services;
            // Reports flow all the time: the input is read as fast as the engine takes it.
            services.soundInput = [] { return std::make_unique<EndlessSource>(); };
            services.midiDevice = &device;
            services.mixer = &mixer_;
            services.presetFolder = QString::fromStdString(folder_.Path().string());
            MainPanel panel(view, messages, *settings, std::move(services));
            panel.Start();
            // The fixed seed repeats the same pauses in every run, so a failure can be met again.
            // A pause of 0 stops the run almost before it began.
            std::mt19937 random(3);
            std::uniform_int_distribution<int> pause(0, 15);
            for (int round = 0; round < 20; ++round) {
                panel.TurnOn();
                QVERIFY(panel.Session().Running());
                QTest::qWait(pause(random));
                panel.TurnOff();
                // On again at once: the old run's reports and its capture thread's stop notice
                // may still be on their way, and must not reach the new run.
                panel.TurnOn();
                QVERIFY(panel.Session().Running());
                // Read before the event loop runs again, so the later check sees only reports
                // applied after this start.
                const std::uint64_t applied = panel.Session().ReportsApplied();
                QTest::qWait(30);
                QVERIFY(panel.Session().Running());
                QVERIFY(view.switchOn);
                QVERIFY(panel.Session().Engine()->IsConverting());
                // The new run's first report may take longer than the wait on a loaded machine
                // or under a sanitizer; it must come, and the run must still be on.
                QTRY_VERIFY_WITH_TIMEOUT(panel.Session().ReportsApplied() > applied, 5000);
                QVERIFY(panel.Session().Running());
                panel.TurnOff();
            }
            // This run gets no TurnOff: destroying the panel has to stop it.
            panel.TurnOn();
            QTest::qWait(pause(random));
            // Closed while reports flow.
            QVERIFY(messages.shown.empty());
        }
        // Polled, because the system may drop a finished thread from its list a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(ThreadCount(), threadsBefore, 5000);
    }
};

// Gives the tests a QCoreApplication, whose event loop delivers the queued reports, and needs no
// display. The moc file is included below because a class with Q_OBJECT is defined in this source
// file.
QTEST_GUILESS_MAIN(MainPanelTest)
#include "MainPanelTest.moc"
