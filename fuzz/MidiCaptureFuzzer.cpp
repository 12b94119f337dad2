// The capture store and the MIDI file export fed with arbitrary message sequences, runs of
// silent frames, new captures and new file beginnings. Every export must parse as a Standard
// MIDI File of two tracks whose second track is the captured bytes plus its 19 bytes of set-up
// and end, ending with the end-of-track event, and must hold every recorded message in order
// (the capture's own gap fillers in between).

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "fuzz/FuzzCheck.h"
#include "midi/ChannelMessages.h"
#include "midi/MidiCapture.h"
#include "midi/MidiFileExporter.h"
#include "tests/support/StandardMidiFile.h"

namespace {

using namespace cantalo;

struct Event
{
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
    bool operator==(const Event&) const = default;
};

void CheckExport(MidiCapture& capture, MidiFileExporter& exporter, bool prefixBuilt,
                 const std::vector<Event>& recorded)
{
    const std::vector<std::uint8_t> file = exporter.BuildFile();
    if (!prefixBuilt || !capture.CaptureAvailable()) {
        ORC_FUZZ_CHECK(file.empty());
        return;
    }
    ORC_FUZZ_CHECK(!file.empty());
    const test::MidiFile parsed = test::ParseMidiFile(file);
    if (!parsed.error.empty())
        std::fprintf(stderr, "export does not parse: %s\n", parsed.error.c_str());
    ORC_FUZZ_CHECK(parsed.error.empty());
    ORC_FUZZ_CHECK(parsed.format == 1 && parsed.division == 11025 && parsed.tracks.size() == 2);
    ORC_FUZZ_CHECK(parsed.tracks[1].length ==
                   static_cast<std::uint32_t>(capture.CapturedBytes()) + 19);
    ORC_FUZZ_CHECK(file.size() >= 3 && file[file.size() - 3] == 0xFF &&
                   file[file.size() - 2] == 0x2F && file[file.size() - 1] == 0x00);
    std::vector<Event> events;
    for (const test::MidiFileEvent& e : parsed.tracks[1].events)
        if (e.status != 0xFF)
            events.push_back({e.status, e.data1, e.data2});

    // The set-up (program, pitch-bend range), then what was recorded, in order; whatever else
    // stands between them is a gap filler: note 0 on or off with velocity 0.
    ORC_FUZZ_CHECK(events.size() >= 4 + recorded.size());
    std::size_t next = 0;
    for (std::size_t i = 4; i < events.size(); ++i) {
        if (next < recorded.size() && events[i] == recorded[next]) {
            ++next;
            continue;
        }
        const Event& e = events[i];
        ORC_FUZZ_CHECK((e.status == midi::kNoteOn || e.status == midi::kNoteOff) && e.data1 == 0 &&
                       e.data2 == 0);
    }
    ORC_FUZZ_CHECK(next == recorded.size());
}

// One frame at a time, as the MIDI output adds them (left out of coverage: see
// coverage-ignore.txt).
__attribute__((noinline)) void AddSilentFrames(MidiCapture& capture, std::uint32_t frames)
{
    for (std::uint32_t i = 0; i < frames; ++i)
        capture.AddSilentFrame();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzBytes in(data, size);
    MidiCapture capture;
    MidiFileExporter exporter(capture);
    bool prefixBuilt = false;
    std::vector<Event> recorded; // since the last Start
    int exports = 0;
    int longSilences = 0;

    while (!in.Empty()) {
        switch (in.Byte() % 8) {
        case 0:
        case 1:
        case 2: {
            const std::uint8_t status = in.Byte();
            const std::uint8_t data1 = in.Byte();
            const std::uint8_t data2 = in.Byte();
            const std::int32_t before = capture.CapturedBytes();
            capture.RecordMessage(status, data1, data2);
            const std::uint8_t kind = status & 0xF0;
            const bool kept = kind == midi::kNoteOff || kind == midi::kNoteOn ||
                              kind == midi::kControlChange || kind == midi::kProgramChange ||
                              kind == midi::kPitchBend;
            if (capture.CaptureAvailable() && kept) {
                recorded.push_back(
                    {kind, static_cast<std::uint8_t>(data1 & 0x7F),
                     static_cast<std::uint8_t>(kind == midi::kProgramChange ? 0 : data2 & 0x7F)});
                ORC_FUZZ_CHECK(capture.CapturedBytes() > before);
            } else {
                ORC_FUZZ_CHECK(capture.CapturedBytes() == before);
            }
            break;
        }
        case 3: {
            const std::uint32_t frames = in.Byte();
            const std::uint32_t pending = capture.SilentFrames();
            AddSilentFrames(capture, frames);
            ORC_FUZZ_CHECK(capture.SilentFrames() == pending + frames);
            break;
        }
        case 4: {
            // Long silences: up to seven hours of frames, past the long-gap blocks' threshold;
            // a few a run are enough to cross it several times.
            const std::uint32_t frames = static_cast<std::uint32_t>(in.Word()) * 8;
            if (++longSilences <= 3)
                AddSilentFrames(capture, frames);
            break;
        }
        case 5:
            capture.Start();
            recorded.clear();
            ORC_FUZZ_CHECK(capture.CapturedBytes() == 0);
            break;
        case 6:
            if (++exports <= 8)
                CheckExport(capture, exporter, prefixBuilt, recorded);
            break;
        case 7: {
            const int program = in.Byte();
            const auto name = in.Take(in.Byte());
            exporter.BuildPrefix(
                program, std::string(reinterpret_cast<const char*>(name.data()), name.size()));
            ORC_FUZZ_CHECK(exporter.TrackNameText().size() <= MidiFileExporter::kMaxTrackNameBytes);
            prefixBuilt = true;
            break;
        }
        }
    }
    CheckExport(capture, exporter, prefixBuilt, recorded);
    return 0;
}
