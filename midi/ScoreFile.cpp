/*
 * Turns notes timed in seconds into the bytes of a two-track MIDI file, and reads tempo and grid
 * settings from text. ToTicks transposes, converts to ticks, snaps and trims; given notes in order
 * of start, it leaves a single voice without overlaps. BuildScoreFile depends on that, because it
 * writes times as unsigned differences between neighbouring events. Each track's body is complete
 * before PutTrack frames it, since its length goes in front.
 */
#include "midi/ScoreFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "midi/ChannelMessages.h"
#include "midi/VariableLength.h"

namespace cantalo::score {

namespace {

constexpr int kSemitonesPerOctave = 12;
constexpr int kTicksPerWhole = 4 * kTicksPerQuarter;
// Each value divides the 1920 ticks of a whole note without remainder, so ParseGrid's integer
// division is exact: 1/64 gives 30 ticks, 1/24 gives 80.
constexpr int kGridValues[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 64};
constexpr std::uint8_t kReleaseVelocity = 64;
constexpr double kMicrosecondsPerMinute = 60e6;

void Put(std::vector<std::uint8_t>& out, std::initializer_list<std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    Put(out, {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
              static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

void PutVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t bytes[midi::kMaxVariableLengthBytes];
    out.insert(out.end(), bytes, bytes + midi::PutVariableLength(value, bytes));
}

void PutTrack(std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& body)
{
    Put(file, {'M', 'T', 'r', 'k'});
    // The length also counts the four bytes of the end-of-track event that follows the body.
    PutBigEndian32(file, static_cast<std::uint32_t>(body.size() + 4));
    file.insert(file.end(), body.begin(), body.end());
    Put(file, {0x00, 0xFF, 0x2F, 0x00});
}

void PutTrackName(std::vector<std::uint8_t>& body, const std::string& name)
{
    // At most 127 bytes, so that the length is one byte.
    const std::size_t length = std::min<std::size_t>(name.size(), 127);
    Put(body, {0x00, 0xFF, 0x03, static_cast<std::uint8_t>(length)});
    body.insert(body.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
}

// A time before the beginning (a note found a little ahead of the sound's first sample) is the
// first tick: as an unsigned count it would wrap round to the end of time.
std::uint32_t Ticks(double seconds, double tempo)
{
    // Half a second at tempo 120 is one quarter note, 480 ticks.
    return static_cast<std::uint32_t>(
        std::lround(std::max(0.0, seconds) * tempo / 60.0 * kTicksPerQuarter));
}

std::uint32_t Snap(std::uint32_t ticks, int grid)
{
    const auto g = static_cast<std::uint32_t>(grid);
    // Rounds to the nearest grid line, halfway going up: with a grid of 120, 170 becomes 120 and
    // 180 becomes 240.
    return (ticks + g / 2) / g * g;
}

} // namespace

std::vector<TickNote> ToTicks(std::span<const ScoreNote> notes, const ScoreFileSettings& s)
{
    std::vector<TickNote> out;
    for (const ScoreNote& n : notes) {
        const int note = n.note + kSemitonesPerOctave * s.octave;
        if (note < 0 || note > 127)
            continue;
        // Velocity stays at 1 or more because a note on with velocity 0 means note off in MIDI.
        TickNote t{Ticks(n.start, s.tempo), Ticks(n.end, s.tempo), note,
                   std::clamp(n.velocity, 1, 127)};
        const std::uint32_t played = t.end > t.start ? t.end - t.start : 0;
        if (s.gridTicks > 0) {
            t.start = Snap(t.start, s.gridTicks);
            // Both ends may snap to one line: 10 to 50 on a grid of 120 gives 0 and 0, so the note
            // gets one full step, 0 to 120.
            t.end = std::max(Snap(t.end, s.gridTicks), t.start + s.gridTicks);
        }
        // Without a grid a very short note can round to no length; one tick keeps its note off
        // after its note on.
        t.end = std::max(t.end, t.start + 1);
        // Looks at the last kept note only, which suffices while the notes come in order of start.
        if (!out.empty() && t.start < out.back().end) {
            TickNote& before = out.back();
            if (t.start > before.start) {
                before.end = t.start; // legato: the earlier note gives way
            } else {
                // Both snapped to one start: the note played longer stays.
                const std::uint32_t beforePlayed = before.end - before.start;
                if (played > beforePlayed)
                    before = t;
                continue;
            }
        }
        out.push_back(t);
    }
    return out;
}

std::vector<std::uint8_t> BuildScoreFile(std::span<const ScoreNote> notes,
                                         const ScoreFileSettings& s)
{
    std::vector<std::uint8_t> file;
    // Header of 6 bytes: format 1, two tracks, then 480 ticks a quarter as 0x01 0xE0.
    Put(file, {'M', 'T', 'h', 'd', 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02,
               kTicksPerQuarter >> 8, kTicksPerQuarter & 0xFF});

    // The tempo track: name, tempo, a 4/4 time signature (24 clocks a click, 8 thirty-seconds
    // a quarter).
    std::vector<std::uint8_t> tempo;
    PutTrackName(tempo, s.trackName);
    // Tempo 120 gives 500000 microseconds; even the lowest tempo, 20, gives 3000000, which fits
    // the event's three bytes.
    const auto perQuarter =
        static_cast<std::uint32_t>(std::lround(kMicrosecondsPerMinute / s.tempo));
    Put(tempo, {0x00, 0xFF, 0x51, 0x03, static_cast<std::uint8_t>(perQuarter >> 16),
                static_cast<std::uint8_t>(perQuarter >> 8), static_cast<std::uint8_t>(perQuarter)});
    Put(tempo, {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08});
    PutTrack(file, tempo);

    // The note track.
    const auto channel = static_cast<std::uint8_t>(s.channel & 0x0F);
    std::vector<std::uint8_t> body;
    Put(body, {0x00, static_cast<std::uint8_t>(midi::kProgramChange | channel),
               static_cast<std::uint8_t>(s.program & 0x7F)});
    std::uint32_t now = 0;
    for (const TickNote& n : ToTicks(notes, s)) {
        // The wait since the previous note off, 0 for notes that touch. A start before `now` would
        // wrap round to a huge delta.
        PutVariableLength(body, n.start - now);
        Put(body, {static_cast<std::uint8_t>(midi::kNoteOn | channel),
                   static_cast<std::uint8_t>(n.note), static_cast<std::uint8_t>(n.velocity)});
        PutVariableLength(body, n.end - n.start);
        Put(body, {static_cast<std::uint8_t>(midi::kNoteOff | channel),
                   static_cast<std::uint8_t>(n.note), kReleaseVelocity});
        now = n.end;
    }
    PutTrack(file, body);
    return file;
}

std::optional<double> ParseTempo(const std::string& text)
{
    double tempo = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, tempo);
    // The negated comparisons also refuse NaN, which from_chars can parse and which fails every
    // comparison. Checking `ptr` refuses trailing text, as in "120 bpm".
    if (text.empty() || ec != std::errc() || ptr != end || !(tempo >= kLowestTempo) ||
        !(tempo <= kHighestTempo))
        return std::nullopt;
    return tempo;
}

std::optional<int> ParseGrid(const std::string& text)
{
    // Once this prefix is found, skipping two characters below stays within the text; a bare "1/"
    // then fails as a number.
    if (text.rfind("1/", 0) != 0)
        return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data() + 2, end, value);
    if (ec != std::errc() || ptr != end ||
        std::find(std::begin(kGridValues), std::end(kGridValues), value) == std::end(kGridValues))
        return std::nullopt;
    return kTicksPerWhole / value;
}

} // namespace cantalo::score
