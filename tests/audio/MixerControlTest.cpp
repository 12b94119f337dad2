// The mixer control over cards described by a table (this machine has no sound card), and the
// ALSA adapter on the path without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AlsaMixerBackend.h"
#include "audio/MixerControl.h"
#include "tests/support/FakeMixer.h"
#include "tests/support/RecordingPresenter.h"

namespace cantalo {
namespace {

using test::FakeMixer;
constexpr int kRecording = 1; // the recording destination

// With canCapture false the card is one that MixerControl::Create passes over.
FakeMixer::FakeCard Card(const std::string& id, std::vector<FakeMixer::Element> elements,
                         bool canCapture = true)
{
    return {{id, "Card " + id, canCapture}, std::move(elements)};
}

// The braces fill FakeMixer's fields by position: name, has a volume, lowest, highest, has a
// switch, selector items, then the present value. Switch and Selector below follow the same order,
// so a change of the fields has to be carried into all three.
FakeMixer::Element Volume(const std::string& name, long minimum, long maximum, long value = 0)
{
    return {{name, true, minimum, maximum, false, {}}, value};
}

FakeMixer::Element Switch(const std::string& name, bool on = false)
{
    return {{name, false, 0, 0, true, {}}, 0, on};
}

// The place of an item in the list is the number of the recording source it stands for; `item` is
// the one selected at first.
FakeMixer::Element Selector(std::vector<std::string> items, int item = 0)
{
    return {{"Capture Source", false, 0, 0, false, std::move(items)}, 0, false, item};
}

// The fake cards together with what the control reports back: messages shown, cards offered for
// choice, and changes noticed. The callbacks passed to Create hold `this`, so the Bench must be
// alive and in place whenever the control calls them.
struct Bench
{
    explicit Bench(std::vector<FakeMixer::FakeCard> cards) : mixer(std::move(cards)) {}

    std::unique_ptr<MixerControl> Open(int choice = 0)
    {
        return MixerControl::Create(
            mixer, &messages,
            [this, choice](const std::vector<MixerBackend::Card>& cards) {
                // Set only when Create asks, so an `offered` still at 0 shows that the choice was
                // made without asking.
                offered = cards.size();
                return choice;
            },
            [this](int) { ++changes; });
    }

    FakeMixer mixer;
    test::RecordingPresenter messages;
    std::size_t offered = 0;
    int changes = 0;
};

TEST(MixerControl, OpensTheOnlyCardThatRecordsWithoutAskingAndAsksAmongSeveral)
{
    // A graphics card's sound output does not record.
    Bench one({Card("hw:0", {Switch("HDMI")}, false), FakeMixer::TypicalCard("hw:1")});
    auto mixer = one.Open();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(one.offered, 0u);
    EXPECT_EQ(mixer->CardId(), "hw:1");

    Bench two({FakeMixer::TypicalCard("hw:0"), FakeMixer::TypicalCard("hw:1")});
    // The choice is an index into the cards offered, so 1 means hw:1. The new control is made
    // before the assignment destroys the first one, whose Bench is still there.
    mixer = two.Open(1);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(two.offered, 2u);
    EXPECT_EQ(mixer->CardId(), "hw:1");
    EXPECT_TRUE(two.messages.shown.empty());
}

TEST(MixerControl, NoCardThatRecordsIsNoMixerWithOneMessage)
{
    Bench none({Card("hw:0", {Switch("HDMI")}, false)});
    EXPECT_EQ(none.Open(), nullptr);
    // ASSERT, because the next line reads the first message. The trailing spaces in the text
    // belong to the message and are compared too.
    ASSERT_EQ(none.messages.shown.size(), 1u);
    EXPECT_EQ(none.messages.shown[0].text, "ERROR: CANNOT FIND MIXER   ");

    // The machine's own mixers: on a machine without a sound card, the same.
    AlsaMixerBackend alsa;
    if (!alsa.Cards().empty())
        GTEST_SKIP() << "this machine has a sound card";
    test::RecordingPresenter messages;
    // Empty callbacks will do here: the skip above has ruled out any card, so there is nothing to
    // choose and no change to report.
    EXPECT_EQ(MixerControl::Create(alsa, &messages, {}, {}), nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "ERROR: CANNOT FIND MIXER   ");
}

TEST(MixerControl, TheRecordingDestinationsSourcesAndTheirKinds)
{
    Bench bench({FakeMixer::TypicalCard()});
    auto mixer = bench.Open();
    ASSERT_EQ(mixer->GetDestinationCount(), 2);
    EXPECT_EQ(mixer->GetDestinationType(0), MixerControl::kSpeakers);
    EXPECT_EQ(mixer->GetDestinationType(kRecording), MixerControl::kWaveIn);
    ASSERT_EQ(mixer->GetSourceCount(kRecording), 3);
    EXPECT_EQ(mixer->GetSourceType(kRecording, 0), MixerControl::kMicrophoneSource);
    EXPECT_EQ(mixer->GetSourceType(kRecording, 1), MixerControl::kLineSource);
    EXPECT_EQ(mixer->GetSourceType(kRecording, 2), MixerControl::kAnalogSource);
    EXPECT_EQ(mixer->GetSourceName(kRecording, 1), "Line");
    // Index 3 is the first past the three sources, and 5 is no destination: a type out of range
    // reads as -1 and a name as an empty string.
    EXPECT_EQ(mixer->GetSourceType(kRecording, 3), -1);
    EXPECT_EQ(mixer->GetSourceName(5, 0), "");
    EXPECT_EQ(mixer->GetRecordingSource(), 2);
}

TEST(MixerControl, BoostAsAVolumeOfStepsOrAsSwitchesTheLastOneCounting)
{
    // Four steps: on above the lowest, switched on at the highest, off at the lowest.
    Bench steps({Card("hw:0", {Selector({"Mic", "Line"}), Volume("Mic Boost", 0, 3, 2)})});
    auto mixer = steps.Open();
    // The answer is 1 for on, 2 for off and 0 for a source without boost. Step 2 of 0 to 3 is
    // above the lowest, so it counts as on though it is not the highest.
    EXPECT_EQ(mixer->GetSourceBoost(kRecording, 0), 1);
    mixer->SetSourceBoost(kRecording, 0, false);
    EXPECT_EQ(steps.mixer.Named("Mic Boost")->volume, 0);
    EXPECT_EQ(mixer->GetSourceBoost(kRecording, 0), 2);
    mixer->SetSourceBoost(kRecording, 0, true);
    EXPECT_EQ(steps.mixer.Named("Mic Boost")->volume, 3);
    EXPECT_EQ(mixer->GetSourceBoost(kRecording, 1), 0); // the line has none

    // Two switches: the second is read and written, and off really switches it off.
    Bench switches({Card("hw:0", {Selector({"Mic"}), Switch("Mic Boost", true),
                                  Switch("Mic Boost (+20dB)", true)})});
    mixer = switches.Open();
    EXPECT_EQ(mixer->GetSourceBoost(kRecording, 0), 1);
    mixer->SetSourceBoost(kRecording, 0, false);
    // Both switches start on, so writing the wrong one would show. The first stays on, and the
    // boost still reads 2, because only the last switch decides.
    EXPECT_FALSE(switches.mixer.Named("Mic Boost (+20dB)")->on);
    EXPECT_TRUE(switches.mixer.Named("Mic Boost")->on);
    EXPECT_EQ(mixer->GetSourceBoost(kRecording, 0), 2);
}

TEST(MixerControl, VolumesAsFractionsOfTheirRange)
{
    Bench bench({Card("hw:0", {Selector({"Mic", "Line"}), Volume("Capture", 0, 65535, 65535),
                               Volume("Line", 5, 5, 5)})});
    auto mixer = bench.Open();
    // The microphone has the shared capture volume; the line its own, of no range.
    EXPECT_DOUBLE_EQ(mixer->GetSourceVolume(kRecording, 0), 1.0);
    mixer->SetSourceVolume(kRecording, 0, 0.5);
    // Half of 65535 is 32767.5, and the fraction is dropped.
    EXPECT_EQ(bench.mixer.Named("Capture")->volume, 32767);
    mixer->SetSourceVolume(kRecording, 0, 7.0); // beyond the range: full
    EXPECT_EQ(bench.mixer.Named("Capture")->volume, 65535);
    // The range from 5 to 5 has no width to divide by, so the volume reads as full, and a write of
    // 0.3 leaves it at its only value.
    EXPECT_DOUBLE_EQ(mixer->GetSourceVolume(kRecording, 1), 1.0);
    mixer->SetSourceVolume(kRecording, 1, 0.3);
    EXPECT_EQ(bench.mixer.Named("Line")->volume, 5);
    // One step of the card's own scale.
    mixer->StepSourceVolume(kRecording, 0, -1);
    // The step is taken in the card's units, from 65535 to 65534, and not as a part of the 0 to 1
    // range.
    EXPECT_EQ(bench.mixer.Named("Capture")->volume, 65534);
}

TEST(MixerControl, TheRecordingSourceBySelectorOrBySwitches)
{
    Bench selector({FakeMixer::TypicalCard()});
    auto mixer = selector.Open();
    mixer->SetRecordingSource(1);
    EXPECT_EQ(selector.mixer.Named("Capture Source")->item, 1);
    EXPECT_EQ(mixer->GetRecordingSource(), 1);
    // A source beyond the selector's items changes nothing.
    const int writes = selector.mixer.writes["Capture Source"];
    mixer->SetRecordingSource(3);
    mixer->SetRecordingSource(-1);
    // Counting writes catches what the item alone would hide: writing the old item again would
    // leave it at 1 but raise the count.
    EXPECT_EQ(selector.mixer.writes["Capture Source"], writes);
    EXPECT_EQ(mixer->GetRecordingSource(), 1);
    // An item the card reports that names no source: none.
    selector.mixer.Change("Capture Source", [](FakeMixer::Element& e) { e.item = 7; });
    // Change alters only the fake card; the control takes up the new item when it handles changes.
    mixer->HandleChanges();
    EXPECT_EQ(mixer->GetRecordingSource(), -1);

    // Cards that record from inputs switched on one by one.
    Bench switches({Card("hw:0", {Volume("Capture", 0, 31), Switch("Mic", true), Switch("Line"),
                                  Switch("Mic Boost")})});
    mixer = switches.Open();
    // Only Mic and Line count as sources, numbered in the card's order. The boost switch and the
    // shared capture volume are not inputs to record from.
    ASSERT_EQ(mixer->GetSourceCount(kRecording), 2);
    EXPECT_EQ(mixer->GetRecordingSource(), 0);
    mixer->SetRecordingSource(1);
    // Choosing one input also switches the other off, so that a single source records.
    EXPECT_FALSE(switches.mixer.Named("Mic")->on);
    EXPECT_TRUE(switches.mixer.Named("Line")->on);
    EXPECT_EQ(mixer->GetRecordingSource(), 1);
}

TEST(MixerControl, ChangesByOthersAreReadAndAnUnknownOneIsIgnored)
{
    Bench bench({FakeMixer::TypicalCard()});
    auto mixer = bench.Open();
    bench.mixer.Change("Capture", [](FakeMixer::Element& e) { e.volume = 51; });
    mixer->HandleChanges();
    EXPECT_EQ(bench.changes, 1);
    // 51 on a scale of 0 to 255 is 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(mixer->GetSourceVolume(kRecording, 0), 0.2);
    EXPECT_DOUBLE_EQ(mixer->GetSourceVolume(kRecording, 2), 0.2); // the shared volume
    bench.mixer.Change("nothing of ours", [](FakeMixer::Element&) {});
    mixer->HandleChanges();
    // The count is never reset, so 1 here means that the unknown element added nothing.
    EXPECT_EQ(bench.changes, 1);
}

TEST(MixerControl, ACardThatGoesIsNoMixerUntilItComesBack)
{
    Bench bench({FakeMixer::TypicalCard()});
    auto mixer = bench.Open();
    bench.mixer.Unplug("hw:0");
    mixer->HandleChanges();
    EXPECT_FALSE(mixer->Present());
    // Without a card, counts and the recording source read -1 and a volume -1.0, which cannot be
    // mistaken for a volume of 0.
    EXPECT_EQ(mixer->GetDestinationCount(), -1);
    EXPECT_EQ(mixer->GetRecordingSource(), -1);
    EXPECT_DOUBLE_EQ(mixer->GetSourceVolume(kRecording, 0), -1.0);
    mixer->SetRecordingSource(0); // nothing to write to, nothing breaks
    // Reopen can be tried while the card is away: it returns false and may be called again later.
    EXPECT_FALSE(mixer->Reopen());

    bench.mixer.Plug("hw:0");
    EXPECT_TRUE(mixer->Reopen());
    EXPECT_EQ(mixer->GetSourceCount(kRecording), 3);
    // The selection is again the card's own, 2: the source 0 set while the card was away was not
    // kept for its return.
    EXPECT_EQ(mixer->GetRecordingSource(), 2);
    // Unlike a failed Create, losing the card and failing to reopen it show no message.
    EXPECT_TRUE(bench.messages.shown.empty());
}

} // namespace
} // namespace cantalo
