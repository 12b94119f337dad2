// The converter engine fed with arbitrary sound and arbitrary valid settings changes between
// its blocks, its records played by a MIDI output into a capture store. The input is a list of
// steps: a block of sound (silence, a tone, a glide, noise, a clipped square, a click train or
// the input's own bytes as samples), a change of one setting within its valid range, an onset
// trigger or a noise-print capture. At most 48 blocks a run. Checks on every record: note
// 0..127, volume 0..127, bend 0..16383 (or the
// no-note marker 128, 64 on a silent record), brightness 0..127, frequency finite and not negative.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/ConverterEngine.h"
#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzCheck.h"
#include "midi/MidiCapture.h"
#include "midi/MidiOutput.h"
#include "tests/support/FakeCaptureSource.h"

namespace {

using namespace cantalo;

constexpr unsigned kBlock = ConverterEngine::kBlockSize;
constexpr int kMostBlocks = 48;

class CheckingSink final : public ConverterSink
{
public:
    explicit CheckingSink(MidiOutput& output) : output_(output) {}

    void OnConverterStopped() override {}
    void OnNoisePrintCaptured(const double*, const double*) override {}
    void OnConverterError(int) override { ++errors; }

    int records = 0;
    int errors = 0;

private:
    void OnNote(const NoteEvent& e) override
    {
        ORC_FUZZ_CHECK(e.note <= 127);
        ORC_FUZZ_CHECK(e.volume <= 127);
        // 0..16383 together; a record without a note carries the marker 128, 64 instead.
        const bool marker = e.note == 0 && e.volume == 0 && e.bendLsb == 128 && e.bendMsb == 64;
        ORC_FUZZ_CHECK(marker || (e.bendLsb <= 127 && e.bendMsb <= 127));
        ORC_FUZZ_CHECK(e.brightness <= 127);
        ORC_FUZZ_CHECK(e.kind <= 2);
        ORC_FUZZ_CHECK(std::isfinite(e.frequency) && e.frequency >= 0.0);
        ++records;
        output_.ApplyEvent(e);
    }
    MidiOutput& output_;
};

short Clamp(double v)
{
    return static_cast<short>(std::lround(std::fmax(-32768.0, std::fmin(32767.0, v))));
}

// One block of sound of the kind the input chooses.
void MakeBlock(fuzz::FuzzBytes& in, std::vector<short>& block, double& phase)
{
    const int kind = in.Byte() % 7;
    const double amplitude = in.Real(0.0, 40000.0);
    const double f0 = in.Real(20.0, 5000.0);
    const double f1 = kind == 2 ? in.Real(20.0, 5000.0) : f0;
    std::uint32_t seed = in.Word() * 2654435761u + 1;
    const auto bytes = kind == 6 ? in.Take(2 * kBlock) : std::span<const std::uint8_t>{};
    for (unsigned n = 0; n < kBlock; ++n) {
        double v = 0.0;
        switch (kind) {
        case 0: // silence
            break;
        case 1: // tone with harmonics
        case 2: // glide
            phase += 2.0 * std::numbers::pi * (f0 + (f1 - f0) * n / kBlock) / 44100.0;
            v = amplitude *
                (std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase));
            break;
        case 3: // noise
            seed = seed * 1664525u + 1013904223u;
            v = amplitude * (static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
            break;
        case 4: // clipped square
            phase += 2.0 * std::numbers::pi * f0 / 44100.0;
            v = std::sin(phase) >= 0.0 ? 32767.0 : -32768.0;
            break;
        case 5: // clicks
            v = n % (1 + static_cast<unsigned>(f0) % 512) == 0 ? amplitude : 0.0;
            break;
        case 6: // the input's own bytes, repeated
            if (!bytes.empty()) {
                const std::size_t at = (2 * n) % bytes.size();
                const std::size_t next = (at + 1) % bytes.size();
                block[n] = static_cast<short>(bytes[at] | bytes[next] << 8);
                continue;
            }
            break;
        }
        block[n] = Clamp(v);
    }
}

// One valid settings change, as the panel or the command line can make it.
void ChangeSetting(fuzz::FuzzBytes& in, ConverterEngine& engine, std::array<double, 1024>& print)
{
    switch (in.Byte() % 10) {
    case 0: {
        double levels[3] = {in.Real(-220.0, 0.0), in.Real(-220.0, 0.0), in.Real(-220.0, 0.0)};
        std::sort(std::begin(levels), std::end(levels));
        ORC_FUZZ_CHECK(engine.SetLevels(levels[0], levels[1], levels[2]) == 0);
        break;
    }
    case 1:
        ORC_FUZZ_CHECK(engine.SetInstrument(in.Range(0, 2), in.Real(0.0, 0.0025)) == 0);
        break;
    case 2: {
        const int low = in.Range(21, 98);
        ORC_FUZZ_CHECK(engine.SetNoteRange(low, in.Range(low + 10, 108)) == 0);
        break;
    }
    case 3:
        ORC_FUZZ_CHECK(engine.SetPitchBendRange(in.Range(1, 36)) == 0);
        break;
    case 4:
        ORC_FUZZ_CHECK(engine.SetCalibration(in.Range(-600, 600)) == 0);
        break;
    case 5:
        ORC_FUZZ_CHECK(engine.SetOnsetControl(in.Range(0, 26)) == 0);
        break;
    case 6:
        ORC_FUZZ_CHECK(engine.SetScale(in.Range(0, 1), in.Range(21, 32), in.Range(0, 3)) == 0);
        break;
    case 7: {
        // A print of the engine's own capture, or one of any finite level.
        const double* own = engine.GetNoisePrint();
        const double level = in.Real(-400.0, 400.0);
        for (std::size_t i = 0; i < print.size(); ++i)
            print[i] = own != nullptr && level > 0.0 ? own[i] : level;
        ORC_FUZZ_CHECK(engine.SetFilter(in.Range(0, 1), print.data(), print.data()) == 0);
        break;
    }
    case 8:
        engine.TriggerOnset();
        break;
    case 9:
        engine.CaptureNoisePrint();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzBytes in(data, size);
    MidiCapture capture;
    capture.Start();
    MidiOutput output(nullptr, &capture, nullptr);
    CheckingSink sink(output);
    const std::unique_ptr<ConverterEngine> engine =
        CreateConverterEngine(&sink, std::make_unique<test::FakeCaptureSource>());
    ORC_FUZZ_CHECK(engine != nullptr);

    std::vector<short> block(kBlock);
    std::array<double, 1024> print{};
    double phase = 0.0;
    int blocks = 0;
    while (!in.Empty() && blocks < kMostBlocks) {
        if (in.Byte() % 3 != 0) {
            MakeBlock(in, block, phase);
            engine->ProcessBlocks(block.data(), kBlock);
            ++blocks;
        } else {
            ChangeSetting(in, *engine, print);
        }
    }
    ORC_FUZZ_CHECK(sink.records == blocks);
    ORC_FUZZ_CHECK(sink.errors == 0);
    output.Silence();
    ORC_FUZZ_CHECK(output.SoundingNote() == 0);
    return 0;
}
