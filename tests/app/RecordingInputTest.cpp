// The panel's recording input over sound cards from a table: which card, the microphone and
// line-in commands, the level lever and keys, the boost, changes made by other programs, and a
// card that goes and comes back.
#include <QCoreApplication>
#include <QTest>

#include <memory>

#include "app/Commands.h"
#include "app/MainPanel.h"
#include "tests/support/PanelStandIns.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo;
using test::FakeMixer;

namespace {

struct Bench : test::PanelStandIns
{
    explicit Bench(const test::TemporaryDirectory& folder,
                   std::vector<FakeMixer::FakeCard> cards = {}, const QVariantMap& stored = {})
        : PanelStandIns(folder, stored)
    {
        if (!cards.empty())
            mixer.cards = std::move(cards);
    }

    MainPanel& Start()
    {
        PanelServices services = Services();
        // Stands in for the question to the user: counts how often it is asked and picks the last
        // card, index 1 of two. It captures `this`, so the bench must stay where it is while the
        // panel lives.
        services.chooseMixer = [this](const std::vector<MixerBackend::Card>& cards) {
            ++asked;
            return static_cast<int>(cards.size()) - 1;
        };
        panel = std::make_unique<MainPanel>(view, messages, settings, std::move(services));
        panel->Start();
        return *panel;
    }

    test::RecordingView view;
    int asked = 0;
    std::unique_ptr<MainPanel> panel;
};

// A card whose capture volume has 32 steps.
FakeMixer::FakeCard CoarseCard()
{
    FakeMixer::FakeCard card = FakeMixer::TypicalCard();
    // Steps 0 to 31 against lever positions 0 to 63 put two lever positions on each card step.
    card.elements[0].shape.maximum = 31;
    card.elements[1].item = 0; // recording the microphone
    return card;
}

} // namespace

class RecordingInputTest : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs every slot on the same object, so all benches share this one folder.
    test::TemporaryDirectory folder_{"orc-recording-input-test"};

private slots:
    void theCardChosenAmongSeveralIsRememberedWhileItIsThere()
    {
        const QString conf = QString::fromStdString((folder_.Path() / "settings.conf").string());
        {
            Bench bench(folder_, {FakeMixer::TypicalCard("hw:0"), FakeMixer::TypicalCard("hw:1")});
            bench.Start();
            // Two cards and nothing remembered: the question comes once, and its answer, the last
            // card, goes into the settings.
            QCOMPARE(bench.asked, 1);
            QCOMPARE(bench.settings.MixerCard(), QString("hw:1"));
        }
        {
            // The same settings at the next start: no question while the card is there.
            Bench bench(folder_, {FakeMixer::TypicalCard("hw:0"), FakeMixer::TypicalCard("hw:1")},
                        {{"Mixer/Card", "hw:1"}});
            bench.Start();
            QCOMPARE(bench.asked, 0);
        }
        {
            Bench bench(folder_, {FakeMixer::TypicalCard("hw:0"), FakeMixer::TypicalCard("hw:2")},
                        {{"Mixer/Card", "hw:1"}});
            bench.Start();
            // The remembered "hw:1" is gone, so the question returns and the new answer "hw:2"
            // replaces it.
            QCOMPARE(bench.asked, 1);
            QCOMPARE(bench.settings.MixerCard(), QString("hw:2"));
        }
    }

    void theInputCommandsSelectAndShowTheSource()
    {
        Bench bench(folder_);
        MainPanel& panel = bench.Start();
        QVERIFY(panel.IsCommandEnabled(commands::kMicrophone));
        QVERIFY(panel.IsCommandEnabled(commands::kLineIn));
        QVERIFY(!panel.IsCommandChecked(commands::kMicrophone)); // the CD input records
        panel.RunCommand(commands::kMicrophone);
        // Item 0 of the capture source is the microphone and item 1 the line input. The test
        // checks the card, the command state and the light, because each could go stale
        // separately.
        QCOMPARE(bench.mixer.Named("Capture Source")->item, 0);
        QVERIFY(panel.IsCommandChecked(commands::kMicrophone));
        QCOMPARE(bench.view.lights[commands::kMicrophone], true);
        panel.RunCommand(commands::kLineIn);
        QCOMPARE(bench.mixer.Named("Capture Source")->item, 1);
        // The sources exclude each other: choosing one must also put out the other's light.
        QCOMPARE(bench.view.lights[commands::kMicrophone], false);
        QCOMPARE(bench.view.lights[commands::kLineIn], true);

        // The boost follows the card: on at its highest step, off at its lowest.
        panel.RunCommand(commands::kMicBoost);
        // The mixer's volumes are `long`, and `QCOMPARE` needs both sides to have the same type,
        // hence the suffix.
        QCOMPARE(bench.mixer.Named("Mic Boost")->volume, 3L);
        QVERIFY(panel.Controls().Current().micBoost == 1 && bench.view.lights[commands::kMicBoost]);
        panel.RunCommand(commands::kMicBoost);
        QCOMPARE(bench.mixer.Named("Mic Boost")->volume, 0L);
        QVERIFY(panel.Controls().Current().micBoost == 0 &&
                !bench.view.lights[commands::kMicBoost]);
        QVERIFY(bench.messages.shown.empty());
    }

    void theLevelLeverAndKeysMoveTheCardsLevel()
    {
        Bench bench(folder_);
        MainPanel& panel = bench.Start();
        panel.RunCommand(commands::kMicrophone);
        panel.Controls().SetInputLevel(63);
        // Each lever position stands for four steps of this card: 63 * 4 = 252.
        QCOMPARE(bench.mixer.Named("Capture")->volume, 252L);
        QCOMPARE(bench.view.inputLevel, 63);
        // Up at the top and down at the bottom do nothing.
        panel.RunCommand(commands::kLevelUp);
        QCOMPARE(bench.mixer.Named("Capture")->volume, 252L);
        // Another program can set a level the lever itself never writes; 255 still shows as the
        // top position, 63.
        bench.mixer.Change("Capture", [](FakeMixer::Element& e) { e.volume = 255; });
        QTRY_COMPARE(bench.view.inputLevel, 63);
        panel.Controls().SetInputLevel(0);
        // Counts writes instead of comparing levels, because writing 0 over 0 would leave the
        // level looking untouched.
        const int writes = bench.mixer.writes["Capture"];
        panel.RunCommand(commands::kLevelDown);
        QCOMPARE(bench.mixer.writes["Capture"], writes);
        panel.RunCommand(commands::kLevelUp);
        QCOMPARE(panel.Controls().Current().inputLevelPosition, 1);

        // A card of 32 steps: every step of the lever moves it.
        Bench coarse(folder_, {CoarseCard()});
        MainPanel& other = coarse.Start();
        QCOMPARE(other.Controls().Current().inputLevelPosition, 0);
        for (int i = 1; i <= 5; ++i) {
            // On this card a single lever position is only half a step, so a key press has to go
            // on to the next level the card can hold. A press that fell back to the old level
            // would leave the position equal to `before`.
            const int before = other.Controls().Current().inputLevelPosition;
            other.RunCommand(commands::kLevelUp);
            QVERIFY2(other.Controls().Current().inputLevelPosition > before,
                     qPrintable(QString::number(i)));
        }
        // Five presses, five card steps: none was lost to rounding.
        QCOMPARE(coarse.mixer.Named("Capture")->volume, 5L);
    }

    void aSourceChosenElsewhereClearsTheNoisePrints()
    {
        Bench bench(folder_);
        MainPanel& panel = bench.Start();
        panel.RunCommand(commands::kMicrophone);
        // Set by hand, as no print is captured here; otherwise the lamp could be off all along and
        // the check below would prove nothing.
        bench.view.lamp = NoisePrintLamp::kCaptured;
        // Another program records the line input now.
        bench.mixer.Change("Capture Source", [](FakeMixer::Element& e) { e.item = 1; });
        // The mixer's change reaches the panel through the event loop, so this waits for it. The
        // checks that follow do not wait: the prints must be cleared by the time the light comes
        // on.
        QTRY_COMPARE(bench.view.lights[commands::kLineIn], true);
        QCOMPARE(bench.view.lights[commands::kMicrophone], false);
        QVERIFY(bench.view.lamp == NoisePrintLamp::kOff);
        QCOMPARE(panel.Controls().Current().noisePrintCaptured, 0);
        QCOMPARE(panel.Controls().Current().noisePrint0[10], 0.0);
    }

    void withoutACardNothingChangesAndTheLeverShowsZero()
    {
        // A card is present but has no mixer elements, so there is nothing to select or set.
        Bench bench(folder_, {{{"hw:0", "HDMI", false}, {}}});
        MainPanel& panel = bench.Start();
        QTRY_COMPARE(bench.messages.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(bench.messages.shown[0].text),
                 QString("ERROR: CANNOT FIND MIXER   "));
        QVERIFY(!panel.IsCommandEnabled(commands::kMicrophone));
        QVERIFY(!panel.IsCommandEnabled(commands::kLineIn));
        QCOMPARE(bench.view.inputLevel, 0);
        // Runs the commands without regard to their enabled state: the preset's values must stay
        // at zero even then.
        panel.RunCommand(commands::kLevelUp);
        panel.RunCommand(commands::kMicBoost);
        QCOMPARE(panel.Controls().Current().inputLevelPosition, 0);
        QCOMPARE(panel.Controls().Current().micBoost, 0);
    }

    void aCardThatGoesAndComesBack()
    {
        Bench bench(folder_);
        MainPanel& panel = bench.Start();
        panel.RunCommand(commands::kMicrophone);
        bench.mixer.Unplug("hw:0");
        QTRY_VERIFY(!panel.IsCommandEnabled(commands::kMicrophone));
        // The lever falls to zero with the card gone, as it does when the panel starts without
        // one.
        QCOMPARE(bench.view.inputLevel, 0);
        bench.mixer.Plug("hw:0");
        QTRY_VERIFY_WITH_TIMEOUT(panel.IsCommandEnabled(commands::kMicrophone), 5000);
        // The microphone is selected again without a new command, and no message was shown for the
        // gap, unlike a start without a usable card.
        QVERIFY(panel.IsCommandChecked(commands::kMicrophone));
        QVERIFY(bench.messages.shown.empty());
    }
};

// Creates a `QCoreApplication` only: the waiting checks need an event loop, but no display. The
// generated moc file has to be included because the `Q_OBJECT` class is defined in a source file,
// not a header.
QTEST_GUILESS_MAIN(RecordingInputTest)
#include "RecordingInputTest.moc"
