// The built bundle in a host of the test's own (lilv): the notes of a melody at the host's rate,
// in buffers of uneven sizes, against orcantalo-convert's notes for the same sound; every
// control port taking effect between buffers; the latency it reports; no hanging note across a
// deactivation; and a run that allocates nothing.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/plugin/LilvHost.h"
#include "tests/plugin/Melody.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/SoundFile.h"
#include "tests/support/StandardMidiFile.h"
#include "tests/support/TemporaryDirectory.h"

// Every malloc-family call while counting is on, the plugin's libraries' included.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
void Count()
{
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t size)
{
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    Count();
    return __libc_realloc(p, size);
}
}

namespace cantalo::test {
namespace {

constexpr char kUri[] = "https://orvantis.example/cantalo/plugins/orcantalo";
constexpr double kBlockSeconds = 2048.0 / 44100.0;
const std::vector<std::uint32_t> kUneven = {64, 256, 1000};

struct Note
{
    int note;
    double seconds; // when the note-on was sent
};

std::vector<Note> NotesOf(const std::vector<HostMidiEvent>& events, double rate)
{
    std::vector<Note> notes;
    for (const HostMidiEvent& e : events)
        if (e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0)
            notes.push_back({e.bytes[1], e.frame / rate});
    return notes;
}

// orcantalo-convert's note-ons in the MIDI file it writes: one block is 1024 ticks, and a
// block's messages go out as it completes.
std::vector<Note> ConvertToolNotes(const std::filesystem::path& wav,
                                   const std::filesystem::path& mid)
{
    const std::string output = CommandOutput(std::string(ORC_CONVERT_PATH) + " --quiet -o " +
                                             mid.string() + " " + wav.string() + " 2>&1");
    std::ifstream in(mid, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const MidiFile file = ParseMidiFile(bytes);
    EXPECT_TRUE(file.error.empty()) << file.error << output;
    std::vector<Note> notes;
    std::uint64_t tick = 0;
    for (const MidiFileTrack& track : file.tracks) {
        tick = 0;
        for (const MidiFileEvent& e : track.events) {
            tick += e.delta;
            if ((e.status & 0xF0) == 0x90 && e.data2 > 0)
                notes.push_back({e.data1, ((tick / 1024 + 1) * 2048 - 1) / 44100.0});
        }
    }
    return notes;
}

std::vector<float> AsPlayed(const std::vector<short>& samples)
{
    std::vector<float> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = samples[i] / 32768.0f;
    return out;
}

class PluginHost : public ::testing::TestWithParam<unsigned>
{};

TEST_P(PluginHost, PlaysTheConvertToolsNotesInUnevenBuffers)
{
    const unsigned rate = GetParam();
    TemporaryDirectory dir;
    const std::vector<short> samples = ToShorts(RenderMelody(TestMelody(), rate));
    const auto wav = dir.Path() / "melody.wav";
    ASSERT_TRUE(WriteSoundFile(wav, std::span<const short>(samples), static_cast<int>(rate)));
    const std::vector<Note> expected = ConvertToolNotes(wav, dir.Path() / "melody.mid");

    LilvHost host(ORC_LV2_BUNDLE, kUri, rate);
    ASSERT_TRUE(host.Ok()) << host.Error();
    host.Activate();
    host.RunAll(AsPlayed(samples), kUneven);
    const std::vector<Note> played = NotesOf(host.Events(), rate);

    // The reported latency: one block, and the resampler's delay when it resamples.
    const double latency = host.Control("latency") / rate;
    if (rate == 44100)
        EXPECT_EQ(host.Control("latency"), 2048.0f);
    else
        EXPECT_GT(latency, kBlockSeconds);
    EXPECT_LT(latency, kBlockSeconds + 0.01);

    ASSERT_EQ(expected.size(), 6u) << "the melody has six notes";
    ASSERT_EQ(played.size(), expected.size());
    // At 44100 Hz on the block's last sample, as the tool sends it. At other rates later by
    // what the resampler holds back at that moment: on average the delay it adds to the
    // reported latency, at most about half as much again.
    const double held = latency - kBlockSeconds;
    for (std::size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].note, expected[i].note) << "note " << i;
        const double late = played[i].seconds - expected[i].seconds;
        if (rate == 44100) {
            EXPECT_NEAR(late, 0.0, 1e-9) << "note " << i;
        } else {
            EXPECT_GE(late, 0.0) << "note " << i;
            EXPECT_LE(late, 2.0 * held) << "note " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, PluginHost, ::testing::Values(44100u, 48000u));

// A melody twice, a control changed between the passes: the first pass is as without the
// change, the second differs, in the way the case's check says.
TEST(PluginControls, EveryControlTakesEffectBetweenBuffers)
{
    using Events = std::vector<HostMidiEvent>;
    const auto statusIs = [](const HostMidiEvent& e, int status) {
        return (e.bytes[0] & 0xF0) == status;
    };
    const auto noteOns = [&](const Events& after) {
        std::vector<int> notes;
        for (const HostMidiEvent& e : after)
            if (statusIs(e, 0x90))
                notes.push_back(e.bytes[1]);
        return notes;
    };
    const auto any = [](const Events& after, const std::function<bool(const HostMidiEvent&)>& f) {
        return std::any_of(after.begin(), after.end(), f);
    };
    struct Case
    {
        const char* symbol;
        float value;
        // The second pass without the change and with it.
        std::function<bool(const Events& plain, const Events& changed)> check;
    };
    const Case cases[] = {
        {"min_level", -100.0f, nullptr},
        {"onset_level", -30.0f, nullptr},
        {"max_level", -80.0f, nullptr},
        {"low_note", 62.0f,
         [&](const Events&, const Events& after) {
             const auto n = noteOns(after);
             return !n.empty() && std::count(n.begin(), n.end(), 60) == 0;
         }},
        {"high_note", 70.0f,
         [&](const Events&, const Events& after) {
             const auto n = noteOns(after);
             return !n.empty() && std::count(n.begin(), n.end(), 72) == 0;
         }},
        {"onset_sensitivity", 26.0f, nullptr},
        {"method", 2.0f, nullptr},
        {"bend_range", 2.0f, nullptr},
        {"pitch_bend", 0.0f,
         [&](const Events&, const Events& after) {
             return !any(after, [&](const HostMidiEvent& e) {
                 return statusIs(e, 0xE0) && (e.bytes[1] != 0 || e.bytes[2] != 64);
             });
         }},
        {"volume", 0.0f,
         [&](const Events&, const Events& after) {
             return after.front().bytes == std::vector<std::uint8_t>{0xB0, 11, 127} &&
                    !any(after, [&](const HostMidiEvent& e) {
                        return statusIs(e, 0xB0) && e.bytes[1] == 11 && e.bytes[2] != 127;
                    });
         }},
        {"brightness", 1.0f,
         [&](const Events& plain, const Events& after) {
             const auto cc74 = [&](const HostMidiEvent& e) {
                 return statusIs(e, 0xB0) && e.bytes[1] == 74 && e.bytes[2] != 64;
             };
             return !any(plain, cc74) && any(after, cc74);
         }},
        {"channel", 5.0f,
         [](const Events&, const Events& after) {
             // The old channel is silenced, then everything goes out on channel 5.
             return after.front().bytes == std::vector<std::uint8_t>{0xB0, 123, 0} &&
                    std::all_of(after.begin() + 1, after.end(),
                                [](const HostMidiEvent& e) { return (e.bytes[0] & 0x0F) == 4; });
         }},
        {"octave", 1.0f,
         [&](const Events& plain, const Events& after) {
             auto b = noteOns(plain);
             for (int& n : b)
                 n += 12;
             return b == noteOns(after);
         }},
        {"noise_robust", 1.0f, nullptr},
        {"program", 40.0f,
         [&](const Events&, const Events& after) {
             return after.front().bytes == std::vector<std::uint8_t>{0xC0, 40};
         }},
    };

    const std::vector<float> pass = RenderMelody(ExpressiveMelody(), 44100);
    const auto runTwice = [&](const char* symbol, float value, Events& first, Events& second) {
        LilvHost host(ORC_LV2_BUNDLE, kUri, 44100);
        ASSERT_TRUE(host.Ok()) << host.Error();
        host.Activate();
        host.RunAll(pass, kUneven);
        first = host.TakeEvents();
        if (symbol)
            host.SetControl(symbol, value);
        host.RunAll(pass, kUneven);
        second = host.TakeEvents();
    };
    Events plainFirst, plainSecond;
    runTwice(nullptr, 0.0f, plainFirst, plainSecond);
    ASSERT_FALSE(plainSecond.empty());

    LilvHost probe(ORC_LV2_BUNDLE, kUri, 44100);
    ASSERT_TRUE(probe.Ok());
    std::vector<std::string> checked;
    for (const Case& c : cases) {
        Events first, second;
        runTwice(c.symbol, c.value, first, second);
        checked.push_back(c.symbol);
        const auto bytesOf = [](const Events& events) {
            std::vector<std::vector<std::uint8_t>> b;
            for (const HostMidiEvent& e : events)
                b.push_back(e.bytes);
            return b;
        };
        EXPECT_TRUE(bytesOf(first) == bytesOf(plainFirst)) << c.symbol << " before the change";
        EXPECT_FALSE(bytesOf(second) == bytesOf(plainSecond)) << c.symbol << " changed nothing";
        if (c.check && !second.empty()) {
            EXPECT_TRUE(c.check(plainSecond, second)) << c.symbol;
        }
    }
    // Every control port of the bundle is in the table.
    std::vector<std::string> controls = probe.ControlSymbols();
    std::erase(controls, "latency");
    std::sort(controls.begin(), controls.end());
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, controls);
}

TEST(PluginActivation, NoNoteHangsAcrossADeactivation)
{
    LilvHost host(ORC_LV2_BUNDLE, kUri, 44100);
    ASSERT_TRUE(host.Ok()) << host.Error();
    host.Activate();
    // Up to the middle of the first note, which is sounding then.
    const std::vector<float> melody = RenderMelody(TestMelody(), 44100);
    host.Run(melody.data(), 44100 * 8 / 10);
    const std::vector<Note> sounding = NotesOf(host.Events(), 44100);
    ASSERT_EQ(sounding.size(), 1u);
    host.TakeEvents();
    host.Deactivate();
    host.Activate();
    const std::vector<float> silence(256, 0.0f);
    host.Run(silence.data(), 256);
    const auto events = host.TakeEvents();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].bytes,
              (std::vector<std::uint8_t>{0x80, std::uint8_t(sounding[0].note), 0}));
    EXPECT_EQ(events[1].bytes, (std::vector<std::uint8_t>{0xB0, 123, 0}));
    EXPECT_EQ(events[2].bytes, (std::vector<std::uint8_t>{0xC0, 30}));
    for (const HostMidiEvent& e : events)
        EXPECT_EQ(e.frame, 0u);
}

TEST(PluginRun, AllocatesNothingAtEitherRate)
{
    counting = true;
    void* probe = std::malloc(16);
    counting = false;
    std::free(probe);
    ASSERT_EQ(allocations.exchange(0), 1) << "the counter sees malloc";

    for (unsigned rate : {44100u, 48000u}) {
        LilvHost host(ORC_LV2_BUNDLE, kUri, rate);
        ASSERT_TRUE(host.Ok()) << host.Error();
        host.Activate();
        const std::vector<float> melody = RenderMelody(TestMelody(), rate);
        // Settle: the first runs after activation send the set-up and fill the engine's history.
        host.RunAll(melody, {256});
        host.TakeEvents();
        long counted = 0;
        for (int pass = 0; pass < 10; ++pass) {
            for (std::size_t at = 0; at + 256 <= melody.size(); at += 256) {
                host.PrepareRun(melody.data() + at);
                counting = true;
                lilv_instance_run(host.Instance(), 256);
                counting = false;
                counted += allocations.exchange(0);
                host.CollectEvents();
            }
        }
        EXPECT_EQ(counted, 0) << rate << " Hz";
        EXPECT_GT(NotesOf(host.Events(), rate).size(), 50u) << rate << " Hz";
    }
}

} // namespace
} // namespace cantalo::test
