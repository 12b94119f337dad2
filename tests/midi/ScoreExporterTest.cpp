// The score kept from a run's records and written as a file, as the window's export would use
// it: the notes of the records, a complete file in place of an old one, and a failure shown.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "midi/ScoreExporter.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TemporaryDirectory.h"

using namespace cantalo;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A run as the engine reports it: silence, one note of A4 with its samples, silence.
void RecordRun(ScoreExporter& score)
{
    std::vector<double> silent(2048, 0.0);
    std::vector<double> tone(2048);
    for (int n = 0; n < 2048; ++n)
        tone[n] = 0.3 * std::sin(2.0 * M_PI * 440.0 * n / 44100.0);
    NoteEvent e;
    e.waveformCount = 2048;
    for (int block = 0; block < 40; ++block) {
        const bool sounding = block >= 10 && block < 30;
        e.note = sounding ? 69 : 0;
        e.volume = sounding ? 100 : 0;
        e.frequency = sounding ? 440.0 : 0.0;
        e.level = sounding ? -30.0 : -200.0;
        e.waveform = sounding ? tone.data() : silent.data();
        score.Record(e);
    }
}

} // namespace

TEST(ScoreExporter, ARunsRecordsAreWrittenAsACompleteScoreOrAFailureIsShown)
{
    const test::TemporaryDirectory folder{"orc-score"};
    ASSERT_TRUE(folder.IsCreated());
    test::RecordingPresenter messages;
    ScoreExporter score(&messages);
    RecordRun(score);
    ASSERT_EQ(score.Records().size(), 40u);

    // One note, starting where the tone's samples begin.
    const auto notes = score.Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].note, 69);
    EXPECT_NEAR(notes[0].start, 10 * score::kBlockSeconds, 0.03);

    const fs::path path = folder.Path() / "score.mid";
    std::ofstream(path) << "old";
    ASSERT_TRUE(score.ExportTo(path.string(), {}));
    const std::vector<std::uint8_t> expected = score.BuildFile({});
    EXPECT_EQ(ReadAll(path), std::string(expected.begin(), expected.end()));
    EXPECT_TRUE(messages.shown.empty());

    const std::string missing = (folder.Path() / "no" / "score.mid").string();
    EXPECT_FALSE(score.ExportTo(missing, {}));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text.rfind("Failed to save MIDI file:\n" + missing + "\n", 0), 0u)
        << messages.shown[0].text;
    EXPECT_FALSE(fs::exists(missing));

    // A new run forgets the last one.
    score.Clear();
    EXPECT_TRUE(score.Notes().empty());
}
