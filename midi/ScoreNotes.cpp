#include "midi/ScoreNotes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cantalo::score {

namespace {

// The thresholds below were chosen by measuring the note F-measure (onsets within 50 ms) on
// melodies rendered on ten General MIDI voices (tools/evaluate); each is one of few values
// tried, the best of them.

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
// Re-attacks on one pitch: the energy rises by kRiseEnergy over its lowest in the last
// kRiseHops hops, after it had fallen kDipEnergy below its peak (ln units of energy: 2 is
// 8.7 dB). A re-attack needs kReattackBlocks blocks since the note's start. The energy is first
// averaged over kSmoothHops hops: the flutter of a whistle (notches one or two hops wide) does
// not split a held note.
constexpr double kRiseEnergy = 2.0;
constexpr double kDipEnergy = 1.5;
constexpr int kRiseHops = 8;
constexpr int kReattackBlocks = 4;
constexpr int kSmoothHops = 4;
// How many blocks before its first block a note began, by what started it: the analysis looks
// back over several blocks, so a new pitch shows in the records later than a new sound does.
constexpr double kPhaseShiftBlocks = -0.6;
constexpr double kChangeShiftBlocks = -1.0;
constexpr double kReattackShiftBlocks = 0.0;
constexpr double kEndShiftBlocks = -1.0;
// The start found from the records is then moved to the steepest attack in the sound nearby:
// the largest rise of energy over the lowest of the last kAttackHops hops, from kAttackBefore
// seconds before to kAttackAfter seconds after it, when it is at least kAttackEnergy (13 dB);
// the note starts kAttackLead seconds before that hop.
constexpr int kAttackHops = 2;
constexpr double kAttackBefore = 0.06;
constexpr double kAttackAfter = 0.1;
constexpr double kAttackEnergy = 3.0;
constexpr double kAttackLead = 0.02;
// Without such an attack (a change of pitch between notes played legato or softly tongued, a bow
// changing), the start goes to the quietest hop from kValleyBefore seconds before to kValleyAfter
// seconds after it, where the note before fades and this one grows, when the energy there lies
// at least kValleyEnergy (2.2 dB) below its highest in the kValleyHops hops on either side; the
// note starts kValleyLead seconds before that hop. The pitch change in the records is placed only
// to a block, with a block's scatter; the valley, to a hop.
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

// Blocks [first, last) of a sounding phase on one semitone.
struct Span
{
    int first = 0;
    int last = 0;
    int note = 0;
    Cause cause = Cause::kSound;
};

// The pitch of each block of a phase; a block without pitch takes the last known one (the
// first known one before it). Empty when no block has a pitch.
std::vector<double> PhasePitches(std::span<const BlockRecord> phase)
{
    const auto known = std::find_if(phase.begin(), phase.end(),
                                    [](const BlockRecord& r) { return r.frequency > 0.0; });
    if (known == phase.end())
        return {};
    std::vector<double> pitch(phase.size());
    double last = FractionalNote(known->frequency);
    for (std::size_t i = 0; i < phase.size(); ++i) {
        if (phase[i].frequency > 0.0)
            last = FractionalNote(phase[i].frequency);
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

// Step 2: a span split at each re-attack; `energy` holds the phase's hops, smoothed.
void SplitAtReattacks(const std::vector<double>& energy, const Span& span, std::vector<Span>& out)
{
    int start = span.first;
    Cause cause = span.cause;
    double peak = -std::numeric_limits<double>::infinity();
    const int firstHop = span.first * kHopsPerBlock;
    const int endHop = span.last * kHopsPerBlock;
    for (int h = firstHop + 1; h < endHop; ++h) {
        peak = std::max(peak, energy[h - 1]);
        const double low = *std::min_element(energy.begin() + std::max(firstHop, h - kRiseHops),
                                             energy.begin() + h);
        if (energy[h] - low < kRiseEnergy || peak - low < kDipEnergy)
            continue;
        const int block = h / kHopsPerBlock;
        if (block - start >= kReattackBlocks && span.last - block >= 1) {
            out.push_back({start, block, span.note, cause});
            start = block;
            cause = Cause::kReattack;
            peak = energy[h];
        }
    }
    out.push_back({start, span.last, span.note, cause});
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
// short, or starts where it ends when less than kShortestCut of it would remain.
void Append(ScoreNote n, std::vector<ScoreNote>& notes)
{
    if (!notes.empty()) {
        ScoreNote& before = notes.back();
        if (n.start < before.end && n.start >= before.start + kShortestCut)
            before.end = n.start;
        n.start = std::max(n.start, before.end);
    }
    if (n.end > n.start)
        notes.push_back(n);
}

int Velocity(std::span<const BlockRecord> phase, const Span& s)
{
    int loudest = 0;
    for (int i = s.first; i < std::min(s.last, s.first + kVelocityBlocks); ++i)
        loudest = std::max<int>(loudest, phase[i].volume);
    return std::clamp(loudest, 1, 127);
}

void AddPhaseNotes(std::span<const BlockRecord> records, const std::vector<double>& energy,
                   int begin, int end, std::vector<ScoreNote>& notes)
{
    const auto phase = records.subspan(begin, end - begin);
    const std::vector<double> pitch = PhasePitches(phase);
    if (pitch.empty())
        return;
    const std::vector<double> phaseEnergy =
        Smoothed(std::span(energy).subspan(begin * kHopsPerBlock, (end - begin) * kHopsPerBlock));
    std::vector<Span> spans;
    for (const Span& s : PitchSpans(pitch))
        SplitAtReattacks(phaseEnergy, s, spans);
    for (const Span& s : WithoutBlips(spans, pitch)) {
        ScoreNote n;
        n.start = std::max(0.0, (begin + s.first + ShiftOf(s.cause)) * kBlockSeconds);
        n.end = std::max(0.0, (begin + s.last + kEndShiftBlocks) * kBlockSeconds);
        n.note = s.note;
        n.velocity = Velocity(phase, s);
        Append(n, notes);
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

// Step 4: each start moved to the steepest attack near it, else to the valley before the note.
std::vector<ScoreNote> AtAttacks(const std::vector<ScoreNote>& notes,
                                 const std::vector<double>& energy)
{
    const int hops = static_cast<int>(energy.size());
    std::vector<double> rise(hops, -std::numeric_limits<double>::infinity());
    for (int h = kAttackHops; h < hops; ++h)
        rise[h] =
            energy[h] - *std::min_element(energy.begin() + h - kAttackHops, energy.begin() + h);
    std::vector<ScoreNote> out;
    for (ScoreNote n : notes) {
        const int from =
            std::max(kAttackHops, static_cast<int>((n.start - kAttackBefore) / kHopSeconds));
        const int to = std::min(hops - 1, static_cast<int>((n.start + kAttackAfter) / kHopSeconds));
        if (to > from) {
            const int h = static_cast<int>(
                std::max_element(rise.begin() + from, rise.begin() + to + 1) - rise.begin());
            if (rise[h] >= kAttackEnergy) {
                // An attack in the sound's first hops leads to its first sample, not before.
                n.start = std::max(0.0, h * kHopSeconds - kAttackLead);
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

} // namespace

BlockRecord KeepRecord(const NoteEvent& event)
{
    BlockRecord r{event.frequency, event.level, event.kind, event.note, event.volume, {}};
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

    std::vector<ScoreNote> notes;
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
        AddPhaseNotes(records, energy, i, end, notes);
        i = end;
    }
    return AtAttacks(notes, energy);
}

} // namespace cantalo::score
