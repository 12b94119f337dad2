/*
 * Checks how the converter engine validates settings, starts and stops, turns sample blocks into
 * note records and captures noise prints. Each test puts the engine between a fake capture source,
 * which can be told to fail, and a recording sink that keeps the errors, records, prints and stops
 * reported to it. Calls answer with 0 or -1 while the reason arrives at the sink as an error code,
 * so tests look at both. Blocks are fed directly by the test, which makes the number of records
 * exact. Settings and records live in the engine, so tests that need defaults begin with a new
 * harness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "base/ConverterErrors.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/Signals.h"

using namespace cantalo;
using namespace cantalo::test;

// Runs each setter on a new engine and checks its result, the reported code and the values read
// back. After a refusal the getters must show the defaults, such as note range 36..108 or bend
// range 12.
TEST(ConverterEngine, SettersValidateAndKeepTheOldValuesOnFailure)
{
    struct Case
    {
        std::string name;
        std::function<int(ConverterEngine&)> call;
        int error; // 0: accepted
        // Null where the result and the error code are all there is to check.
        std::function<bool(const ConverterEngine&)> holds;
    };
    // Rows sit on both sides of each limit: a note range of 36..45 is refused and 36..46 accepted,
    // so the ends must be at least 10 apart. SetInstrument is partly applied on failure: method 2
    // with 0.003 is refused, yet the method becomes 2 and the parameter stays 0.00025. Method 1
    // accepts the call but ignores the 0.9 passed with it.
    const Case cases[] = {
        {"note range 36..45", [](auto& e) { return e.SetNoteRange(36, 45); }, -20,
         [](auto& e) { return e.LowNote() == 36 && e.HighNote() == 108; }},
        {"note range 36..46", [](auto& e) { return e.SetNoteRange(36, 46); }, 0,
         [](auto& e) { return e.LowNote() == 36 && e.HighNote() == 46; }},
        {"note range 21..108", [](auto& e) { return e.SetNoteRange(21, 108); }, 0,
         [](auto& e) {
             // The bins reach one semitone beyond the notes on both sides: the low exponent is -1
             // for note 21, and the high one is 88 although 108 - 21 is 87.
             return e.LowBin() == std::pow(2.0, -1.0 / 12) * 5.108390022675737 &&
                    std::abs(e.HighBin() - std::pow(2.0, 88.0 / 12) * 5.108390022675737) < 1e-12;
         }},
        {"note range 20..60", [](auto& e) { return e.SetNoteRange(20, 60); }, -20, nullptr},
        {"note range -5..60", [](auto& e) { return e.SetNoteRange(-5, 60); }, -20, nullptr},
        {"note range 60..109", [](auto& e) { return e.SetNoteRange(60, 109); }, -20, nullptr},
        {"levels -10,-20,-5", [](auto& e) { return e.SetLevels(-10, -20, -5); }, -18,
         [](auto& e) { return e.MinLevel() == 0.0 && e.MaxLevel() == 0.0; }},
        {"levels -30,-30,0", [](auto& e) { return e.SetLevels(-30, -30, 0); }, 0,
         [](auto& e) { return e.MinLevel() == -30 && e.OnsetLevel() == -30 && e.MaxLevel() == 0; }},
        {"levels above full scale", [](auto& e) { return e.SetLevels(-30, -20, 1); }, -18, nullptr},
        {"instrument 2, 0.003", [](auto& e) { return e.SetInstrument(2, 0.003); }, -19,
         [](auto& e) { return e.Method() == 2 && e.MethodParam() == 0.00025; }},
        {"instrument 2, 0.0025", [](auto& e) { return e.SetInstrument(2, 0.0025); }, 0,
         [](auto& e) { return e.Method() == 2 && e.MethodParam() == 0.0025; }},
        {"instrument 1 keeps the parameter", [](auto& e) { return e.SetInstrument(1, 0.9); }, 0,
         [](auto& e) { return e.Method() == 1 && e.MethodParam() == 0.00025; }},
        {"instrument 3", [](auto& e) { return e.SetInstrument(3, 0.0); }, -19,
         [](auto& e) { return e.Method() == 0; }},
        {"instrument -1", [](auto& e) { return e.SetInstrument(-1, 0.0); }, -19, nullptr},
        {"bend range 0", [](auto& e) { return e.SetPitchBendRange(0); }, -21,
         [](auto& e) { return e.BendRange() == 12; }},
        {"bend range 37", [](auto& e) { return e.SetPitchBendRange(37); }, -21, nullptr},
        {"bend range 1", [](auto& e) { return e.SetPitchBendRange(1); }, 0,
         [](auto& e) { return e.BendRange() == 1; }},
        {"bend range 36", [](auto& e) { return e.SetPitchBendRange(36); }, 0,
         [](auto& e) { return e.BendRange() == 36; }},
        {"calibration -600", [](auto& e) { return e.SetCalibration(-600); }, 0,
         [](auto& e) { return e.Calibration() == -600; }},
        {"calibration 600", [](auto& e) { return e.SetCalibration(600); }, 0, nullptr},
        {"calibration 601", [](auto& e) { return e.SetCalibration(601); }, -22,
         [](auto& e) { return e.Calibration() == 0; }},
        {"onset control 26", [](auto& e) { return e.SetOnsetControl(26); }, 0,
         [](auto& e) { return e.OnsetControl() == 26; }},
        {"onset control 27", [](auto& e) { return e.SetOnsetControl(27); }, -23,
         [](auto& e) { return e.OnsetControl() == 13; }},
        {"onset control -1", [](auto& e) { return e.SetOnsetControl(-1); }, -23, nullptr},
        {"scale 1, 20, 0", [](auto& e) { return e.SetScale(1, 20, 0); }, -24,
         [](auto& e) { return e.ScaleEnabled() == 0 && e.ScaleKey() == 24; }},
        {"scale 1, 32, 3", [](auto& e) { return e.SetScale(1, 32, 3); }, 0,
         [](auto& e) { return e.ScaleEnabled() == 1 && e.ScaleKey() == 32 && e.ScaleKind() == 3; }},
        {"scale 2, 24, 0", [](auto& e) { return e.SetScale(2, 24, 0); }, -24, nullptr},
    };
    for (const Case& c : cases) {
        // A new engine for each row keeps an accepted value or a reported error from reaching the
        // next row.
        EngineHarness h;
        ASSERT_NE(h.engine, nullptr);
        EXPECT_EQ(c.call(*h.engine), c.error == 0 ? 0 : -1) << c.name;
        if (c.error == 0) {
            EXPECT_TRUE(h.sink.errors.empty()) << c.name;
        } else {
            // Comparing the whole list also proves that the error was reported exactly once.
            EXPECT_EQ(h.sink.errors, std::vector<int>{c.error}) << c.name;
        }
        // Calling an empty std::function would throw std::bad_function_call.
        if (c.holds) {
            EXPECT_TRUE(c.holds(*h.engine)) << c.name;
        }
    }
}

TEST(ConverterEngine, SetInstrumentClearsTheAttackStateEvenWhenItFails)
{
    EngineHarness h;
    // Attack() gives read-only access; the cast lets the test plant a running attack directly
    // instead of having to play one.
    auto& attack = const_cast<AttackState&>(h.engine->Attack());
    attack.attackActive = 1;
    attack.framesSinceAttack = 7;
    // Method 5 is refused, but the attack state is reset all the same, so callers can't count on a
    // failed call leaving the engine untouched.
    EXPECT_EQ(h.engine->SetInstrument(5, 0.0), -1);
    EXPECT_EQ(attack.attackActive, 0);
    EXPECT_EQ(attack.framesSinceAttack, 0);
}

TEST(ConverterEngine, ConstructionFailuresAreReportedAndLeaveNoEngine)
{
    struct Case
    {
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*breakIt)(FakeCaptureSource&);
        int code;
    };
    const Case cases[] = {
        {[](FakeCaptureSource& s) { s.failFindInput = true; }, errors::kNoInputDevice},
        {[](FakeCaptureSource& s) { s.failCreateCapture = true; }, errors::kSoundServiceInit},
        {[](FakeCaptureSource& s) { s.failCreateBuffer = true; }, errors::kCaptureSetup},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        auto source = std::make_unique<FakeCaptureSource>();
        // The fault has to be set before the source is moved into the factory, since the test
        // gives up its pointer there.
        c.breakIt(*source);
        // The sink is passed by plain pointer and stays with the test, so the error can still be
        // read when no engine comes back.
        EXPECT_EQ(CreateConverterEngine(&sink, std::move(source)), nullptr);
        EXPECT_EQ(sink.errors, std::vector<int>{c.code});
    }
}

TEST(ConverterEngine, FailedStartReportsAndStaysIdleWithTheNewSettings)
{
    EngineHarness h;
    h.source->failStart = true;
    ConverterSettings s = EngineHarness::PanelSettings();
    s.onsetControl = 20;
    // Settings are applied before the capture is started, which is why the onset control is 20
    // afterwards although the start failed.
    EXPECT_EQ(h.engine->StartConverting(s), -1);
    EXPECT_EQ(h.sink.errors, std::vector<int>{errors::kCaptureStart});
    EXPECT_EQ(h.engine->IsConverting(), 0);
    EXPECT_EQ(h.engine->OnsetControl(), 20);
}

TEST(ConverterEngine, StartWhileConvertingReappliesSettingsWithoutClearingOrRestarting)
{
    EngineHarness h;
    ConverterSettings s = EngineHarness::PanelSettings();
    ASSERT_EQ(h.engine->StartConverting(s), 0);
    EXPECT_EQ(h.engine->IsConverting(), 1);
    // Counts the starts of the capture source; it must still be 1 after the second StartConverting
    // below.
    EXPECT_EQ(h.source->GetCalls()->start, 1);

    ToneGenerator tone({1.0, 0.5});
    h.Feed(tone.Block(440.0, 0.5));
    // The first record after a start is record 1 of the ring.
    EXPECT_EQ(h.engine->EventIndex(), 1);
    // The sink is given the address of the ring's own record, not of a copy.
    EXPECT_EQ(h.sink.recordAddresses.back(), &h.engine->Record(1));
    EXPECT_EQ(h.engine->Record(1).frameCount, 1);

    s.onsetControl = 3;
    s.bendRange = 40; // invalid: reported, the old value stays
    // One bad setting doesn't fail the call: the bend range of 40 is reported and skipped, while
    // the onset control of 3 beside it takes effect.
    EXPECT_EQ(h.engine->StartConverting(s), 0);
    EXPECT_EQ(h.engine->OnsetControl(), 3);
    EXPECT_EQ(h.engine->BendRange(), 12);
    EXPECT_EQ(h.sink.errors, std::vector<int>{errors::kInvalidBendRange});
    EXPECT_EQ(h.source->GetCalls()->start, 1);
    // An unchanged index and frame count show that the second call left the records alone.
    EXPECT_EQ(h.engine->EventIndex(), 1);
    EXPECT_EQ(h.engine->Record(1).frameCount, 1);

    EXPECT_EQ(h.engine->StopConverting(), 0);
    EXPECT_EQ(h.engine->IsConverting(), 0);
    EXPECT_GE(h.sink.stops, 1);

    // A new start clears the records: brightness 64, everything else 0.
    ASSERT_EQ(h.engine->StartConverting(s), 0);
    // The whole ring is checked, not just record 1 that was used. The settings still carry the
    // refused bend range of 40, which doesn't keep this start from succeeding.
    for (int i = 0; i < ConverterEngine::kRecords; ++i) {
        const NoteEvent& r = h.engine->Record(i);
        EXPECT_EQ(r.brightness, 64);
        EXPECT_EQ(r.frameCount, 0);
        EXPECT_EQ(r.spectrum, nullptr);
    }
    h.engine->StopConverting();
}

TEST(ConverterEngine, NoisePrintThatIsNotFiniteIsRefusedAndTheToneStillSounds)
{
    EngineHarness h;
    std::vector<double> print(1024, 0.0);
    print[200] = std::nan("");
    // The noise print is the second argument and the filter the third; passing null for one lets
    // each be tested by itself.
    EXPECT_EQ(h.engine->SetFilter(1, print.data(), nullptr), -1);
    print[200] = 0.0;
    // The NaN is taken out first, so only the infinity can cause the refusal. It sits in the last
    // of the 1024 values, which shows that the check runs to the end.
    print[1023] = -HUGE_VAL;
    EXPECT_EQ(h.engine->SetFilter(1, nullptr, print.data()), -1);
    EXPECT_EQ(h.sink.errors, (std::vector<int>{errors::kInvalidFilter, errors::kInvalidFilter}));

    // Neither the print nor the filter was taken: a clear tone is still heard.
    h.ApplySettings(EngineHarness::PanelSettings());
    ToneGenerator tone({1.0, 0.5, 0.3});
    for (int b = 0; b < 6; ++b)
        h.Feed(tone.Block(440.0, 0.5));
    // Looks at the last of the six blocks, where the 440 Hz tone must have settled on note 69, A4.
    EXPECT_EQ(h.sink.records.back().note, 69);
}

TEST(ConverterEngine, OnlyWholeBlocksAreAnalysed)
{
    // Conversion is never started here: blocks handed to the engine are analysed even while it is
    // idle.
    EngineHarness h;
    // 6144 samples are exactly three blocks of 2048, hence three records.
    std::vector<short> samples(6144, 100);
    h.Feed(samples);
    EXPECT_EQ(h.sink.records.size(), 3u);
    EXPECT_EQ(h.engine->Analyzer()->GetFrameCount(), 3);

    // 2047 samples are one short of a block and give no record. Were they kept, the 4095 that
    // follow would make 6142, enough for two blocks and five records in all; the expected four
    // show that nothing is carried over between calls.
    std::vector<short> short_(2047, 100);
    h.engine->ProcessBlocks(short_.data(), 2047);
    std::vector<short> extra(4095, 100);
    h.engine->ProcessBlocks(extra.data(), 4095); // one block, the rest dropped
    EXPECT_EQ(h.sink.records.size(), 4u);
}

TEST(ConverterEngine, StopWhileIdleDoesNothing)
{
    EngineHarness h;
    EXPECT_EQ(h.engine->StopConverting(), 0);
    // A stop is announced to the sink only when conversion was running, so calling StopConverting
    // twice is harmless.
    EXPECT_EQ(h.sink.stops, 0);
    EXPECT_TRUE(h.sink.errors.empty());
    EXPECT_TRUE(h.sink.prints.empty());
}

TEST(ConverterEngine, NoisePrintIsReportedWhenCompleteOrAtAStop)
{
    EngineHarness h;
    ASSERT_EQ(h.engine->StartConverting(EngineHarness::PanelSettings()), 0);
    ToneGenerator hum({1.0});
    h.engine->CaptureNoisePrint();
    // Nine blocks are one too few: the print must be neither reported nor readable before the
    // tenth.
    for (int b = 0; b < 9; ++b)
        h.Feed(hum.Block(60.0, 0.01));
    EXPECT_TRUE(h.sink.prints.empty());
    EXPECT_EQ(h.engine->GetNoisePrint(), nullptr);
    h.Feed(hum.Block(60.0, 0.01));
    ASSERT_EQ(h.sink.prints.size(), 1u);
    EXPECT_NE(h.sink.prints[0].print11025, nullptr);
    EXPECT_NE(h.sink.prints[0].print44100, nullptr);
    // The owner reads the same print that was reported.
    const double* shown = h.engine->GetNoisePrint();
    ASSERT_NE(shown, nullptr);
    // Compares the 2048 values themselves, so it holds whether or not both pointers lead to the
    // same memory.
    EXPECT_TRUE(std::equal(shown, shown + 2048, h.sink.prints[0].print11025));

    // A stop while a capture runs reports null for each unit still collecting.
    h.engine->CaptureNoisePrint();
    // A single block leaves the second capture unfinished when the stop comes. The stop still
    // makes a report, with null in both places, so whoever waits for the print gets an answer.
    h.Feed(hum.Block(60.0, 0.01));
    h.engine->StopConverting();
    ASSERT_EQ(h.sink.prints.size(), 2u);
    EXPECT_EQ(h.sink.prints[1].print11025, nullptr);
    EXPECT_EQ(h.sink.prints[1].print44100, nullptr);
    // Nothing more when the capture later completes.
    for (int b = 0; b < 12; ++b)
        h.Feed(hum.Block(60.0, 0.01));
    // With the block before the stop, 13 have been fed, more than the ten a capture takes. The
    // count stays at 2 because the stop already answered this request.
    EXPECT_EQ(h.sink.prints.size(), 2u);
}
