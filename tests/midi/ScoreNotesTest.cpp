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
    // The last `blocks` records' spectra show the octave below their pitch as the note: its own
    // partials (at a half and one and a half times the pitch) as high as the pitch's, as an
    // ensemble's sound whose fundamental hides.
    Records& OctaveBelowShown(int blocks)
    {
        for (auto r = records_.end() - blocks; r != records_.end(); ++r)
            r->halfPartials = {4.0F, 5.0F, 4.0F, 4.0F};
        return *this;
    }
    // The last `blocks` records hold the band of `note` (its first partial) at `height`.
    Records& Band(int blocks, int note, double height)
    {
        for (auto r = records_.end() - blocks; r != records_.end(); ++r)
            r->bands[note - score::kLowestBand] = static_cast<float>(height);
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
        {"an ensemble heard an octave high whose spectrum shows the octave below",
         Records().Rest(4).Sound(72, 6).OctaveBelowShown(6).Sound(62, 8).Sound(67, 8).Done(),
         {60, 62, 67}},
        {"partials an octave below that sound in the silences too are the room's (hum)",
         Records()
             .Rest(6)
             .Band(6, 60, 4.0)
             .Band(6, 67, 4.0)
             .Sound(72, 12)
             .OctaveBelowShown(12)
             .Rest(6)
             .Band(6, 60, 4.0)
             .Band(6, 67, 4.0)
             .Done(),
         {72}},
        {"the way from one ensemble note into the next is no note of its own",
         Records()
             .Sound(60, 10)
             .Band(10, 60, 5.0)
             .Sound(60.7, 4)
             .Band(4, 62, 4.0)
             .Sound(62, 10)
             .Band(10, 62, 5.0)
             .Done(),
         {60, 62}},
        {"a short note between two others that sounds as itself stays",
         Records()
             .Sound(60, 10)
             .Band(10, 60, 5.0)
             .Sound(60.7, 4)
             .Band(4, 61, 5.0)
             .Sound(62, 10)
             .Band(10, 62, 5.0)
             .Done(),
         {60, 61, 62}},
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

    // Where a new pitch's partials grew for blocks before the records moved to it (a slow
    // attack, a reverberant room), the note starts where they began to grow.
    Records grown;
    grown.Sound(60, 20).Band(20, 60, 5.0);
    for (int i = 1; i <= 4; ++i)
        grown.Sound(60, 1).Band(1, 60, 5.0).Band(1, 62, i);
    grown.Sound(62, 16).Band(16, 62, 5.0);
    const auto grew = score::FindScoreNotes(grown.Done());
    ASSERT_EQ(grew.size(), 2u);
    EXPECT_GT(grew[1].start, 19 * kBlockSeconds);
    EXPECT_LT(grew[1].start, 21 * kBlockSeconds);

    // An attack after a decaying tail (the note before ringing on in the room) starts at its
    // foot, where it leaves the tail, not at the tail's lowest nor where the pitch moved.
    std::vector<BlockRecord> tail = Records().Sound(60, 17).Sound(64, 10).Done();
    for (int h = 0; h < 6 * score::kHopsPerBlock + 4; ++h)
        tail[10 + h / score::kHopsPerBlock].energy[h % score::kHopsPerBlock] =
            static_cast<float>(-3.0 - 0.15 * h);
    const float attack[] = {-7.0F, -5.0F, -4.0F, -3.5F};
    for (int h = 4; h < score::kHopsPerBlock; ++h)
        tail[16].energy[h] = attack[h - 4];
    const auto afterTail = score::FindScoreNotes(tail);
    ASSERT_EQ(afterTail.size(), 2u);
    EXPECT_NEAR(afterTail[1].start, 16.4 * kBlockSeconds, 0.2 * kBlockSeconds);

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

TEST(ScoreNotes, RecordKeepsThePartialsAroundThePitchAndTheSemitoneBands)
{
    // A log spectrum (11025 Hz, 2048 points) flat at -5 with peaks 4 high at the partials of
    // 220 Hz (A3), reported as its octave, 440 Hz: the record shows the octave below's own
    // partials as high as the pitch's, and the band of each partial.
    constexpr int kPoints = 2048;
    constexpr double kBinHz = 11025.0 / kPoints;
    std::vector<double> spectrum(kPoints, -5.0);
    for (int k = 1; k <= 8; ++k)
        spectrum[static_cast<std::size_t>(std::lround(k * 220.0 / kBinHz))] = -1.0;
    NoteEvent event;
    event.frequency = 440.0;
    event.note = 69;
    event.spectrum = spectrum.data();
    event.spectrumCount = kPoints;
    const BlockRecord r = score::KeepRecord(event);
    for (const float height : r.halfPartials)
        EXPECT_NEAR(height, 4.0, 1e-6);
    EXPECT_NEAR(r.bands[57 - score::kLowestBand], 4.0, 1e-6); // A3
    EXPECT_NEAR(r.bands[76 - score::kLowestBand], 4.0, 1e-6); // E5, the third partial
    EXPECT_NEAR(r.bands[58 - score::kLowestBand], 0.0, 1e-6);

    // Without a spectrum or a pitch, nothing is kept of it.
    event.spectrum = nullptr;
    const BlockRecord bare = score::KeepRecord(event);
    EXPECT_EQ(bare.halfPartials, (std::array<float, score::kHalfPartials>{}));
    EXPECT_EQ(bare.bands, (std::array<float, score::kBands>{}));
}
