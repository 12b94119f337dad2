// The score's notes found in constructed block records: glides, vibrato, re-attacks, blips and
// rests, and where in time the notes land.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "midi/ScoreNotes.h"

using namespace cantalo;
using score::BlockRecord;
using score::kBlockSeconds;

namespace {

constexpr double kLoud = -60.0;
constexpr std::uint8_t kVolume = 100;

double Hz(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A block's record as the engine and KeepRecord make it: the energy of a steady sound at a
// level L is L / 10 in every hop (L = 20 ln of the amplitude, the energy ln of its square).
BlockRecord Block(double frequency, double level, std::uint8_t note, std::uint8_t volume)
{
    BlockRecord r{frequency, level, 0, note, volume, {}};
    r.energy.fill(static_cast<float>(note == 0 ? std::log(1e-12) : level / 10.0));
    return r;
}

// Records built block by block: what the engine reports for a sound of the given pitch and
// level. The reported note only has to be non-zero while sounding; the score takes its pitch
// from the frequency.
class Records
{
public:
    Records& Sound(double note, int blocks, double level = kLoud)
    {
        for (int i = 0; i < blocks; ++i)
            records_.push_back(
                Block(Hz(note), level, static_cast<std::uint8_t>(std::lround(note)), kVolume));
        return *this;
    }
    // A stretch whose pitch follows f(block) at one level.
    template <typename F> Records& Follow(int blocks, F pitch)
    {
        for (int i = 0; i < blocks; ++i)
            Sound(pitch(i), 1);
        return *this;
    }
    Records& Rest(int blocks)
    {
        for (int i = 0; i < blocks; ++i)
            records_.push_back(Block(0.0, -200.0, 0, 0));
        return *this;
    }
    // A held note whose energy drops by `depth` (ln units) in one hop of every four, as a
    // whistle's flutter does.
    Records& Flutter(double note, int blocks, double depth)
    {
        Sound(note, blocks);
        for (auto r = records_.end() - blocks; r != records_.end(); ++r)
            for (int hop = 0; hop < score::kHopsPerBlock; hop += 4)
                r->energy[hop] -= static_cast<float>(depth);
        return *this;
    }
    // A sounding block whose pitch the analysis could not find.
    Records& Unpitched(int blocks)
    {
        const std::uint8_t note = records_.empty() ? 60 : records_.back().note;
        for (int i = 0; i < blocks; ++i)
            records_.push_back(Block(0.0, kLoud, note, kVolume));
        return *this;
    }
    std::vector<BlockRecord> Done() const { return records_; }

private:
    std::vector<BlockRecord> records_;
};

std::vector<int> NoteNumbers(const std::vector<score::ScoreNote>& notes)
{
    std::vector<int> numbers;
    for (const auto& n : notes)
        numbers.push_back(n.note);
    return numbers;
}

} // namespace

TEST(ScoreNotes, PitchLevelAndSilenceMakeTheNotesAReaderWrites)
{
    struct Case
    {
        std::string what;
        std::vector<BlockRecord> records;
        std::vector<int> notes;
    };
    const Case cases[] = {
        {"a held note", Records().Rest(3).Sound(60, 20).Rest(3).Done(), {60}},
        {"legato steps",
         Records().Sound(60, 8).Sound(62, 8).Sound(64, 8).Sound(62, 8).Done(),
         {60, 62, 64, 62}},
        {"a glide passes through semitones without writing them",
         Records().Sound(60, 10).Follow(4, [](int i) { return 60.8 + i; }).Sound(65, 10).Done(),
         {60, 65}},
        {"vibrato around one note stays one note",
         Records()
             .Follow(60,
                     [](int i) { return 67.0 + 0.6 * std::sin(2 * std::numbers::pi * i / 4.3); })
             .Done(),
         {67}},
        {"a note sung a little flat is still its semitone", Records().Sound(61.4, 12).Done(), {61}},
        {"a falling line played 35 cents flat keeps every note",
         Records().Sound(60.65, 9).Sound(59.65, 8).Sound(57.65, 8).Sound(56.65, 8).Done(),
         {61, 60, 58, 57}},
        {"a repeated note with a dip in level is written twice",
         Records()
             .Sound(64, 10)
             .Sound(64, 1, kLoud - 20)
             .Sound(64, 1, kLoud - 30)
             .Sound(64, 10)
             .Done(),
         {64, 64}},
        {"a held note's flutter, notches one hop wide, does not split it",
         Records().Sound(69, 6).Flutter(69, 20, 3.0).Sound(69, 6).Done(),
         {69}},
        {"a level that only sags is one note",
         Records().Sound(64, 10).Sound(64, 3, kLoud - 3).Sound(64, 10).Done(),
         {64}},
        {"a one-block blip of another pitch is no note",
         Records().Sound(60, 10).Sound(72, 1).Sound(60, 10).Done(),
         {60}},
        {"a two-block note held steady on its pitch is written",
         Records().Sound(60, 10).Sound(64, 2).Sound(67, 10).Done(),
         {60, 64, 67}},
        {"a two-block scoop that does not hold its pitch is no note",
         Records()
             .Sound(60, 10)
             .Follow(2, [](int i) { return 61.7 + 0.5 * i; })
             .Sound(64, 10)
             .Done(),
         {60, 64}},
        {"a one-block sound alone is no note", Records().Rest(5).Sound(70, 1).Rest(5).Done(), {}},
        {"a rest separates notes of one pitch",
         Records().Sound(62, 6).Rest(4).Sound(62, 6).Done(),
         {62, 62}},
        {"blocks without a pitch stay with the note around them",
         Records().Sound(65, 6).Unpitched(2).Sound(65, 6).Done(),
         {65}},
        {"a sound with no pitch at all is no note", Records().Unpitched(10).Done(), {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        const auto notes = score::FindScoreNotes(c.records);
        EXPECT_EQ(NoteNumbers(notes), c.notes) << c.what;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_LT(notes[i].start, notes[i].end) << c.what;
            if (i > 0) {
                EXPECT_LE(notes[i - 1].end, notes[i].start) << c.what;
            }
            EXPECT_GE(notes[i].velocity, 1);
            EXPECT_LE(notes[i].velocity, 127);
        }
    }
}

TEST(ScoreNotes, NotesStartWhenPlayedAndEndWhereTheSoundEnds)
{
    // Sounds from block 10 to 22 and from 30 to 42: each note starts where its sound's energy
    // rises, keeps the distance to the next, and ends about where its sound ends; the rest
    // between them stays a rest.
    const auto notes =
        score::FindScoreNotes(Records().Rest(10).Sound(60, 12).Rest(8).Sound(67, 12).Done());
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NEAR(notes[0].start, 10 * kBlockSeconds, 0.05);
    EXPECT_NEAR(notes[1].start - notes[0].start, 20 * kBlockSeconds, 1e-9);
    EXPECT_NEAR(notes[0].end, 22 * kBlockSeconds, 1.5 * kBlockSeconds);
    EXPECT_GT(notes[1].start - notes[0].end, 7 * kBlockSeconds);

    // Where the sound gives no attack (a legato step), the new pitch is placed earlier than the
    // records show it, by the analysis' delay.
    const auto legato = score::FindScoreNotes(Records().Sound(60, 20).Sound(62, 20).Done());
    ASSERT_EQ(legato.size(), 2u);
    EXPECT_LT(legato[1].start, 20 * kBlockSeconds);
    EXPECT_GT(legato[1].start, 17 * kBlockSeconds);

    // Where the energy dips between the two notes without an attack, the new note starts at the
    // dip, placed to a hop rather than a block, and the note before ends there.
    std::vector<BlockRecord> dipped = Records().Sound(60, 20).Sound(62, 20).Done();
    const double valley = 19.25 * kBlockSeconds; // block 19, hop 2: the quietest
    dipped[19].energy[1] -= 0.5F;
    dipped[19].energy[2] -= 1.0F;
    dipped[19].energy[3] -= 0.5F;
    const auto atDip = score::FindScoreNotes(dipped);
    ASSERT_EQ(atDip.size(), 2u);
    EXPECT_LT(atDip[1].start, valley);
    EXPECT_GT(atDip[1].start, valley - 0.05);
    EXPECT_NE(atDip[1].start, legato[1].start);
    EXPECT_EQ(atDip[0].end, atDip[1].start);

    // The velocity follows the loudness of the attack.
    std::vector<BlockRecord> soft = Records().Sound(60, 10).Done();
    for (auto& r : soft)
        r.volume = 30;
    EXPECT_EQ(score::FindScoreNotes(soft).at(0).velocity, 30);

    // Notes never start before the sound does, even with the attack in its first hops.
    EXPECT_GE(score::FindScoreNotes(Records().Sound(60, 10).Done()).at(0).start, 0.0);
    std::vector<BlockRecord> atFirstSample = Records().Sound(60, 10).Done();
    atFirstSample[0].energy[0] = atFirstSample[0].energy[1] = -25.0F;
    const auto first = score::FindScoreNotes(atFirstSample);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_GE(first[0].start, 0.0);
    EXPECT_LT(first[0].start, 0.02);
}
