#include "midi/ScoreNotes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cantalo::score {

namespace {

// The thresholds below were chosen by measuring the note F-measure (onsets within 50 ms) on
// melodies rendered on twelve General MIDI voices, dry, with the synthesizer's reverb and in a
// large hall (devtools/evaluate); each is one of few values tried, the best of them.

// A block whose pitch lies within this many semitones of the note's stays with it: vibrato and
// the wobble of a held note do not start new notes.
constexpr double kHoldSemitones = 0.6;
// Blocks in a row the pitch must stay near another semitone before a new note starts there: one
// block away is a stray estimate.
constexpr int kSettleBlocks = 2;
// A new pitch is heard from the first block that had already moved this far from where the note
// settled towards it.
constexpr double kLeaveSemitones = 0.3;
// Notes shorter than this are blips (slides between notes, the scoop into one): the note right
// before takes their time, else they are dropped. A note of kShortestSteadyBlocks whose pitch
// stays within kSteadySemitones of its semitone is kept (a fast run's short note; a slide does
// not hold still that close to one semitone).
constexpr int kShortestNoteBlocks = 3;
constexpr int kShortestSteadyBlocks = 2;
constexpr double kSteadySemitones = 0.2;
// An ensemble (a choir, a string section) can hide its fundamental so that the analysis hears
// the octave above. A block's pitch is taken an octave lower where the partials the octave below
// has of its own (at a half and one and a half times the pitch) both stand kOctaveBelowHeight
// over the spectrum and at least kOctaveBelowShare as high as the pitch's own first two on
// average; the reverberation of a note an octave below does not reach that. Below
// kLowestOctaveBelow Hz the spectrum does not part the partials.
constexpr double kOctaveBelowHeight = 1.0;
constexpr double kOctaveBelowShare = 0.5;
constexpr double kLowestOctaveBelow = 55.0;
// Partials the silences hold too are the room's; see Background.
constexpr double kBackgroundQuantile = 0.2;
// A span shorter than kPassingBlocks may be the way from one note into the next (see
// WithoutPassing).
constexpr int kPassingBlocks = 6;
// Re-attacks on one pitch: the energy rises by kRiseEnergy over its lowest in the last
// kRiseHops hops, after it had fallen kDipEnergy below its peak (ln units of energy: 2 is
// 8.7 dB). A re-attack needs kReattackBlocks blocks since the note's start. The energy is first
// averaged over kSmoothHops hops, and the dip must stay below half its depth for at least
// kNarrowestDipHops hops: the flutter of a whistle, the beating of an ensemble and of a
// reverberant hall make narrower notches, a note's release and attack wider ones.
constexpr double kRiseEnergy = 2.0;
constexpr double kDipEnergy = 1.5;
constexpr int kRiseHops = 8;
constexpr int kReattackBlocks = 4;
constexpr int kSmoothHops = 4;
constexpr int kNarrowestDipHops = 7;
// Hops before and after a dip's lowest in which the heights it fell from and rose to are looked
// for.
constexpr int kDipBeforeHops = 24;
constexpr int kDipAfterHops = 12;
// How many blocks before its first block a note began, by what started it: the analysis looks
// back over several blocks, so a new pitch shows in the records later than a new sound does.
constexpr double kPhaseShiftBlocks = -0.6;
constexpr double kChangeShiftBlocks = -1.0;
constexpr double kReattackShiftBlocks = 0.0;
constexpr double kEndShiftBlocks = -1.0;
// A new pitch shows in the records only once it outsounds the note before, which in a
// reverberant room or with a slow attack (a choir, strings) is long after it began; its partials
// begin to grow earlier. The salience of the new semitone (the mean band height of those of its
// first three partials that the note before has not) is followed back over up to kGrowBlocks
// blocks, no further than kGrowFloorBlocks after the note before began; when it grew by at least
// kGrowHeight, the steepest step of its growth, extended back to where it would have left its
// lowest, is where the note began, kGrowShiftBlocks blocks later (the block's spectrum ends with
// the block).
constexpr int kGrowBlocks = 8;
constexpr int kGrowFloorBlocks = 2;
constexpr double kGrowHeight = 1.0;
constexpr double kGrowShiftBlocks = 0.75;
// The start found from the records is then moved to the strongest attack in the sound nearby:
// the largest rise of energy over the lowest of the last kAttackHops hops, from kAttackBefore
// seconds before the note's earliest possible start (where its partials began to grow) to
// kAttackAfter seconds after its start, when it is at least kAttackEnergy (13 dB). The note
// starts at the attack's foot: its steepest step extended back to the lowest before it, which a
// decaying tail before the attack does not move and a slow attack does not delay.
constexpr int kAttackHops = 8;
constexpr double kAttackBefore = 0.06;
constexpr double kAttackAfter = 0.1;
constexpr double kAttackEnergy = 3.0;
// Without such an attack the note starts where its partials began to grow; without that either
// (a change of pitch between notes played legato or softly tongued, a bow changing), the start
// goes to the quietest hop from kValleyBefore seconds before to kValleyAfter seconds after it,
// where the note before fades and this one grows, when the energy there lies at least
// kValleyEnergy (2.2 dB) below its highest in the kValleyHops hops on either side; the note
// starts kValleyLead seconds before that hop. The pitch change in the records is placed only to
// a block, with a block's scatter; the valley, to a hop.
constexpr double kValleyBefore = 0.08;
constexpr double kValleyAfter = 0.05;
constexpr int kValleyHops = 12;
constexpr double kValleyEnergy = 0.5;
constexpr double kValleyLead = 0.03;
// A start that the sound puts inside the note before cuts that one short when at least
// kShortestCut seconds of it remain; else the note starts where that one ends.
constexpr double kShortestCut = 0.05;
// Velocity: the loudest volume over the note's first blocks.
constexpr int kVelocityBlocks = 3;

constexpr double kHopSeconds = kBlockSeconds / kHopsPerBlock;
constexpr double kSilentEnergy = 1e-12; // added before the logarithm

// The record's spectrum: the converter's first analysis unit, 2048 points at 11025 Hz, of which
// the lower half is kept. A partial is looked for within half a semitone (3 %) of where it
// belongs.
constexpr double kSpectrumRate = 11025.0;
constexpr int kSpectrumPoints = 2048;
constexpr int kSpectrumBins = kSpectrumPoints / 2;
constexpr double kBinHz = kSpectrumRate / kSpectrumPoints;
constexpr double kPartialWidth = 0.03;

// A note number no partial of which is any note's: the salience of a note on its own.
constexpr int kNoNoteBefore = -128;

enum class Cause
{
    kSound,    // the sounding phase began
    kPitch,    // the pitch moved to another semitone
    kReattack, // the level dipped and rose again
};

double ShiftOf(Cause cause)
{
    switch (cause) {
    case Cause::kSound:
        return kPhaseShiftBlocks;
    case Cause::kPitch:
        return kChangeShiftBlocks;
    case Cause::kReattack:
        break;
    }
    return kReattackShiftBlocks;
}

double FractionalNote(double frequency)
{
    return 12.0 * std::log2(frequency / 440.0) + 69.0;
}

// Blocks [first, last) of a sounding phase on one semitone; for a new pitch, the block (with
// its fraction) where its partials began to grow, or -1.
struct Span
{
    int first = 0;
    int last = 0;
    int note = 0;
    Cause cause = Cause::kSound;
    double grew = -1.0;
};

using Bands = std::array<float, kBands>;

// The height of each band in the silences between notes (the kBackgroundQuantile of its heights
// over the blocks without a note, low enough to pass over the tails of notes ringing into
// them): what the room and its noise sound like. Zero where no block is silent.
Bands Background(std::span<const BlockRecord> records)
{
    Bands background{};
    std::vector<float> heights;
    for (int band = 0; band < kBands; ++band) {
        heights.clear();
        for (const BlockRecord& r : records)
            if (r.note == 0 && r.level > -std::numeric_limits<double>::infinity())
                heights.push_back(r.bands[band]);
        if (heights.empty())
            continue;
        const auto low =
            heights.begin() + static_cast<std::ptrdiff_t>(heights.size() * kBackgroundQuantile);
        std::nth_element(heights.begin(), low, heights.end());
        background[band] = *low;
    }
    return background;
}

// The background's height at a note's band; 0 outside the bands.
double BackgroundAt(const Bands& background, double note)
{
    const int band = static_cast<int>(std::lround(note)) - kLowestBand;
    return band >= 0 && band < kBands ? background[band] : 0.0;
}

// Whether the block's spectrum shows the octave below its pitch as the note (see
// kOctaveBelowHeight); partials that sound as high in the silences (mains hum) are the room's.
bool OctaveBelow(const BlockRecord& r, const Bands& background)
{
    if (r.frequency / 2.0 < kLowestOctaveBelow)
        return false;
    const auto& h = r.halfPartials;
    const double below = std::min(h[0], h[2]);
    const double note = FractionalNote(r.frequency);
    return below >= kOctaveBelowHeight && below >= kOctaveBelowShare * 0.5 * (h[1] + h[3]) &&
           h[0] - BackgroundAt(background, note - 12.0) >= kOctaveBelowHeight &&
           h[2] - BackgroundAt(background, note + 7.02) >= kOctaveBelowHeight;
}

double BlockPitch(const BlockRecord& r, const Bands& background)
{
    const double note = FractionalNote(r.frequency);
    return OctaveBelow(r, background) ? note - 12.0 : note;
}

// The pitch of each block of a phase, an octave lower where its spectrum says so; a block
// without pitch takes the last known one (the first known one before it). Empty when no block
// has a pitch.
std::vector<double> PhasePitches(std::span<const BlockRecord> phase, const Bands& background)
{
    const auto known = std::find_if(phase.begin(), phase.end(),
                                    [](const BlockRecord& r) { return r.frequency > 0.0; });
    if (known == phase.end())
        return {};
    std::vector<double> pitch(phase.size());
    double last = BlockPitch(*known, background);
    for (std::size_t i = 0; i < phase.size(); ++i) {
        if (phase[i].frequency > 0.0)
            last = BlockPitch(phase[i], background);
        pitch[i] = last;
    }
    return pitch;
}

// The median of pitch[first, last).
double Median(const std::vector<double>& pitch, int first, int last)
{
    std::vector<double> held(pitch.begin() + first, pitch.begin() + last);
    const auto middle = held.begin() + static_cast<std::ptrdiff_t>(held.size() / 2);
    std::nth_element(held.begin(), middle, held.end());
    return *middle;
}

// Step 1: the semitones the pitch settles on.
std::vector<Span> PitchSpans(const std::vector<double>& pitch)
{
    std::vector<Span> spans;
    const int count = static_cast<int>(pitch.size());
    Span current{0, 0, static_cast<int>(std::lround(pitch[0])), Cause::kSound};
    int i = 1;
    while (i < count) {
        if (std::abs(pitch[i] - current.note) <= kHoldSemitones) {
            ++i;
            continue;
        }
        const int next = static_cast<int>(std::lround(pitch[i]));
        int run = 1;
        while (i + run < count && run < kSettleBlocks &&
               std::abs(pitch[i + run] - next) <= kHoldSemitones)
            ++run;
        if (run < kSettleBlocks) {
            ++i;
            continue;
        }
        // Measured from where the note settled, not from its semitone: an instrument tuned a
        // little flat or sharp is not leaving all the time.
        const double settled = Median(pitch, current.first, i);
        int start = i;
        while (start - 1 > current.first &&
               std::abs(pitch[start - 1] - settled) > kLeaveSemitones &&
               (pitch[start - 1] - settled) * (next - settled) > 0)
            --start;
        current.last = start;
        spans.push_back(current);
        current = {start, 0, next, Cause::kPitch};
        i += run;
    }
    current.last = count;
    spans.push_back(current);
    return spans;
}

// The salience of `note` in a block: the mean height of the bands of its first three partials
// that are not partials of `before`, the note sounding before it; NaN when all of them are.
double Salience(const BlockRecord& r, int note, int before)
{
    static constexpr int kPartialSteps[] = {0, 12, 19};
    static constexpr int kBeforeSteps[] = {0, 12, 19, 24, 28, 31, 34, 36};
    double sum = 0.0;
    int count = 0;
    for (const int step : kPartialSteps) {
        const int band = note + step - kLowestBand;
        const bool shared = std::find(std::begin(kBeforeSteps), std::end(kBeforeSteps),
                                      note + step - before) != std::end(kBeforeSteps);
        if (band < 0 || band >= kBands || shared)
            continue;
        sum += r.bands[band];
        ++count;
    }
    return count > 0 ? sum / count : std::numeric_limits<double>::quiet_NaN();
}

// Where the partials of the note of the phase's span `s` (following `before`) began to grow, as
// a block with its fraction (see kGrowBlocks); -1 when they did not grow enough to tell.
double WhereNoteGrew(std::span<const BlockRecord> phase, const Span& before, const Span& s)
{
    const int from = std::max(before.first + kGrowFloorBlocks, s.first - kGrowBlocks);
    const auto salience = [&](int b) { return Salience(phase[b], s.note, before.note); };
    if (from >= s.first || std::isnan(salience(s.first)))
        return -1.0;
    int lowest = s.first;
    for (int b = s.first - 1; b >= from; --b)
        if (salience(b) < salience(lowest))
            lowest = b;
    const double low = salience(lowest);
    if (salience(s.first) - low < kGrowHeight)
        return -1.0;
    int steepest = lowest + 1;
    for (int b = lowest + 2; b <= s.first; ++b)
        if (salience(b) - salience(b - 1) > salience(steepest) - salience(steepest - 1))
            steepest = b;
    const double slope = salience(steepest) - salience(steepest - 1);
    if (slope <= 0.0)
        return -1.0;
    return std::max<double>(lowest, steepest - (salience(steepest) - low) / slope);
}

// The mean of each hop's energy with its neighbours', kSmoothHops in all (fewer at the ends).
std::vector<double> Smoothed(std::span<const double> energy)
{
    const int count = static_cast<int>(energy.size());
    std::vector<double> out(count);
    for (int h = 0; h < count; ++h) {
        const int from = std::max(0, h - kSmoothHops / 2);
        const int to = std::min(count, h - kSmoothHops / 2 + kSmoothHops);
        double sum = 0.0;
        for (int k = from; k < to; ++k)
            sum += energy[k];
        out[h] = sum / (to - from);
    }
    return out;
}

// How many hops the dip whose lowest is `low` stays below half its depth (the less of how far it
// fell and how far it rose again), within hops [first, end).
int DipWidth(const std::vector<double>& energy, int low, int first, int end)
{
    const auto at = energy.begin();
    const double before =
        *std::max_element(at + std::max(first, low - kDipBeforeHops), at + low + 1);
    const double after = *std::max_element(at + low, at + std::min(end, low + kDipAfterHops + 1));
    const double half = energy[low] + 0.5 * std::min(before - energy[low], after - energy[low]);
    int a = low;
    int b = low;
    while (a > first && energy[a - 1] < half)
        --a;
    while (b + 1 < end && energy[b + 1] < half)
        ++b;
    return b - a + 1;
}

// Step 2: a span split at each re-attack; `energy` holds the phase's hops, smoothed.
void SplitAtReattacks(const std::vector<double>& energy, const Span& span, std::vector<Span>& out)
{
    Span current = span;
    double peak = -std::numeric_limits<double>::infinity();
    const int firstHop = span.first * kHopsPerBlock;
    const int endHop = span.last * kHopsPerBlock;
    for (int h = firstHop + 1; h < endHop; ++h) {
        peak = std::max(peak, energy[h - 1]);
        const auto lowest = std::min_element(energy.begin() + std::max(firstHop, h - kRiseHops),
                                             energy.begin() + h);
        if (energy[h] - *lowest < kRiseEnergy || peak - *lowest < kDipEnergy)
            continue;
        const int block = h / kHopsPerBlock;
        if (block - current.first < kReattackBlocks || span.last - block < 1 ||
            DipWidth(energy, static_cast<int>(lowest - energy.begin()), firstHop, endHop) <
                kNarrowestDipHops)
            continue;
        current.last = block;
        out.push_back(current);
        current = {block, 0, span.note, Cause::kReattack};
        peak = energy[h];
    }
    current.last = span.last;
    out.push_back(current);
}

bool Steady(const std::vector<double>& pitch, const Span& s)
{
    for (int i = s.first; i < s.last; ++i)
        if (std::abs(pitch[i] - s.note) > kSteadySemitones)
            return false;
    return true;
}

// Step 3: blips join the note right before them, or go; a short note held steady on a new
// pitch stays.
std::vector<Span> WithoutBlips(const std::vector<Span>& spans, const std::vector<double>& pitch)
{
    std::vector<Span> kept;
    for (const Span& s : spans) {
        const int blocks = s.last - s.first;
        if (blocks >= kShortestNoteBlocks ||
            (blocks >= kShortestSteadyBlocks && s.cause != Cause::kReattack && Steady(pitch, s)))
            kept.push_back(s);
        else if (!kept.empty() && kept.back().last == s.first)
            kept.back().last = s.last;
    }
    return kept;
}

// Adds a note after the others; a note whose start falls inside the note before cuts that one
// short, or starts where it ends when less than kShortestCut of it would remain. False when
// nothing of the note remains.
bool Append(ScoreNote n, std::vector<ScoreNote>& notes)
{
    if (!notes.empty()) {
        ScoreNote& before = notes.back();
        if (n.start < before.end && n.start >= before.start + kShortestCut)
            before.end = n.start;
        n.start = std::max(n.start, before.end);
    }
    if (n.end <= n.start)
        return false;
    notes.push_back(n);
    return true;
}

int Velocity(std::span<const BlockRecord> phase, const Span& s)
{
    int loudest = 0;
    for (int i = s.first; i < std::min(s.last, s.first + kVelocityBlocks); ++i)
        loudest = std::max<int>(loudest, phase[i].volume);
    return std::clamp(loudest, 1, 127);
}

// Step 1b: a short span whose pitch lies between the notes on either side, does not hold
// steady and sounds less than the note after it is the way into that note (a slide, the
// crossfade of an ensemble's notes): the note after begins there.
std::vector<Span> WithoutPassing(std::span<const BlockRecord> phase, std::vector<Span> spans,
                                 const std::vector<double>& pitch)
{
    std::vector<Span> kept;
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const Span& s = spans[k];
        if (!kept.empty() && k + 1 < spans.size() && s.last - s.first < kPassingBlocks) {
            const int before = kept.back().note;
            const int after = spans[k + 1].note;
            double own = 0.0;
            double next = 0.0;
            for (int i = s.first; i < s.last; ++i) {
                own += Salience(phase[i], s.note, kNoNoteBefore);
                next += Salience(phase[i], after, kNoNoteBefore);
            }
            if (std::min(before, after) < s.note && s.note < std::max(before, after) &&
                !Steady(pitch, s) && next > own) {
                spans[k + 1].first = s.first;
                continue;
            }
        }
        kept.push_back(s);
    }
    return kept;
}

// The notes of one sounding phase, records [begin, end), each with the earliest time its sound
// may have begun (where the partials of a new pitch began to grow; else its start).
void AddPhaseNotes(std::span<const BlockRecord> records, const std::vector<double>& energy,
                   const Bands& background, int begin, int end, std::vector<ScoreNote>& notes,
                   std::vector<double>& earliest)
{
    const auto phase = records.subspan(begin, end - begin);
    const std::vector<double> pitch = PhasePitches(phase, background);
    if (pitch.empty())
        return;
    const std::vector<double> phaseEnergy =
        Smoothed(std::span(energy).subspan(begin * kHopsPerBlock, (end - begin) * kHopsPerBlock));
    std::vector<Span> pitchSpans = WithoutPassing(phase, PitchSpans(pitch), pitch);
    for (std::size_t k = 1; k < pitchSpans.size(); ++k)
        pitchSpans[k].grew = WhereNoteGrew(phase, pitchSpans[k - 1], pitchSpans[k]);
    std::vector<Span> spans;
    for (const Span& s : pitchSpans)
        SplitAtReattacks(phaseEnergy, s, spans);
    for (const Span& s : WithoutBlips(spans, pitch)) {
        ScoreNote n;
        n.start = std::max(0.0, (begin + s.first + ShiftOf(s.cause)) * kBlockSeconds);
        n.end = std::max(0.0, (begin + s.last + kEndShiftBlocks) * kBlockSeconds);
        n.note = s.note;
        n.velocity = Velocity(phase, s);
        const double grew = s.cause == Cause::kPitch && s.grew >= 0.0
                                ? (begin + s.grew + kGrowShiftBlocks) * kBlockSeconds
                                : n.start;
        if (Append(n, notes))
            earliest.push_back(std::clamp(grew, 0.0, n.start));
    }
}

// The quietest hop in [from, to] when it is a valley (see kValleyEnergy), else -1.
int ValleyBetween(const std::vector<double>& energy, int from, int to)
{
    from = std::max(from, kValleyHops);
    to = std::min(to, static_cast<int>(energy.size()) - 1 - kValleyHops);
    if (to <= from)
        return -1;
    const auto at = energy.begin();
    const int h = static_cast<int>(std::min_element(at + from, at + to + 1) - at);
    const double before = *std::max_element(at + h - kValleyHops, at + h);
    const double after = *std::max_element(at + h + 1, at + h + 1 + kValleyHops);
    return std::min(before, after) - energy[h] >= kValleyEnergy ? h : -1;
}

// The foot of the attack whose rise peaks at hop `h` (see kAttackHops), as a hop with its
// fraction.
double AttackFoot(const std::vector<double>& energy, int h)
{
    const auto at = energy.begin();
    const int lowest =
        static_cast<int>(std::min_element(at + std::max(0, h - kAttackHops), at + h) - at);
    int steepest = lowest + 1;
    for (int k = lowest + 2; k <= h; ++k)
        if (energy[k] - energy[k - 1] > energy[steepest] - energy[steepest - 1])
            steepest = k;
    const double slope = energy[steepest] - energy[steepest - 1];
    if (slope <= 0.0)
        return lowest;
    return std::max<double>(lowest, steepest - (energy[steepest] - energy[lowest]) / slope);
}

// Step 4: each start moved to the strongest attack near it, else to where its partials began
// to grow, else to the valley before the note.
std::vector<ScoreNote> AtAttacks(const std::vector<ScoreNote>& notes,
                                 const std::vector<double>& earliest,
                                 const std::vector<double>& energy)
{
    const int hops = static_cast<int>(energy.size());
    std::vector<double> rise(hops, -std::numeric_limits<double>::infinity());
    for (int h = 1; h < hops; ++h)
        rise[h] = energy[h] - *std::min_element(energy.begin() + std::max(0, h - kAttackHops),
                                                energy.begin() + h);
    std::vector<ScoreNote> out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        ScoreNote n = notes[i];
        const int from = std::max(1, static_cast<int>((earliest[i] - kAttackBefore) / kHopSeconds));
        const int to = std::min(hops - 1, static_cast<int>((n.start + kAttackAfter) / kHopSeconds));
        if (to > from) {
            const int h = static_cast<int>(
                std::max_element(rise.begin() + from, rise.begin() + to + 1) - rise.begin());
            if (rise[h] >= kAttackEnergy) {
                n.start = AttackFoot(energy, h) * kHopSeconds;
            } else if (earliest[i] < n.start) {
                n.start = earliest[i];
            } else if (const int valley = ValleyBetween(
                           energy, static_cast<int>((n.start - kValleyBefore) / kHopSeconds),
                           static_cast<int>((n.start + kValleyAfter) / kHopSeconds));
                       valley >= 0) {
                n.start = valley * kHopSeconds - kValleyLead;
            }
        }
        Append(n, out);
    }
    return out;
}

// A height as kept; where the spectrum holds digital silence (a logarithm of zero) there is
// no height to tell, and 0 is kept.
float Height(double value)
{
    return std::isfinite(value) ? static_cast<float>(value) : 0.0F;
}

double BinOf(double note)
{
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0) / kBinHz;
}

// The median of the spectrum's bins [from, to); `sorted` is scratch, so that nothing allocates
// where the records are kept.
double MedianBin(const double* spectrum, int from, int to,
                 std::array<double, kSpectrumBins>& sorted)
{
    std::copy(spectrum + from, spectrum + to, sorted.begin());
    const auto middle = sorted.begin() + (to - from) / 2;
    std::nth_element(sorted.begin(), middle, sorted.begin() + (to - from));
    return *middle;
}

void KeepBands(const NoteEvent& event, BlockRecord& r, std::array<double, kSpectrumBins>& sorted)
{
    const int bins = std::min(event.spectrumCount, kSpectrumBins);
    const double* s = event.spectrum;
    const double floor = MedianBin(s, 0, bins, sorted);
    for (int band = 0; band < kBands; ++band) {
        // The bins from the band's lower edge to below its upper one; where the band is
        // narrower than a bin, the bin nearest its middle.
        const double note = kLowestBand + band;
        int low = static_cast<int>(std::ceil(BinOf(note - 0.5)));
        int high = static_cast<int>(std::ceil(BinOf(note + 0.5))) - 1;
        if (high < low)
            low = high = static_cast<int>(std::lround(BinOf(note)));
        if (high >= bins)
            break;
        r.bands[band] = Height(*std::max_element(s + low, s + high + 1) - floor);
    }
}

void KeepHalfPartials(const NoteEvent& event, BlockRecord& r,
                      std::array<double, kSpectrumBins>& sorted)
{
    const int bins = std::min(event.spectrumCount, kSpectrumBins);
    if (event.frequency <= 0.0)
        return;
    const double* s = event.spectrum;
    const double pitchBin = event.frequency / kBinHz;
    const int from = std::max(0, static_cast<int>(pitchBin / 4.0));
    const int to = std::min(bins, static_cast<int>(pitchBin * 8.0) + 1);
    if (to - from < 2)
        return;
    const double floor = MedianBin(s, from, to, sorted);
    for (int k = 1; k <= kHalfPartials; ++k) {
        const double centre = pitchBin * k / 2.0;
        const int width = std::max(1, static_cast<int>(std::lround(centre * kPartialWidth)));
        const int low = static_cast<int>(std::lround(centre)) - width;
        const int high = static_cast<int>(std::lround(centre)) + width;
        if (low < 0 || high >= bins)
            continue;
        r.halfPartials[k - 1] = Height(*std::max_element(s + low, s + high + 1) - floor);
    }
}

} // namespace

BlockRecord KeepRecord(const NoteEvent& event)
{
    BlockRecord r{event.frequency, event.level, event.kind, event.note, event.volume, {}, {}, {}};
    if (event.spectrum != nullptr && event.spectrumCount > 0) {
        std::array<double, kSpectrumBins> sorted;
        KeepHalfPartials(event, r, sorted);
        KeepBands(event, r, sorted);
    }
    const int hopSize = event.waveformCount / kHopsPerBlock;
    for (int hop = 0; hop < kHopsPerBlock; ++hop) {
        double sum = 0.0;
        if (event.waveform != nullptr)
            for (int i = hop * hopSize; i < (hop + 1) * hopSize; ++i)
                sum += event.waveform[i] * event.waveform[i];
        r.energy[hop] = static_cast<float>(std::log(sum / std::max(hopSize, 1) + kSilentEnergy));
    }
    return r;
}

std::vector<ScoreNote> FindScoreNotes(std::span<const BlockRecord> records)
{
    std::vector<double> energy;
    energy.reserve(records.size() * kHopsPerBlock);
    for (const BlockRecord& r : records)
        energy.insert(energy.end(), r.energy.begin(), r.energy.end());

    const Bands background = Background(records);
    std::vector<ScoreNote> notes;
    std::vector<double> earliest;
    const int count = static_cast<int>(records.size());
    int i = 0;
    while (i < count) {
        if (records[i].note == 0) {
            ++i;
            continue;
        }
        // A sounding phase: the blocks from a note's start to the next silent block.
        int end = i;
        while (end < count && records[end].note != 0)
            ++end;
        AddPhaseNotes(records, energy, background, i, end, notes, earliest);
        i = end;
    }
    return AtAttacks(notes, earliest, energy);
}

} // namespace cantalo::score
