// Soak: hours of varied generated sound (melodies with vibrato, glides, noise, silence, clipped
// tones) through the converter engine, the MIDI output and the capture store, offline and as
// fast as the engine goes, with settings changed between passages as a user changes them.
// It checks every record's ranges, that the export holds exactly the messages the output sent
// (in order) and parses, and that the process's memory stays flat; it prints the figures.
//
//   orc_soak [--hours H] [--seed N] [--growth-limit-kib K]
//
// Exit status 0 when every check held, 1 otherwise.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/ConverterEngine.h"
#include "midi/MidiCapture.h"
#include "midi/MidiDevice.h"
#include "midi/MidiFileExporter.h"
#include "midi/MidiOutput.h"
#include "tests/support/FakeCaptureSource.h"
#include "tests/support/StandardMidiFile.h"

using namespace cantalo;

namespace {

constexpr unsigned kRate = 44100;
// Blocks of this size go from the generator into the engine, and the final check expects exactly
// one record back for each of them.
constexpr unsigned kBlock = ConverterEngine::kBlockSize;

// Resident and peak memory of this process in KiB, from /proc.
struct Memory
{
    // Both figures stay 0 when their line is not found in the status file.
    long rssKib = 0;
    long peakKib = 0;
};

Memory ReadMemory()
{
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // A match at position 0 means the line starts with the key. Both keys are 6 characters
        // long, so atol starts right after the colon, skips the blanks and stops before the unit.
        if (line.rfind("VmRSS:", 0) == 0)
            m.rssKib = std::atol(line.c_str() + 6);
        else if (line.rfind("VmHWM:", 0) == 0)
            m.peakKib = std::atol(line.c_str() + 6);
    }
    return m;
}

// Folds one message into a running hash, so that hours of messages need no memory.
std::uint64_t Fold(std::uint64_t hash, std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    // FNV-1a: each byte is XORed in before the multiplication, which wraps modulo 2^64. Order
    // therefore counts: the same messages in another sequence give another hash.
    for (std::uint8_t b : {status, data1, data2})
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

// A device that is always open and keeps a count and a hash of what it is sent, as the capture
// records it (channel taken off, a program change without its second byte).
class CountingDevice final : public MidiDevice
{
public:
    int DeviceCount() const override { return 0; }
    std::string DeviceName(int) const override { return "soak"; }
    int Open(int) override { return 0; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    void Send(std::uint32_t message) override
    {
        // The status is in the lowest byte, with the data bytes above it. 0x00643C91 gives kind
        // 0x90, data1 0x3C (60) and data2 0x64 (100); the channel, 1, is dropped.
        const std::uint8_t kind = message & 0xF0;
        const auto data1 = static_cast<std::uint8_t>(message >> 8 & 0x7F);
        const auto data2 = static_cast<std::uint8_t>(kind == 0xC0 ? 0 : message >> 16 & 0x7F);
        ++messages;
        hash = Fold(hash, kind, data1, data2);
    }

    std::uint64_t messages = 0;
    // Must equal the start value of the hash that main computes over the export, or two identical
    // streams would compare as different.
    std::uint64_t hash = 14695981039346656037ull;
};

// Counts and checks each record the engine delivers, then hands it to the MIDI output, which feeds
// the device and the capture that are compared at the end.
class CheckingSink final : public ConverterSink
{
public:
    explicit CheckingSink(MidiOutput& output) : output_(output) {}

    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override { ++prints; }
    void OnConverterError(int) override { ++errors; }

    std::uint64_t records = 0;
    std::uint64_t outOfRange = 0;
    std::uint64_t sounding = 0;
    int prints = 0;
    int errors = 0;

private:
    void OnNote(const NoteEvent& e) override
    {
        ++records;
        // A record without a note carries the bend marker 128, 64 instead of a bend.
        const bool marker = e.note == 0 && e.volume == 0 && e.bendLsb == 128 && e.bendMsb == 64;
        // The marker's 128 would fail the 7-bit limit on the bend, so it is let through, but only
        // with note and volume both 0. isfinite also rejects NaN.
        const bool inRange = e.note <= 127 && e.volume <= 127 &&
                             (marker || (e.bendLsb <= 127 && e.bendMsb <= 127)) &&
                             e.brightness <= 127 && e.kind <= 2 && std::isfinite(e.frequency) &&
                             e.frequency >= 0.0;
        // The counter moves only for a bad record, because of the short circuit. The first ten are
        // printed; later ones are still counted and still fail the run.
        if (!inRange && outOfRange++ < 10)
            std::fprintf(stderr,
                         "record %llu out of range: note %d volume %d bend %d brightness %d "
                         "frequency %g\n",
                         static_cast<unsigned long long>(records), e.note, e.volume,
                         e.bendMsb << 7 | e.bendLsb, e.brightness, e.frequency);
        if (e.volume > 0)
            ++sounding;
        // Out-of-range records are applied too, so the output sees the same stream whatever the
        // check found.
        output_.ApplyEvent(e);
    }
    // Not owned: the output has to outlive the sink, which main ensures by declaring it first.
    MidiOutput& output_;
};

// Generates the sound passage by passage.
class SoundGenerator
{
public:
    explicit SoundGenerator(unsigned seed) : rng_(seed) {}

    // True at the first block of a new passage.
    bool Next(std::vector<short>& block)
    {
        // left_ starts at 0, so the very first call begins a passage and returns true.
        const bool fresh = left_ == 0;
        if (fresh)
            Begin();
        for (unsigned n = 0; n < kBlock; ++n)
            block[n] = Sample();
        // left_ is unsigned, so a remainder shorter than a block goes to 0 instead of wrapping. A
        // passage thus ends on a block boundary, rounded up. As left_ moves once per block, a
        // glide's pitch changes in steps of a block.
        left_ = left_ > kBlock ? left_ - kBlock : 0;
        return fresh;
    }

private:
    enum Kind
    {
        kMelody,
        kGlide,
        kNoise,
        kSilence,
        kClipped,
        // The number of kinds, not a kind: it must stay last, since Begin draws from 0 to kKinds -
        // 1.
        kKinds
    };

    double Uniform(double low, double high)
    {
        return std::uniform_real_distribution<>(low, high)(rng_);
    }

    void Begin()
    {
        kind_ = static_cast<Kind>(std::uniform_int_distribution<>(0, kKinds - 1)(rng_));
        // Between 22050 and 882000 samples.
        left_ = static_cast<unsigned>(Uniform(0.5, 20.0) * kRate);
        // The level is drawn in decibels below full scale: -20 dB gives 0.1 * 32767, about 3277.
        gain_ = std::pow(10.0, Uniform(-60.0, 0.0) / 20.0) * 32767.0;
        // Two to twelve times full scale, so that the clamp in Sample cuts the tops off the tone.
        if (kind_ == kClipped)
            gain_ = Uniform(2.0, 12.0) * 32767.0;
        vibrato_ = Uniform(0.0, 0.03);
        // Three octaves either side of 440 Hz: 55 Hz to 3520 Hz.
        from_ = 440.0 * std::pow(2.0, Uniform(-36.0, 36.0) / 12.0);
        to_ = 440.0 * std::pow(2.0, Uniform(-36.0, 36.0) / 12.0);
        length_ = left_;
        // Makes the first sample of a melody draw a new note instead of carrying on with one from
        // an earlier passage.
        noteLeft_ = 0;
        frequency_ = from_;
    }

    short Sample()
    {
        double x = 0.0;
        switch (kind_) {
        case kMelody:
        case kClipped:
            if (noteLeft_ == 0) {
                noteLeft_ = static_cast<unsigned>(Uniform(0.08, 1.5) * kRate);
                // Rounded to whole semitones, so the notes lie on the tempered scale, from about
                // 78 Hz to 2489 Hz; only the vibrato takes them off it.
                frequency_ = 440.0 * std::pow(2.0, std::round(Uniform(-30.0, 30.0)) / 12.0);
            }
            --noteLeft_;
            x = Tone(frequency_ *
                     (1.0 + vibrato_ * std::sin(2.0 * std::numbers::pi * 5.5 * clock_ / kRate)));
            break;
        case kGlide: {
            // The share of the passage already played, 0 in its first block.
            const double done = 1.0 - static_cast<double>(left_) / std::max(1u, length_);
            // Interpolates by ratio, so the glide covers equal musical intervals in equal times:
            // from 220 Hz to 880 Hz it is at 440 Hz halfway.
            x = Tone(from_ * std::pow(to_ / from_, std::clamp(done, 0.0, 1.0)));
            break;
        }
        case kNoise:
            x = std::normal_distribution<>(0.0, 0.3)(rng_);
            break;
        case kSilence:
            x = 0.0;
            break;
        case kKinds:
            break;
        }
        ++clock_;
        // The clamp has to come before the conversion: a clipped tone or a strong noise peak
        // exceeds 16 bits and would otherwise change sign instead of flattening.
        const double v = std::clamp(x * gain_, -32768.0, 32767.0);
        return static_cast<short>(std::lround(v));
    }

    double Tone(double frequency)
    {
        // The phase is accumulated and carried across notes and passages, so a change of frequency
        // bends the wave without a jump. One subtraction is enough, as a step stays far below a
        // full turn at these frequencies.
        phase_ += 2.0 * std::numbers::pi * frequency / kRate;
        if (phase_ > 2.0 * std::numbers::pi)
            phase_ -= 2.0 * std::numbers::pi;
        // The weights add up to 1, so the result never exceeds 1 in magnitude and the gain alone
        // decides whether it clips.
        return 0.6 * std::sin(phase_) + 0.3 * std::sin(2.0 * phase_) + 0.1 * std::sin(3.0 * phase_);
    }

    std::mt19937 rng_;
    Kind kind_ = kSilence;
    unsigned left_ = 0;
    unsigned length_ = 0;
    unsigned noteLeft_ = 0;
    double gain_ = 0.0;
    double vibrato_ = 0.0;
    double from_ = 440.0;
    double to_ = 440.0;
    double frequency_ = 440.0;
    double phase_ = 0.0;
    std::uint64_t clock_ = 0;
};

// A settings change of the kind a user makes between passages, always within the valid ranges.
void ChangeSomething(std::mt19937& rng, ConverterEngine& engine, MidiOutput& output)
{
    // Both bounds are inclusive.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<>(low, high)(rng); };
    switch (pick(0, 9)) {
    case 0: {
        double levels[3] = {-pick(0, 220) * 1.0, -pick(0, 220) * 1.0, -pick(0, 220) * 1.0};
        // The levels are passed in ascending order: draws of -30, -120 and -5 become -120, -30,
        // -5. Equal levels can occur.
        std::sort(std::begin(levels), std::end(levels));
        engine.SetLevels(levels[0], levels[1], levels[2]);
        break;
    }
    case 1:
        engine.SetInstrument(pick(0, 2), pick(0, 25) * 0.0001);
        break;
    case 2: {
        // The upper note is at least 10 above the lower one. The highest low, 98, leaves just 108,
        // so the second draw never gets an empty range.
        const int low = pick(21, 98);
        engine.SetNoteRange(low, pick(low + 10, 108));
        break;
    }
    case 3:
        engine.SetPitchBendRange(pick(1, 36));
        break;
    case 4:
        engine.SetOnsetControl(pick(0, 26));
        break;
    case 5:
        engine.SetScale(pick(0, 1), pick(21, 32), pick(0, 3));
        break;
    case 6:
        engine.CaptureNoisePrint();
        break;
    case 7:
        // Without a noise print the pointer is null and the filter stays as it is. The print is
        // copied first, so SetFilter is not handed the engine's own storage.
        if (const double* print = engine.GetNoisePrint()) {
            const std::vector<double> copy(print, print + 1024);
            engine.SetFilter(pick(0, 1), copy.data(), copy.data());
        }
        break;
    case 8:
        output.SetProgram(pick(0, 127));
        break;
    case 9:
        output.SetOctave(pick(-2, 2));
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    double hours = 24.0;
    unsigned seed = 1;
    long growthLimitKib = 1024;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--hours")
            hours = std::atof(argv[i + 1]);
        else if (option == "--seed")
            seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (option == "--growth-limit-kib")
            growthLimitKib = std::atol(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: %s [--hours H] [--seed N] [--growth-limit-kib K]\n",
                         argv[0]);
            return 2;
        }
    }
    // Rounded down to whole blocks.
    const auto blocks = static_cast<std::uint64_t>(hours * 3600.0 * kRate / kBlock);

    // Each object here uses ones declared before it, and destruction runs in reverse, so the
    // engine goes before the sink, and the sink before the output, capture and device.
    CountingDevice device;
    MidiCapture capture;
    MidiOutput output(&device, &capture, nullptr);
    MidiFileExporter exporter(capture);
    CheckingSink sink(output);
    auto engine = CreateConverterEngine(&sink, std::make_unique<test::FakeCaptureSource>());
    if (!engine) {
        std::fprintf(stderr, "the engine could not be built\n");
        return 1;
    }
    // The capture runs before the device is opened and the first block is processed, because the
    // final check wants every message the device gets in the export as well.
    capture.Start();
    exporter.BuildPrefix(30, "soak");
    output.OpenDevice();

    SoundGenerator generator(seed);
    // A generator of its own, so that the draws for settings do not shift the sequence of sounds.
    std::mt19937 changes(seed + 1);
    std::vector<short> block(kBlock);
    const auto began = std::chrono::steady_clock::now();
    Memory early{};
    // The baseline is read after a tenth of the run, so that memory taken while starting up does
    // not count as growth. With fewer than ten blocks it is read after the first.
    const std::uint64_t earlyBlock = std::max<std::uint64_t>(1, blocks / 10);
    for (std::uint64_t b = 0; b < blocks; ++b) {
        // The chance of one in four is drawn only when a passage begins. The change is made before
        // the passage's first block reaches the engine.
        if (generator.Next(block) && std::uniform_int_distribution<>(0, 3)(changes) == 0)
            ChangeSomething(changes, *engine, output);
        engine->ProcessBlocks(block.data(), kBlock);
        if (b + 1 == earlyBlock)
            early = ReadMemory();
    }
    // Comes before the export, so that whatever it sends is in both the device's hash and the
    // file.
    output.Silence();
    // Read before BuildFile, whose copy of the whole capture would otherwise look like growth.
    const Memory late = ReadMemory();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    // The export: parses, its second track is the capture plus 19 bytes, and it holds exactly
    // what the device was sent (the capture's gap fillers besides).
    const std::vector<std::uint8_t> file = exporter.BuildFile();
    const test::MidiFile parsed = test::ParseMidiFile(file);
    std::uint64_t exported = 0;
    std::uint64_t hash = 14695981039346656037ull;
    std::uint64_t fillers = 0;
    // The order matters: the second track is looked at only once the file has parsed and is known
    // to have two tracks.
    bool exportOk =
        parsed.error.empty() && parsed.tracks.size() == 2 &&
        parsed.tracks[1].length == static_cast<std::uint32_t>(capture.CapturedBytes()) + 19;
    if (exportOk) {
        const auto& events = parsed.tracks[1].events;
        // The first four events of the track are left out of the comparison.
        for (std::size_t i = 4; i < events.size(); ++i) {
            const test::MidiFileEvent& e = events[i];
            // Meta events belong to the file format and are not sent to a device.
            if (e.status == 0xFF)
                continue;
            // Fillers are recognised by note 0 with velocity 0, and counted apart because the
            // device did not receive them.
            if ((e.status == 0x90 || e.status == 0x80) && e.data1 == 0 && e.data2 == 0) {
                ++fillers;
                continue;
            }
            ++exported;
            hash = Fold(hash, e.status, e.data1, e.data2);
        }
        // The count and the hash must both agree, so a lost, added, altered or reordered message
        // fails the export.
        exportOk = exported == device.messages && hash == device.hash;
    }

    // Signed: a process that shrank gives a negative growth, which passes the limit.
    const long growth = late.rssKib - early.rssKib;
    std::printf("audio: %.2f h (%llu blocks, %llu sounding) in %.1f s, %.0f x real time\n",
                blocks * double(kBlock) / kRate / 3600.0, static_cast<unsigned long long>(blocks),
                static_cast<unsigned long long>(sink.sounding), seconds,
                blocks * double(kBlock) / kRate / std::max(seconds, 1e-9));
    std::printf("memory: %ld KiB resident after %llu blocks, %ld KiB at the end (%+ld KiB), "
                "peak %ld KiB before the export\n",
                early.rssKib, static_cast<unsigned long long>(earlyBlock), late.rssKib, growth,
                late.peakKib);
    std::printf("records: %llu, out of range: %llu, engine errors: %d, noise prints: %d\n",
                static_cast<unsigned long long>(sink.records),
                static_cast<unsigned long long>(sink.outOfRange), sink.errors, sink.prints);
    std::printf("capture: %d bytes, %llu messages sent, %llu exported (%llu gap fillers), "
                "export %s%s\n",
                capture.CapturedBytes(), static_cast<unsigned long long>(device.messages),
                static_cast<unsigned long long>(exported), static_cast<unsigned long long>(fillers),
                exportOk ? "complete" : "WRONG",
                parsed.error.empty() ? "" : (": " + parsed.error).c_str());

    // Records must equal blocks, so a block that gave no record, or more than one, fails the run
    // even if every value was in range.
    const bool ok = sink.outOfRange == 0 && sink.records == blocks && sink.errors == 0 &&
                    exportOk && growth <= growthLimitKib;
    if (growth > growthLimitKib)
        std::printf("memory grew by more than %ld KiB\n", growthLimitKib);
    std::printf("%s\n", ok ? "soak passed" : "SOAK FAILED");
    return ok ? 0 : 1;
}
