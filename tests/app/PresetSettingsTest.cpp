// The panel's settings as the converter and the MIDI output take them.
#include <gtest/gtest.h>

#include "app/PresetSettings.h"
#include "tests/support/RecordingPresenter.h"

using namespace cantalo;
using namespace cantalo::presets;

TEST(PresetSettings, LeversConvertAsThePanelDoes)
{
    // The level falls linearly by 220 over the 111 positions from 212 to 323, so a higher position
    // means a lower level. Position 218 gives -(218 - 212) * 220 / 111 = -11.89.
    EXPECT_DOUBLE_EQ(LeverLevel(212), 0.0);
    EXPECT_DOUBLE_EQ(LeverLevel(323), -220.0);
    EXPECT_DOUBLE_EQ(LeverLevel(218), -11.891891891891892);
    // Positions count white keys only: 0, 1 and 2 give 21, 23 and 24, skipping 22, and 51 gives
    // 108, the last key. Positions outside 0 to 51 give note 0.
    const int notes[][2] = {{0, 21}, {1, 23}, {2, 24}, {9, 36}, {51, 108}, {52, 0}, {-1, 0}};
    for (const auto& n : notes)
        EXPECT_EQ(LeverNote(n[0]), n[1]) << n[0];
}

TEST(PresetSettings, DefaultsStartTheConverterAsThePanelDoes)
{
    Preset p;
    // This is the one field changed from a fresh Preset; the values expected below otherwise rest
    // on the defaults.
    p.noiseReduction = true;
    const ConverterSettings s = ToConverterSettings(p);
    // By the lever scale these three levels belong to positions 218, 258 and 288: 46 steps below
    // 212 give -91.17, and 76 steps give -150.63.
    EXPECT_NEAR(s.maxLevel, -11.89, 0.01);
    EXPECT_NEAR(s.onsetLevel, -91.17, 0.01);
    EXPECT_NEAR(s.minLevel, -150.63, 0.01);
    EXPECT_EQ(s.method, 0);
    EXPECT_EQ(s.methodParam, 0.00025);
    EXPECT_EQ(s.lowNote, 36);
    EXPECT_EQ(s.highNote, 108);
    EXPECT_EQ(s.bendRange, 12);
    EXPECT_EQ(s.calibration, 0);
    EXPECT_EQ(s.onsetControl, 13);
    EXPECT_EQ(s.filterMode, 1);
    // Addresses are compared here, not contents. The settings point into the preset's own arrays,
    // so the preset must outlive any use of them.
    EXPECT_EQ(s.noisePrint11025, p.noisePrint0.data());
    EXPECT_EQ(s.noisePrint44100, p.noisePrint1.data());

    p.channel = 4;
    p.program = 73;
    p.octave = -1;
    p.brightnessEffect = true;
    p.midiOutEnabled = false;
    p.volumeChangeMode = 1;
    const MidiOutput::Settings m = ToMidiSettings(p);
    // Neither deviceId nor pitchBendEffect is set in this test, so both expectations hold for an
    // otherwise untouched preset.
    EXPECT_EQ(m.deviceId, -1);
    EXPECT_EQ(m.channel, 4);
    EXPECT_EQ(m.program, 73);
    EXPECT_EQ(m.octave, -1);
    EXPECT_TRUE(m.brightnessEffect);
    EXPECT_FALSE(m.midiOutEnabled);
    EXPECT_TRUE(m.pitchBendEffect);
    EXPECT_EQ(m.volumeChangeMode, 1);
}

// Note levers and volume levers are judged as two separate groups. A broken group goes back as a
// whole to the positions in before, while the other group keeps what was loaded.
TEST(PresetSettings, BrokenLeverRelationsKeepTheLeversBeforeAndNameTheFile)
{
    struct Case
    {
        const char* what;
        int low, high, max, onset, min;
        bool notesKept, levelsKept;
    };
    const Case cases[] = {
        {"all in order", 3, 10, 212, 215, 218, true, true},
        {"note levers 6 apart", 3, 9, 218, 258, 288, false, true},
        {"note levers crossed", 40, 20, 218, 258, 288, false, true},
        {"onset 2 below maximum", 9, 51, 218, 220, 288, true, false},
        {"minimum above onset", 9, 51, 218, 258, 250, true, false},
        {"both broken", 9, 12, 300, 258, 212, false, false},
    };
    // These positions are in order themselves and differ from the loaded ones in every row that
    // falls back, so a lever left unrestored shows up.
    Preset before;
    before.lowNotePosition = 2;
    before.highNotePosition = 30;
    before.maxLevelPosition = 230;
    before.onsetLevelPosition = 260;
    before.minLevelPosition = 300;
    for (const Case& c : cases) {
        Preset loaded;
        loaded.lowNotePosition = c.low;
        loaded.highNotePosition = c.high;
        loaded.maxLevelPosition = c.max;
        loaded.onsetLevelPosition = c.onset;
        loaded.minLevelPosition = c.min;
        // A field outside both lever groups must survive even when both are rejected.
        loaded.program = 55;
        test::RecordingPresenter messages;

        const bool whole = CheckPresetRelations(loaded, before, "/p/Voice.set", &messages);

        // One broken group is enough for a false result, though the rest of the preset stays
        // loaded.
        EXPECT_EQ(whole, c.notesKept && c.levelsKept) << c.what;
        EXPECT_EQ(loaded.lowNotePosition, c.notesKept ? c.low : 2) << c.what;
        EXPECT_EQ(loaded.highNotePosition, c.notesKept ? c.high : 30) << c.what;
        EXPECT_EQ(loaded.maxLevelPosition, c.levelsKept ? c.max : 230) << c.what;
        EXPECT_EQ(loaded.onsetLevelPosition, c.levelsKept ? c.onset : 260) << c.what;
        EXPECT_EQ(loaded.minLevelPosition, c.levelsKept ? c.min : 300) << c.what;
        EXPECT_EQ(loaded.program, 55) << c.what;
        int noteMessages = 0;
        int levelMessages = 0;
        for (const auto& shown : messages.shown) {
            EXPECT_EQ(shown.kind, kMessageError);
            EXPECT_NE(shown.text.find("/p/Voice.set"), std::string::npos) << shown.text;
            // The comparison adds 1 for a message holding the phrase and 0 otherwise, so the
            // totals show that each broken group is reported exactly once.
            noteMessages += shown.text.find("note lever") != std::string::npos;
            levelMessages += shown.text.find("volume levers") != std::string::npos;
        }
        EXPECT_EQ(noteMessages, c.notesKept ? 0 : 1) << c.what;
        EXPECT_EQ(levelMessages, c.levelsKept ? 0 : 1) << c.what;
    }
}

// The five zooms form a single group: one unsupported value sends all five back, even those that
// were acceptable.
TEST(PresetSettings, ZoomsTheScopeDoesNotHaveKeepTheZoomsBefore)
{
    struct Case
    {
        const char* what;
        int zoom, envelope, waveform, spectrum, autoScale;
        bool kept;
    };
    const Case cases[] = {
        {"automatic and every scale", 0, 1, 64, 32, 8, true},
        {"zoom x3", 3, 0, 0, 1, 0, false},
        {"envelope x128", 0, 128, 0, 1, 0, false},
        {"waveform x6", 0, 0, 6, 1, 0, false},
        {"spectrum x48", 0, 0, 0, 48, 0, false},
        {"automatic scale x5", 0, 0, 0, 1, 5, false},
    };
    // In each rejected row all five loaded values differ from these, so a partial fallback cannot
    // pass unnoticed.
    Preset before;
    before.zoomSetting = 4;
    before.envelopeZoom = 4;
    before.waveformZoom = 2;
    before.spectrumZoom = 16;
    before.autoZoomScale = 8;
    for (const Case& c : cases) {
        Preset loaded;
        loaded.zoomSetting = c.zoom;
        loaded.envelopeZoom = c.envelope;
        loaded.waveformZoom = c.waveform;
        loaded.spectrumZoom = c.spectrum;
        loaded.autoZoomScale = c.autoScale;
        // The display mode is not part of the zoom group and must stay as loaded.
        loaded.displayMode = DisplayMode::kSpectrum;
        test::RecordingPresenter messages;

        EXPECT_EQ(CheckPresetRelations(loaded, before, "/p/Scope.set", &messages), c.kept)
            << c.what;

        // All five as loaded, or all five as before.
        const int got[] = {loaded.zoomSetting, loaded.envelopeZoom, loaded.waveformZoom,
                           loaded.spectrumZoom, loaded.autoZoomScale};
        const int asLoaded[] = {c.zoom, c.envelope, c.waveform, c.spectrum, c.autoScale};
        const int asBefore[] = {4, 4, 2, 16, 8};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], c.kept ? asLoaded[i] : asBefore[i]) << c.what << " zoom " << i;
        EXPECT_EQ(loaded.displayMode, DisplayMode::kSpectrum) << c.what;
        // This has to be an ASSERT, because shown[0] is read below and must exist. A wrong count
        // ends the whole test, including the remaining rows.
        ASSERT_EQ(messages.shown.size(), c.kept ? 0u : 1u) << c.what;
        if (!c.kept) {
            EXPECT_EQ(messages.shown[0].kind, kMessageError);
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means the message begins with this text.
            EXPECT_EQ(messages.shown[0].text.rfind("Invalid preset content in /p/Scope.set:", 0),
                      0u)
                << messages.shown[0].text;
        }
    }
}
