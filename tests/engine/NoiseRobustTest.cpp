// The noise-robust mode: off, nothing the engine reports changes; on, a voice is followed through
// broadband noise and past mains hum that noise reduction takes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "engine/AnalysisUnit.h"
#include "engine/NoteDecision.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/Signals.h"

using namespace cantalo;
using namespace cantalo::test;

namespace {

constexpr double kToneAmplitude = 0.3;

// Everything a record says, with the spectra it points to copied while they are current.
struct Snapshot
{
    NoteEvent event;
    std::vector<double> spectrum;
    std::vector<double> rawSpectrum;
};

class SnapshotSink : public ConverterSink
{
public:
    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override { ++prints; }
    void OnConverterError(int code) override { errors.push_back(code); }

    std::vector<Snapshot> records;
    std::vector<int> errors;
    int prints = 0;

private:
    void OnNote(const NoteEvent& e) override
    {
        Snapshot s{e,
                   {e.spectrum, e.spectrum + e.spectrumCount},
                   {e.rawSpectrum, e.rawSpectrum + e.spectrumCount}};
        records.push_back(std::move(s));
    }
};

// An engine on a fake source with the panel's default settings; blocks go straight in.
struct Engine
{
    Engine()
    {
        engine = CreateConverterEngine(&sink, std::make_unique<FakeCaptureSource>());
        const ConverterSettings s = EngineHarness::PanelSettings();
        engine->SetLevels(s.minLevel, s.onsetLevel, s.maxLevel);
        engine->SetNoteRange(s.lowNote, s.highNote);
    }
    void Feed(const std::vector<short>& block)
    {
        engine->ProcessBlocks(block.data(), static_cast<unsigned>(block.size()));
    }
    SnapshotSink sink;
    std::unique_ptr<ConverterEngine> engine;
};

// Seeded white noise, pink noise (white through three one-pole filters, falling 3 dB an octave)
// and 50 Hz mains hum (harmonics to 400 Hz falling as 1/k), each with about unit power, scaled to
// lie `snr` dB below a sine of kToneAmplitude.
class Noise
{
public:
    enum Kind
    {
        kWhite,
        kPink,
        kHum
    };
    Noise(Kind kind, double snr, unsigned seed = 7) : kind_(kind), random_(seed)
    {
        gain_ = kToneAmplitude / std::sqrt(2.0) / std::pow(10.0, snr / 20.0);
        double power = 0.0;
        for (int k = 1; k <= 8; ++k)
            power += 0.5 / (k * k);
        humNorm_ = 1.0 / std::sqrt(power);
    }
    double Next()
    {
        if (kind_ == kWhite)
            return gain_ * normal_(random_);
        if (kind_ == kPink) {
            const double w = normal_(random_);
            pink_[0] = 0.99765 * pink_[0] + 0.0990460 * w;
            pink_[1] = 0.96300 * pink_[1] + 0.2965164 * w;
            pink_[2] = 0.57000 * pink_[2] + 1.0526913 * w;
            return gain_ * (pink_[0] + pink_[1] + pink_[2] + 0.1848 * w) / kPinkRms;
        }
        const double t = static_cast<double>(n_++) / kRate;
        double hum = 0.0;
        for (int k = 1; k <= 8; ++k)
            hum += std::sin(2.0 * std::numbers::pi * 50.0 * k * t + k) / k;
        return gain_ * humNorm_ * hum;
    }
    // The block with the noise added.
    std::vector<short> Add(const std::vector<short>& block)
    {
        std::vector<short> out(block.size());
        for (std::size_t i = 0; i < block.size(); ++i) {
            const double s = block[i] / 32767.0 + Next();
            out[i] = static_cast<short>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
        }
        return out;
    }
    std::vector<short> Alone() { return Add(Silence()); }

private:
    Kind kind_;
    std::mt19937 random_;
    std::normal_distribution<double> normal_;
    double gain_ = 0.0;
    double humNorm_ = 1.0;
    long long n_ = 0;
    static constexpr double kPinkRms = 2.976; // of the filter's output for unit white noise
    double pink_[3] = {0.0, 0.0, 0.0};
};

bool Near(double frequency, double note)
{
    return frequency > 0.0 && std::abs(1200.0 * std::log2(frequency / NoteFrequency(note))) < 50.0;
}

const std::vector<double> kVoice{1.0, 0.6, 0.4, 0.25, 0.15, 0.1};

// A varied run: tones across the range, a glide, silence, tones in white noise and in hum, a
// noise print of the hum with noise reduction on, and notes in the reduced hum.
void PlayFixture(Engine& e)
{
    ToneGenerator tone(kVoice);
    ToneGenerator pure;
    Noise white(Noise::kWhite, 10.0, 3);
    Noise hum(Noise::kHum, 10.0);
    for (double note : {45.0, 57.0, 69.0, 81.0, 93.0})
        for (int i = 0; i < 4; ++i)
            e.Feed(tone.Block(NoteFrequency(note), kToneAmplitude));
    for (int i = 0; i < 6; ++i)
        e.Feed(pure.Block(NoteFrequency(60 + i * 0.2), NoteFrequency(60 + (i + 1) * 0.2), 0.2));
    for (int i = 0; i < 3; ++i)
        e.Feed(Silence());
    for (double note : {50.0, 64.0, 76.0})
        for (int i = 0; i < 5; ++i)
            e.Feed(white.Add(tone.Block(NoteFrequency(note), kToneAmplitude)));
    for (int i = 0; i < 4; ++i)
        e.Feed(white.Alone());
    for (int i = 0; i < 4; ++i)
        e.Feed(hum.Alone());
    e.engine->CaptureNoisePrint();
    for (unsigned i = 0; i < AnalysisUnit::kNoiseFrames + 1; ++i)
        e.Feed(hum.Alone());
    e.engine->SetFilter(1, nullptr, nullptr);
    for (double note : {43.0, 48.0, 55.0, 67.0})
        for (int i = 0; i < 5; ++i)
            e.Feed(hum.Add(tone.Block(NoteFrequency(note), kToneAmplitude)));
}

std::vector<Snapshot> FixtureRecords(const std::function<void(ConverterEngine&)>& prepare)
{
    Engine e;
    prepare(*e.engine);
    PlayFixture(e);
    EXPECT_EQ(e.sink.prints, 1);
    EXPECT_TRUE(e.sink.errors.empty());
    return std::move(e.sink.records);
}

void ExpectSameRecords(const std::vector<Snapshot>& a, const std::vector<Snapshot>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        const NoteEvent& x = a[i].event;
        const NoteEvent& y = b[i].event;
        // Bit for bit: the same arithmetic, not merely close.
        EXPECT_EQ(std::memcmp(&x.frequency, &y.frequency, sizeof x.frequency), 0);
        EXPECT_EQ(std::memcmp(&x.level, &y.level, sizeof x.level), 0);
        EXPECT_EQ(x.note, y.note);
        EXPECT_EQ(x.volume, y.volume);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.bendLsb, y.bendLsb);
        EXPECT_EQ(x.bendMsb, y.bendMsb);
        EXPECT_EQ(x.brightness, y.brightness);
        EXPECT_EQ(x.frameCount, y.frameCount);
        ASSERT_EQ(a[i].spectrum.size(), b[i].spectrum.size());
        EXPECT_EQ(std::memcmp(a[i].spectrum.data(), b[i].spectrum.data(),
                              a[i].spectrum.size() * sizeof(double)),
                  0);
        EXPECT_EQ(std::memcmp(a[i].rawSpectrum.data(), b[i].rawSpectrum.data(),
                              a[i].rawSpectrum.size() * sizeof(double)),
                  0);
    }
}

// Frequency and level to 0.01 and every decision of every record, folded into one number.
std::uint64_t DecisionDigest(const std::vector<Snapshot>& records)
{
    std::uint64_t digest = 1469598103934665603ULL;
    for (const Snapshot& s : records) {
        const NoteEvent& x = s.event;
        const long long values[] = {std::llround(x.frequency * 100.0),
                                    std::llround(x.level * 100.0),
                                    x.note,
                                    x.volume,
                                    x.kind,
                                    x.bendLsb,
                                    x.bendMsb,
                                    x.brightness};
        for (long long v : values) {
            digest ^= static_cast<std::uint64_t>(v);
            digest *= 1099511628211ULL;
        }
    }
    return digest;
}

// The digest of the fixture's 83 records as the engine makes them without the mode.
constexpr std::uint64_t kFixtureDigest = 0x001408dfad1ce175ULL;

} // namespace

TEST(NoiseRobustMode, OffLeavesEveryRecordBitIdentical)
{
    const std::vector<Snapshot> untouched = FixtureRecords([](ConverterEngine&) {});
    ASSERT_EQ(untouched.size(), 83u);
    EXPECT_EQ(DecisionDigest(untouched), kFixtureDigest);

    // Switched on and off again, and off with a print's level handed over: nothing differs.
    ExpectSameRecords(untouched, FixtureRecords([](ConverterEngine& engine) {
                          engine.SetNoiseRobust(true);
                          engine.SetNoiseRobust(false);
                      }));
    std::vector<double> print(AnalysisUnit::kKeptPrintValues, 0.0);
    std::vector<double> level(AnalysisUnit::kKeptPrintValues, -3.0);
    ExpectSameRecords(
        untouched, FixtureRecords([&](ConverterEngine& engine) {
            EXPECT_EQ(engine.SetFilter(0, print.data(), print.data(), level.data(), level.data()),
                      0);
        }));

    // The mode on does change them: the comparison can see a difference.
    const std::vector<Snapshot> robust =
        FixtureRecords([](ConverterEngine& engine) { engine.SetNoiseRobust(true); });
    ASSERT_EQ(robust.size(), untouched.size());
    int differing = 0;
    for (std::size_t i = 0; i < robust.size(); ++i)
        differing += robust[i].event.frequency != untouched[i].event.frequency ? 1 : 0;
    EXPECT_GT(differing, 0);
}

TEST(NoiseRobustMode, ToneInWhiteNoiseAtTenDecibelsIsFoundOnlyInTheMode)
{
    struct Case
    {
        double note;
    };
    for (const Case c : {Case{50.0}, Case{62.0}, Case{74.0}}) {
        SCOPED_TRACE("note " + std::to_string(c.note));
        int found[2] = {0, 0};
        constexpr int kBlocks = 24;
        for (int robust = 0; robust < 2; ++robust) {
            Engine e;
            e.engine->SetNoiseRobust(robust != 0);
            ToneGenerator tone(kVoice);
            Noise white(Noise::kWhite, 10.0, 11);
            for (int i = 0; i < kBlocks + 4; ++i) {
                e.Feed(white.Add(tone.Block(NoteFrequency(c.note), kToneAmplitude)));
                if (i >= 4)
                    found[robust] += Near(e.sink.records.back().event.frequency, c.note) ? 1 : 0;
            }
        }
        EXPECT_LT(found[0], kBlocks / 2);
        EXPECT_GE(found[1], kBlocks * 9 / 10);
    }
}

TEST(NoiseRobustMode, NoiseAloneStaysSilent)
{
    // Pink noise lifts the low bins far above the floor, to about 4.4 at most: only a pitch
    // already sounding may be carried on by so weak a peak.
    struct Case
    {
        Noise::Kind kind;
        double snr;
    };
    for (const Case c :
         {Case{Noise::kWhite, 20.0}, Case{Noise::kWhite, 10.0}, Case{Noise::kWhite, 0.0},
          Case{Noise::kPink, 20.0}, Case{Noise::kPink, 10.0}, Case{Noise::kPink, 0.0}}) {
        SCOPED_TRACE(std::string(c.kind == Noise::kWhite ? "white" : "pink") + " noise " +
                     std::to_string(c.snr) + " dB below the tone");
        Engine e;
        e.engine->SetNoiseRobust(true);
        Noise noise(c.kind, c.snr, 5);
        for (int i = 0; i < 60; ++i) {
            e.Feed(noise.Alone());
            const NoteEvent& r = e.sink.records.back().event;
            EXPECT_EQ(r.frequency, 0.0) << "block " << i;
            EXPECT_EQ(r.volume, 0) << "block " << i;
        }
    }
}

TEST(NoiseRobustMode, FadingReleaseSoundsNoLongerThanWithoutTheMode)
{
    // A held tone in a quiet room, then its release dying away block by block into the room's
    // noise: the weak peaks at its end are fading, so the mode holds them to the full gate.
    struct Case
    {
        double note;
        double dropPerBlock; // dB
        double roomNoise;    // dB below the held tone
    };
    for (const Case c : {Case{48.0, 6.0, 40.0}, Case{62.0, 4.0, 40.0}, Case{86.0, 6.0, 40.0},
                         Case{62.0, 6.0, 60.0}}) {
        SCOPED_TRACE("note " + std::to_string(c.note) + ", " + std::to_string(c.dropPerBlock) +
                     " dB a block, room noise " + std::to_string(c.roomNoise) + " dB below");
        int pitched[2] = {0, 0};
        for (int robust = 0; robust < 2; ++robust) {
            Engine e;
            e.engine->SetNoiseRobust(robust != 0);
            ToneGenerator tone(kVoice);
            Noise room(Noise::kWhite, c.roomNoise, 9);
            for (int i = 0; i < 8; ++i)
                e.Feed(room.Add(tone.Block(NoteFrequency(c.note), kToneAmplitude)));
            double amplitude = kToneAmplitude;
            for (int i = 0; i < 40; ++i) {
                amplitude *= std::pow(10.0, -c.dropPerBlock / 20.0);
                e.Feed(room.Add(tone.Block(NoteFrequency(c.note), amplitude)));
                pitched[robust] += e.sink.records.back().event.frequency > 0.0 ? 1 : 0;
            }
        }
        EXPECT_GT(pitched[0], 0);
        EXPECT_LE(pitched[1], pitched[0] + 1);
    }
}

TEST(NoiseRobustMode, HumWithItsPowerSubtractedLeavesALowFundamentalInPlace)
{
    // A low voice whose fundamental and second harmonic lie among the hum's lines.
    struct Case
    {
        double note;
    };
    for (const Case c : {Case{43.0}, Case{45.0}, Case{48.0}}) {
        SCOPED_TRACE("note " + std::to_string(c.note));
        int found[2] = {0, 0};
        double fundamentalCut[2] = {0.0, 0.0};
        constexpr int kBlocks = 20;
        for (int robust = 0; robust < 2; ++robust) {
            Engine e;
            e.engine->SetNoiseRobust(robust != 0);
            Noise hum(Noise::kHum, 10.0);
            for (int i = 0; i < 4; ++i)
                e.Feed(hum.Alone());
            e.engine->CaptureNoisePrint();
            for (unsigned i = 0; i < AnalysisUnit::kNoiseFrames + 1; ++i)
                e.Feed(hum.Alone());
            ASSERT_EQ(e.sink.prints, 1);
            ASSERT_NE(e.engine->GetNoiseLevel(0), nullptr);
            e.engine->SetFilter(1, nullptr, nullptr);

            ToneGenerator tone(kVoice);
            const int bin = static_cast<int>(std::lround(NoteFrequency(c.note) * 2048.0 / 11025.0));
            for (int i = 0; i < kBlocks + 4; ++i) {
                e.Feed(hum.Add(tone.Block(NoteFrequency(c.note), kToneAmplitude)));
                if (i < 4)
                    continue;
                const Snapshot& s = e.sink.records.back();
                found[robust] += Near(s.event.frequency, c.note) ? 1 : 0;
                fundamentalCut[robust] += (s.rawSpectrum[bin] - s.spectrum[bin]) / kBlocks;
            }
        }
        // The shape print cuts the whole low band; the power subtraction leaves a fundamental
        // far above the hum nearly as it was.
        EXPECT_GT(fundamentalCut[0], 2.0);
        EXPECT_LT(fundamentalCut[1], 0.5);
        EXPECT_GE(found[1], kBlocks * 9 / 10);
        EXPECT_GE(found[1], found[0]);
    }
}

TEST(NoiseRobustMode, LevelHeldOnlyWithThePrintItWasCollectedWith)
{
    Engine e;
    e.engine->SetNoiseRobust(true);
    Noise hum(Noise::kHum, 10.0);
    ToneGenerator tone(kVoice);
    for (int i = 0; i < 4; ++i)
        e.Feed(hum.Alone());
    EXPECT_EQ(e.engine->GetNoiseLevel(0), nullptr);
    e.engine->CaptureNoisePrint();
    for (unsigned i = 0; i < AnalysisUnit::kNoiseFrames + 1; ++i)
        e.Feed(hum.Alone());
    ASSERT_NE(e.engine->GetNoiseLevel(0), nullptr);

    // The print collected, handed back (as a preset does on every start), keeps its level.
    std::vector<double> print0(e.engine->GetNoisePrint(),
                               e.engine->GetNoisePrint() + AnalysisUnit::kKeptPrintValues);
    std::vector<double> print1(e.engine->Analyzer()->GetNoisePrint(1),
                               e.engine->Analyzer()->GetNoisePrint(1) +
                                   AnalysisUnit::kKeptPrintValues);
    std::vector<double> level0(e.engine->GetNoiseLevel(0),
                               e.engine->GetNoiseLevel(0) + AnalysisUnit::kKeptPrintValues);
    EXPECT_TRUE(
        std::all_of(level0.begin(), level0.end(), [](double v) { return std::isfinite(v); }));
    e.engine->SetFilter(1, print0.data(), print1.data());
    e.Feed(hum.Add(tone.Block(NoteFrequency(45), kToneAmplitude)));
    EXPECT_NE(e.engine->GetNoiseLevel(0), nullptr);
    EXPECT_EQ(e.engine->GetNoiseLevel(0)[10], level0[10]);

    // Another print ends it; so does clearing the print.
    print0[3] += 1.0;
    e.engine->SetFilter(1, print0.data(), print1.data());
    e.Feed(hum.Alone());
    EXPECT_EQ(e.engine->GetNoiseLevel(0), nullptr);
    const std::vector<double> level1(AnalysisUnit::kKeptPrintValues, -2.0);
    e.engine->SetFilter(1, print0.data(), print1.data(), level0.data(), level1.data());
    e.Feed(hum.Alone());
    ASSERT_NE(e.engine->GetNoiseLevel(1), nullptr);
    EXPECT_EQ(e.engine->GetNoiseLevel(1)[5], -2.0);
    e.engine->Analyzer()->ClearNoisePrint(0);
    e.Feed(hum.Alone());
    EXPECT_EQ(e.engine->GetNoiseLevel(0), nullptr);

    // Levels come with both prints, and finite.
    std::vector<double> bad = level0;
    bad[7] = std::nan("");
    EXPECT_EQ(e.engine->SetFilter(1, print0.data(), print1.data(), bad.data(), level1.data()), -1);
    EXPECT_EQ(e.engine->SetFilter(1, nullptr, nullptr, level0.data(), level1.data()), -1);
    EXPECT_EQ(e.engine->SetFilter(1, print0.data(), print1.data(), level0.data(), nullptr), -1);
}

TEST(NoiseRobustMode, NoteInLoudNoiseSoundsToItsEndAndTheNextStillStartsWithAnAttack)
{
    // In white noise 10 dB below the voice a note's last block is buried in the noise: its pitch
    // is carried over that block, and no further. A note after a short gap, the same or a
    // step away, still starts with an attack of its own instead of bending the carried one.
    struct Case
    {
        double next;
        int gap; // blocks of noise alone between the notes
    };
    constexpr double kFirst = 62.0;
    constexpr int kToneBlocks = 10;
    for (const Case c : {Case{62.0, 1}, Case{62.0, 2}, Case{65.0, 1}, Case{65.0, 2}, Case{59.0, 1},
                         Case{59.0, 3}}) {
        SCOPED_TRACE("next note " + std::to_string(c.next) + " after " + std::to_string(c.gap) +
                     " blocks");
        Engine e;
        e.engine->SetNoiseRobust(true);
        ToneGenerator tone(kVoice);
        Noise white(Noise::kWhite, 10.0, 13);
        for (int i = 0; i < 4; ++i)
            e.Feed(white.Alone());
        for (int i = 0; i < kToneBlocks; ++i)
            e.Feed(white.Add(tone.Block(NoteFrequency(kFirst), kToneAmplitude)));
        for (int i = 0; i < c.gap; ++i)
            e.Feed(white.Alone());
        for (int i = 0; i < kToneBlocks; ++i)
            e.Feed(white.Add(tone.Block(NoteFrequency(c.next), kToneAmplitude)));
        for (int i = 0; i < 8; ++i)
            e.Feed(white.Alone());

        std::vector<std::size_t> attacks;
        const std::vector<Snapshot>& r = e.sink.records;
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (r[i].event.kind == 1)
                attacks.push_back(i);
        }
        ASSERT_EQ(attacks.size(), 2u);
        // Each note sounds in tune for as many blocks as it was played, or one more.
        const auto sounding = [&](std::size_t from, std::size_t to, double note) {
            int n = 0;
            for (std::size_t i = from; i < to; ++i)
                n += r[i].event.volume > 0 && Near(r[i].event.frequency, note) ? 1 : 0;
            return n;
        };
        for (const int n :
             {sounding(attacks[0], attacks[1], kFirst), sounding(attacks[1], r.size(), c.next)}) {
            EXPECT_GE(n, kToneBlocks);
            EXPECT_LE(n, kToneBlocks + 1);
        }
        EXPECT_EQ(r.back().event.volume, 0);
    }
}

TEST(NoiseRobustMode, OddHarmonicToneInLoudNoiseIsFoundAtItsFundamental)
{
    // A clarinet-like tone: the third harmonic strongest, the even ones faint. The noise covers
    // the even harmonics, so the fundamental scores lower than in clean sound; it still has to
    // win over the third harmonic.
    const std::vector<double> kOddHarmonics{0.4, 0.05, 1.0, 0.05, 0.6, 0.05, 0.4, 0.0, 0.2};
    struct Case
    {
        double note;
    };
    for (const Case c : {Case{57.0}, Case{69.0}, Case{74.0}, Case{81.0}}) {
        SCOPED_TRACE("note " + std::to_string(c.note));
        Engine e;
        e.engine->SetNoiseRobust(true);
        ToneGenerator tone(kOddHarmonics);
        Noise white(Noise::kWhite, 10.0, 17);
        constexpr int kBlocks = 24;
        int fundamental = 0;
        int third = 0;
        for (int i = 0; i < kBlocks + 4; ++i) {
            e.Feed(white.Add(tone.Block(NoteFrequency(c.note), kToneAmplitude)));
            if (i < 4)
                continue;
            const double f = e.sink.records.back().event.frequency;
            fundamental += Near(f, c.note) ? 1 : 0;
            third += Near(f, c.note + 19.0) ? 1 : 0;
        }
        EXPECT_GE(fundamental, kBlocks * 5 / 6);
        EXPECT_LE(third, kBlocks / 6);
    }
}

TEST(NoiseRobustMode, PitchOfTheLastRunIsNotCarriedIntoTheNext)
{
    // A run stopped while a note sounds in loud noise, started again on the noise alone: the
    // estimator still knows the note, but a carried pitch only lengthens a sounding one.
    EngineHarness h;
    ASSERT_EQ(h.engine->StartConverting(EngineHarness::PanelSettings()), 0);
    h.engine->SetNoiseRobust(true);
    ToneGenerator tone(kVoice);
    Noise white(Noise::kWhite, 10.0, 13);
    for (int i = 0; i < 10; ++i)
        h.Feed(white.Add(tone.Block(NoteFrequency(62.0), kToneAmplitude)));
    ASSERT_GT(h.sink.records.back().volume, 0);
    ASSERT_EQ(h.engine->StopConverting(), 0);

    ASSERT_EQ(h.engine->StartConverting(EngineHarness::PanelSettings()), 0);
    for (int i = 0; i < 6; ++i) {
        const NoteEvent& r = h.Feed(white.Alone());
        EXPECT_EQ(r.frequency, 0.0) << "block " << i;
        EXPECT_EQ(r.volume, 0) << "block " << i;
    }
    h.engine->StopConverting();
}
