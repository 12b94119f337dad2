// The score file: notes to ticks at a tempo, snapped to a grid, and the bytes of the Standard
// MIDI File; the tempo and grid a user may give.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "midi/ScoreFile.h"

using namespace cantalo;
using score::ScoreNote;
using score::TickNote;

namespace {

// Reads four bytes, highest first, and needs at + 3 to lie inside the vector, since the index is
// not checked. Each byte is widened before its shift so that a high top byte cannot run into the
// sign of an int.
std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Gathers seven bits a byte until one has its top bit clear, and leaves at just past the number.
// 0x85 0x50 gives 5 * 128 + 80 = 720. at() throws if the bytes end in the middle of a number.
std::uint32_t ReadVariableLength(const std::vector<std::uint8_t>& bytes, std::size_t& at)
{
    std::uint32_t value = 0;
    while (true) {
        const std::uint8_t b = bytes.at(at++);
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0)
            return value;
    }
}

// The channel messages of a track body, with absolute times: {tick, status, data1, data2}.
struct Event
{
    std::uint32_t tick;
    std::uint8_t status, data1, data2;
    bool operator==(const Event&) const = default;
};

// Adds up the delays to get absolute ticks and skips meta events, though their delays still count.
// Each event must carry its own status byte, because running status is not decoded.
std::vector<Event> ChannelEvents(const std::vector<std::uint8_t>& body)
{
    std::vector<Event> events;
    std::size_t at = 0;
    std::uint32_t now = 0;
    while (at < body.size()) {
        now += ReadVariableLength(body, at);
        const std::uint8_t status = body.at(at++);
        if (status == 0xFF) {
            at++; // meta type
            // The right side runs first and moves at past the length bytes, so the sum lands just
            // after the meta event's content.
            at += ReadVariableLength(body, at);
        } else if ((status & 0xF0) == 0xC0) {
            // A program change has one data byte, so at moves by one. Reading two would take the
            // next event's delay as data and put all that follows out of step.
            events.push_back({now, status, body.at(at), 0});
            at += 1;
        } else {
            events.push_back({now, status, body.at(at), body.at(at + 1)});
            at += 2;
        }
    }
    return events;
}

// Sets just what the cases vary and leaves the other fields at their defaults. A grid of 0 leaves
// the times unsnapped.
score::ScoreFileSettings Settings(double tempo, int gridTicks = 0, int octave = 0)
{
    score::ScoreFileSettings s;
    s.tempo = tempo;
    s.gridTicks = gridTicks;
    s.octave = octave;
    return s;
}

} // namespace

TEST(ScoreFile, NotesBecomeTicksAtTheTempoAndSnapToTheGrid)
{
    const double beat = 0.5; // seconds a quarter note at 120
    struct Case
    {
        std::string what;
        std::vector<ScoreNote> notes;
        score::ScoreFileSettings settings;
        std::vector<TickNote> ticks;
    };
    // A quarter note is 480 ticks, so a sixteenth is 480 / 4 = 120.
    const int sixteenth = 120;
    // At 120 a minute a second is 960 ticks. The start at 0.26 s is 249.6 ticks and snaps to 240;
    // the end at 0.60 s is 576 and snaps to 600. Starts at 0.49 and 0.53 s both snap to 480, and
    // the note played for 0.37 s wins over the one of 0.04 s. One octave up, 60 becomes 72 while
    // 120 becomes 132 and is dropped.
    const Case cases[] = {
        {"times as played at 120",
         {{0.0, beat, 60, 90}, {beat, 2.5 * beat, 62, 80}},
         {},
         {{0, 480, 60, 90}, {480, 1200, 62, 80}}},
        {"a slower tempo gives fewer ticks a second",
         {{1.0, 2.0, 60, 90}},
         Settings(60.0),
         {{480, 960, 60, 90}}},
        {"starts and ends snap to sixteenths",
         {{0.26, 0.49, 64, 70}, {0.52, 0.60, 65, 70}},
         Settings(120.0, sixteenth),
         {{240, 480, 64, 70}, {480, 600, 65, 70}}},
        {"a note shorter than the grid keeps one step",
         {{0.50, 0.52, 64, 70}},
         Settings(120.0, sixteenth),
         {{480, 600, 64, 70}}},
        {"of two notes snapped to one start the longer played stays",
         {{0.49, 0.53, 67, 70}, {0.53, 0.9, 69, 70}},
         Settings(120.0, sixteenth),
         {{480, 840, 69, 70}}},
        {"an end snapped past the next start gives way",
         {{0.0, 0.55, 60, 70}, {0.56, 0.9, 62, 70}},
         Settings(120.0, 480),
         {{0, 480, 60, 70}, {480, 960, 62, 70}}},
        {"the octave moves every note; notes moved outside MIDI are left out",
         {{0.0, 0.5, 60, 70}, {0.5, 1.0, 120, 70}},
         Settings(120.0, 0, 1),
         {{0, 480, 72, 70}}},
        {"a start before the beginning is the first tick",
         {{-0.01, 0.5, 60, 90}, {0.5, 1.0, 62, 80}},
         {},
         {{0, 480, 60, 90}, {480, 960, 62, 80}}},
        {"velocity stays in 1..127",
         {{0.0, 0.5, 60, 0}, {0.5, 1.0, 62, 200}},
         {},
         {{0, 480, 60, 1}, {480, 960, 62, 127}}},
    };
    for (const Case& c : cases) {
        const auto ticks = score::ToTicks(c.notes, c.settings);
        // The sizes must match before the loop indexes both lists.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.what;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_EQ(ticks[i].start, c.ticks[i].start) << c.what << " note " << i;
            EXPECT_EQ(ticks[i].end, c.ticks[i].end) << c.what << " note " << i;
            EXPECT_EQ(ticks[i].note, c.ticks[i].note) << c.what << " note " << i;
            EXPECT_EQ(ticks[i].velocity, c.ticks[i].velocity) << c.what << " note " << i;
        }
    }
}

TEST(ScoreFile, FileHasATempoTrackAndATrackOfPlainNotes)
{
    score::ScoreFileSettings settings;
    settings.tempo = 90.0;
    settings.channel = 3;
    settings.program = 73;
    settings.trackName = " singer";
    const std::vector<ScoreNote> notes = {{0.0, 1.0, 60, 100}, {1.0, 1.5, 64, 90}};
    const auto file = score::BuildScoreFile(notes, settings);

    ASSERT_GE(file.size(), 14u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "MThd");
    // Format, track count and division are 16-bit values, high byte first, at offsets 8, 10 and
    // 12. The first two are small enough to check by their low bytes.
    EXPECT_EQ(file[9], 1);  // format 1
    EXPECT_EQ(file[11], 2); // two tracks
    EXPECT_EQ((file[12] << 8) | file[13], 480);

    // Each track's length reaches exactly to the next, and each ends with End of Track.
    std::vector<std::vector<std::uint8_t>> bodies;
    // The header is 14 bytes: the tag, a four-byte length and six bytes of data.
    std::size_t at = 14;
    while (at < file.size()) {
        ASSERT_EQ(std::string(file.begin() + at, file.begin() + at + 4), "MTrk");
        const std::uint32_t length = BigEndian32(file, at + 4);
        // Keeps the copy below inside the file if a length is too large. The length leaves out the
        // eight bytes of tag and length, hence at + 8.
        ASSERT_LE(at + 8 + length, file.size());
        bodies.emplace_back(file.begin() + at + 8, file.begin() + at + 8 + length);
        EXPECT_EQ(std::vector<std::uint8_t>(bodies.back().end() - 3, bodies.back().end()),
                  (std::vector<std::uint8_t>{0xFF, 0x2F, 0x00}));
        at += 8 + length;
    }
    ASSERT_EQ(bodies.size(), 2u);

    // Tempo track: the name, 666667 microseconds a quarter (90 a minute), 4/4.
    const auto& tempo = bodies[0];
    const std::string name = " singer";
    // The name starts at offset 4, after one byte each for the delay, 0xFF, the meta type and the
    // name's length.
    EXPECT_EQ(std::string(tempo.begin() + 4, tempo.begin() + 4 + name.size()), name);
    // 60,000,000 / 90 rounds to 666667, which is 0x0A2C2B in the three data bytes.
    const std::vector<std::uint8_t> setTempo = {0xFF, 0x51, 0x03, 0x0A, 0x2C, 0x2B};
    EXPECT_NE(std::search(tempo.begin(), tempo.end(), setTempo.begin(), setTempo.end()),
              tempo.end());
    // The denominator is stored as a power of two, so 4 is written as 2. The event's last two
    // bytes are left out of the search and are not checked.
    const std::vector<std::uint8_t> fourFour = {0xFF, 0x58, 0x04, 0x04, 0x02};
    EXPECT_NE(std::search(tempo.begin(), tempo.end(), fourFour.begin(), fourFour.end()),
              tempo.end());

    // Note track: program, then each note on and off on the channel; no bend, no controller.
    // One second at 90 a minute is 720 ticks.
    const std::vector<Event> expected = {
        {0, 0xC3, 73, 0},    {0, 0x93, 60, 100},   {720, 0x83, 60, 64},
        {720, 0x93, 64, 90}, {1080, 0x83, 64, 64},
    };
    // Channel 3 shows in the low half of each status. At tick 720 the first note ends before the
    // second begins. Comparing the whole list also rules out any extra channel message.
    EXPECT_EQ(ChannelEvents(bodies[1]), expected);
}

// Both ends of the tempo range, 20 and 400, are accepted. The whole text must be a number, so
// "120bpm" fails, and so do "nan" and "inf", which common number parsers accept.
TEST(ScoreFile, TempoAndGridAreTakenOnlyInTheirRanges)
{
    EXPECT_EQ(score::ParseTempo("120"), 120.0);
    EXPECT_EQ(score::ParseTempo("92.5"), 92.5);
    EXPECT_EQ(score::ParseTempo("20"), 20.0);
    EXPECT_EQ(score::ParseTempo("400"), 400.0);
    for (const char* bad : {"", "19.9", "400.5", "fast", "120bpm", "-120", "nan", "inf"})
        EXPECT_FALSE(score::ParseTempo(bad)) << bad;

    // The grid is a whole note of 1920 ticks divided by the denominator: 1920 / 12 = 160. A whole
    // result is not enough, since 1/5 would give 384 and 1/128 would give 15, and both are
    // refused.
    EXPECT_EQ(score::ParseGrid("1/4"), 480);
    EXPECT_EQ(score::ParseGrid("1/16"), 120);
    EXPECT_EQ(score::ParseGrid("1/12"), 160); // eighth-note triplets
    EXPECT_EQ(score::ParseGrid("1/64"), 30);
    EXPECT_EQ(score::ParseGrid("1/1"), 1920);
    for (const char* bad : {"", "16", "1/5", "1/0", "1/128", "2/16", "1/16th", "1/-4"})
        EXPECT_FALSE(score::ParseGrid(bad)) << bad;
}
