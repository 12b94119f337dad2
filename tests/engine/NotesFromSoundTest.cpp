// The whole per-block path on generated sound: analyzer, pitch estimation and note decision.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/NoteDecision.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/Signals.h"

using namespace cantalo;
using namespace cantalo::test;

namespace {

// Signed distance, positive when f is sharp of the reference. A record without a pitch has
// frequency 0, which gives minus infinity here, so a tolerance check on it fails rather than
// passing by accident.
double Cents(double f, double reference)
{
    return 1200.0 * std::log2(f / reference);
}

// Joins the two 7-bit halves into one 14-bit value whose centre is 64 * 128 + 0 = 8192. It makes
// sense for sounding records; the pair a silent record carries, 128 and 64, comes out as 8320.
int Bend(const NoteEvent& e)
{
    return e.bendMsb * 128 + e.bendLsb;
}

// GoogleTest builds a new fixture for every test, so no note, pending onset or record leaks from
// one test into the next.
struct NotesFromSound : ::testing::Test
{
    NotesFromSound() { h.ApplySettings(EngineHarness::PanelSettings()); }
    EngineHarness h;
};

} // namespace

TEST_F(NotesFromSound, PureTonesAcrossTheRange)
{
    ToneGenerator sine;
    for (int note : {38, 45, 52, 57, 64, 69, 76, 84, 91, 100, 106}) {
        const double f = NoteFrequency(note);
        // All the pitches run through one engine, so the silence ends the previous note and the
        // next is judged as a new sound, not as a step inside a sounding one.
        for (int b = 0; b < 6; ++b)
            h.Feed(Silence());
        for (int b = 0; b < 8; ++b)
            h.Feed(sine.Block(f, 0.5));
        const NoteEvent& e = h.sink.records.back();
        EXPECT_EQ(e.note, note) << f << " Hz";
        // Below bin 200 the estimate is refined by autocorrelation over whole-sample lags,
        // which quantises the period to half a sample either way; the unnormalised sum over
        // fewer products at longer lags leans a few cents sharp.
        const double lagStep = 1200.0 * std::log2(1.0 + 0.5 / (44100.0 / f));
        // At 440 Hz the period is about 100.2 samples, so half a sample is about 8.6 cents and
        // sets the tolerance. At 110 Hz it is only about 2.2 cents, and the floor of 6 applies.
        EXPECT_NEAR(Cents(e.frequency, f), 0.0, std::max(6.0, lagStep)) << f << " Hz";
        EXPECT_GT(e.volume, 100);
        // The attack belongs to the block where the note starts; by the eighth block the note is
        // merely being held.
        EXPECT_EQ(e.kind, 0);
    }
}

TEST_F(NotesFromSound, HarmonicToneWhoseStrongestPartialIsNotTheFundamental)
{
    struct Case
    {
        int note;
        std::vector<double> harmonics;
    };
    // The first amplitude is the fundamental's. Following the strongest partial instead would
    // report the first case 12 semitones high, as 62, and the second about 19 high, as 76.
    const Case cases[] = {
        {50, {0.4, 1.0, 0.5, 0.4, 0.3, 0.2}},      // 2nd partial strongest
        {57, {0.3, 0.5, 1.0, 0.4, 0.3, 0.2, 0.1}}, // 3rd partial strongest
        {45, {0.2, 0.6, 1.0, 0.6, 0.5, 0.4, 0.35, 0.3, 0.25, 0.2}},
    };
    for (const Case& c : cases) {
        ToneGenerator tone(c.harmonics);
        const double f = NoteFrequency(c.note);
        for (int b = 0; b < 6; ++b)
            h.Feed(Silence());
        for (int b = 0; b < 10; ++b)
            h.Feed(tone.Block(f, 0.5));
        const NoteEvent& e = h.sink.records.back();
        EXPECT_EQ(e.note, c.note);
        EXPECT_NEAR(Cents(e.frequency, f), 0.0, 10.0);
    }
}

TEST_F(NotesFromSound, SilenceIsReportedAsNoNote)
{
    for (int b = 0; b < 5; ++b) {
        const NoteEvent& e = h.Feed(Silence());
        EXPECT_EQ(e.kind, 0);
        EXPECT_EQ(e.note, 0);
        EXPECT_EQ(e.volume, 0);
        EXPECT_EQ(e.bendLsb, 128);
        EXPECT_EQ(e.bendMsb, 64);
        EXPECT_EQ(e.brightness, 64);
        EXPECT_EQ(e.frequency, 0.0);
        // Compared for equality because a tolerance check would subtract two infinities and get
        // NaN, which never passes.
        EXPECT_EQ(e.level, -std::numeric_limits<double>::infinity());
    }
}

TEST_F(NotesFromSound, GlideOfOneSemitoneStaysOnTheNoteAndBends)
{
    ToneGenerator tone({1.0, 0.6, 0.4, 0.3});
    const double f0 = NoteFrequency(60);
    const double f1 = NoteFrequency(61);
    for (int b = 0; b < 4; ++b)
        h.Feed(Silence());
    // Index of the first tone block's record, counting on one record per block; first + 7 below is
    // then the last block before the glide.
    const std::size_t first = h.sink.records.size();
    for (int b = 0; b < 8; ++b)
        h.Feed(tone.Block(f0, 0.5));
    // Each block starts at the frequency where the one before it ended, so the pitch rises in ten
    // equal steps in Hz without a jump that could be taken for a new note.
    for (int b = 0; b < 10; ++b)
        h.Feed(tone.Block(f0 + (f1 - f0) * b / 10, f0 + (f1 - f0) * (b + 1) / 10, 0.5));
    for (int b = 0; b < 8; ++b)
        h.Feed(tone.Block(f1, 0.5));

    const auto& r = h.sink.records;
    EXPECT_EQ(r[first].kind, 1);
    for (std::size_t i = first + 1; i < r.size(); ++i) {
        EXPECT_EQ(r[i].kind, 0) << i;
        EXPECT_EQ(r[i].note, 60) << i;
    }
    // Within the few cents that whole-sample autocorrelation lags leave (one cent is 6.8).
    EXPECT_NEAR(Bend(r[first + 7]), 8192, 40);
    // Half the 14-bit scale, 8192, spans 12 semitones, so one semitone is 8192 / 12 = 682.7,
    // rounded to 683. The tolerance of 40 is just under 6 cents.
    EXPECT_NEAR(Bend(r.back()), 8192 + 683, 40); // one semitone at range 12
}

TEST_F(NotesFromSound, StepOfSevenSemitonesInsideASoundingPhase)
{
    // A rich tone: its harmonics lock the peak above bin 200, so the step is heard from the
    // spectrum alone.
    for (int range : {12, 2}) {
        // A separate engine for each bend range, so the second pass starts without the first one's
        // sounding note.
        EngineHarness g;
        ConverterSettings s = EngineHarness::PanelSettings();
        s.bendRange = range;
        g.ApplySettings(s);
        ToneGenerator tone({0.6, 1.0, 0.8, 0.7, 0.6, 0.5, 0.45, 0.4, 0.35, 0.3});
        for (int b = 0; b < 8; ++b)
            g.Feed(tone.Block(NoteFrequency(64), 0.5));
        EXPECT_EQ(g.sink.records.back().note, 64);
        const std::size_t before = g.sink.records.size();
        for (int b = 0; b < 8; ++b)
            g.Feed(tone.Block(NoteFrequency(71), 0.5));

        const auto& r = g.sink.records;
        std::size_t change = before;
        // The new pitch may take some blocks to show, so records that still hold 64 are skipped.
        // Testing the kind as well stops the search at a restart on the old note, which the check
        // for 71 then rejects.
        while (change < r.size() && r[change].note == 64 && r[change].kind == 0)
            ++change;
        ASSERT_LT(change, r.size()) << "range " << range;
        EXPECT_EQ(r[change].note, 71) << "range " << range;
        // Seven semitones fit a bend range of 12, and the note changes with kind 2, without a
        // fresh attack. They exceed a range of 2, so there the note has to start again with kind
        // 1.
        EXPECT_EQ(r[change].kind, range == 12 ? 2 : 1);
        for (std::size_t i = change + 1; i < r.size(); ++i) {
            EXPECT_EQ(r[i].note, 71) << i;
            EXPECT_EQ(r[i].kind, 0) << i;
        }
    }
}

TEST_F(NotesFromSound, OnsetLevelGatesOnlyTheStartOfASound)
{
    ToneGenerator tone({1.0, 0.5, 0.3});
    const double f = NoteFrequency(67);
    const double quiet = AmplitudeForLevel(-115.0); // between the minimum and the onset level
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(h.Feed(tone.Block(f, quiet)).volume, 0) << b;

    for (int b = 0; b < 6; ++b)
        h.Feed(Silence());
    for (int b = 0; b < 6; ++b)
        h.Feed(tone.Block(f, 0.3));
    EXPECT_GT(h.sink.records.back().volume, 0);
    // Once sounding, the same quiet level keeps it sounding.
    for (int b = 0; b < 6; ++b) {
        const NoteEvent& e = h.Feed(tone.Block(f, quiet));
        EXPECT_GT(e.volume, 0) << b;
        EXPECT_EQ(e.note, 67);
    }
}

TEST_F(NotesFromSound, NoteRangeGatesOnlyTheStartOfASound)
{
    ToneGenerator tone({1.0, 0.6, 0.4, 0.3, 0.2});
    const double low = NoteFrequency(35.3); // above lowBin (note 35) but below 36 - 0.5
    for (int b = 0; b < 8; ++b) {
        const NoteEvent& e = h.Feed(tone.Block(low, 0.5));
        EXPECT_EQ(e.volume, 0) << b;
    }
    for (int b = 0; b < 6; ++b)
        h.Feed(Silence());
    for (int b = 0; b < 8; ++b)
        h.Feed(tone.Block(NoteFrequency(37), 0.5));
    EXPECT_EQ(h.sink.records.back().note, 37);
    // The pitch refused above is now accepted because a note is already sounding. It lies 1.7
    // semitones below 37 and is carried as a bend, so the note number stays 37 even though the
    // pitch has left the range.
    for (int b = 0; b < 8; ++b) {
        const NoteEvent& e = h.Feed(tone.Block(low, 0.5));
        EXPECT_GT(e.volume, 0) << b;
        EXPECT_EQ(e.note, 37) << b;
    }
}

TEST_F(NotesFromSound, ManualOnsetRestartsTheSoundingNoteOnce)
{
    ToneGenerator tone({1.0, 0.5, 0.3});
    const double f = NoteFrequency(62);
    // Gets the tone's own attack out of the way, so that the next kind 1 can come from the trigger
    // alone.
    for (int b = 0; b < 6; ++b)
        h.Feed(tone.Block(f, 0.4));
    h.engine->TriggerOnset();
    EXPECT_EQ(h.Feed(tone.Block(f, 0.4)).kind, 1);
    EXPECT_EQ(h.sink.records.back().note, 62);
    // The request is used up by the block that restarted the note; if it stayed set, every block
    // would attack again.
    EXPECT_EQ(h.Feed(tone.Block(f, 0.4)).kind, 0);

    // Pressed during silence, it waits for the next sounding frame.
    for (int b = 0; b < 4; ++b)
        h.Feed(Silence());
    h.engine->TriggerOnset();
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(h.Feed(Silence()).kind, 0);
    EXPECT_EQ(h.Feed(tone.Block(f, 0.4)).kind, 1);
    // A sound after silence starts with an attack anyway, and the waiting request merges into it
    // instead of causing a second one a block later.
    EXPECT_EQ(h.Feed(tone.Block(f, 0.4)).kind, 0);
}
