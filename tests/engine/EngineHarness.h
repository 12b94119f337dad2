#pragma once
// A converter engine on a fake capture source, with a sink that keeps everything it is told.
// Blocks are fed straight into the engine's block function, as the capture thread would.

#include <atomic>
#include <memory>
#include <vector>

#include "engine/ConverterEngine.h"
#include "tests/support/FakeCaptureSource.h"

namespace cantalo::test {

class RecordingSink : public ConverterSink
{
public:
    void OnConverterStopped() override { ++stops; }
    void OnNoisePrintCaptured(const double* print11025, const double* print44100) override
    {
        prints.push_back({print11025, print44100});
    }
    void OnConverterError(int code) override { errors.push_back(code); }

    struct Prints
    {
        const double* print11025;
        const double* print44100;
    };
    std::vector<NoteEvent> records;
    std::vector<const NoteEvent*> recordAddresses;
    std::vector<int> errors;
    std::vector<Prints> prints;
    std::atomic<int> stops{0};

private:
    void OnNote(const NoteEvent& e) override
    {
        records.push_back(e);
        recordAddresses.push_back(&e);
    }
};

struct EngineHarness
{
    EngineHarness()
    {
        auto fake = std::make_unique<FakeCaptureSource>();
        source = fake.get();
        engine = CreateConverterEngine(&sink, std::move(fake));
    }

    // The main panel's defaults: levels of the lever rows 288, 258, 218, notes 36..108,
    // bend range 12, onset sensitivity 13.
    static ConverterSettings PanelSettings()
    {
        ConverterSettings s;
        s.minLevel = (288 - 212) * -1.981981981981982;
        s.onsetLevel = (258 - 212) * -1.981981981981982;
        s.maxLevel = (218 - 212) * -1.981981981981982;
        return s;
    }

    void ApplySettings(const ConverterSettings& s)
    {
        engine->SetLevels(s.minLevel, s.onsetLevel, s.maxLevel);
        engine->SetInstrument(s.method, s.methodParam);
        engine->SetNoteRange(s.lowNote, s.highNote);
        engine->SetPitchBendRange(s.bendRange);
        engine->SetOnsetControl(s.onsetControl);
    }

    const NoteEvent& Feed(const std::vector<short>& samples)
    {
        engine->ProcessBlocks(samples.data(), static_cast<unsigned>(samples.size()));
        return sink.records.back();
    }

    RecordingSink sink;
    FakeCaptureSource* source = nullptr;
    std::unique_ptr<ConverterEngine> engine;
};

} // namespace cantalo::test
