// Writes the fuzz targets' seed corpora: a few small valid inputs of each kind, from which the
// fuzzers mutate. Run from the build as
//   fuzz/orc_fuzz_write_seeds <source>/fuzz/corpus
// and commit what changed; the same bytes are written each time.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "app/Preset.h"
#include "tests/support/SoundFile.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Creates the missing folders above the file and replaces a file already there, so a second run
// leaves the same contents. The temporary stream closes at the end of its statement.
void Save(const fs::path& path, const Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Builds the layout the preset target reads: one byte for the number of MIDI devices, which it
// takes modulo 4, then the encoded preset file.
Bytes PresetSeed(int deviceCount, const cantalo::Preset& preset)
{
    Bytes bytes{static_cast<std::uint8_t>(deviceCount)};
    const Bytes file = cantalo::EncodePreset(preset);
    bytes.insert(bytes.end(), file.begin(), file.end());
    return bytes;
}

void PresetSeeds(const fs::path& dir)
{
    cantalo::Preset preset;
    Save(dir / "default.bin", PresetSeed(0, preset));
    cantalo::Preset violin;
    violin.program = 40;
    violin.octave = 1;
    violin.lowNotePosition = 20;
    violin.highNotePosition = 27; // the narrowest range
    // The positions fall from the least level to the greatest, here in steps of 3.
    violin.minLevelPosition = 300;
    violin.onsetLevelPosition = 297;
    violin.maxLevelPosition = 294; // the closest levers
    violin.deviceId = 2;
    violin.noiseReduction = true;
    violin.noisePrintCaptured = true;
    // The two prints get different curves: the first falls by 1 every 64 entries (entry 64 is
    // -41), the second swings within 1 of -60.
    for (std::size_t i = 0; i < violin.noisePrint0.size(); ++i) {
        violin.noisePrint0[i] = -40.0 - static_cast<double>(i) / 64.0;
        violin.noisePrint1[i] = -60.0 + std::sin(static_cast<double>(i));
    }
    // With three devices the valid ids end at 2, so this preset names the last one.
    Save(dir / "narrow-levers-device-2.bin", PresetSeed(3, violin));
    cantalo::Preset crossed;
    // These positions are only 4 apart, against 7 in the narrowest range above, which gives the
    // check of the lever relations something to act on.
    crossed.lowNotePosition = 40;
    crossed.highNotePosition = 44;
    crossed.minLevelPosition = 220;
    crossed.channel = 15;
    crossed.octave = -7;
    Save(dir / "crossed-levers.bin", PresetSeed(1, crossed));
    Bytes shortFile = PresetSeed(0, preset);
    // The device byte counts towards the 100, which leaves 99 bytes of file. The target accepts
    // only files of kPresetFileSize, so this seed leads into the refusal path.
    shortFile.resize(100);
    Save(dir / "short.bin", shortFile);
}

void AudioSeeds(const fs::path& dir)
{
    // The sound files do not go through Save, so their folder is made here.
    fs::create_directories(dir);
    struct Seed
    {
        const char* name;
        int format;
        int rate;
        int channels;
        int frames;
    };
    // The table varies container, sample format, rate and channel count while keeping the files
    // small. The last entry lasts 40 / 100 = 0.4 s, which at 44100 Hz would be 17640 frames: few
    // bytes, much resampling.
    const Seed seeds[] = {
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, 4200},
        {"stereo48k.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, 2300},
        {"float8k.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, 800},
        {"pcm24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 22050, 1, 1200},
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, 600},
        {"mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 4200},
        {"mono.au", SF_FORMAT_AU | SF_FORMAT_ULAW, 16000, 1, 900},
        {"adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 44100, 1, 2100},
        {"tiny-rate.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 100, 1, 40},
    };
    for (const Seed& s : seeds) {
        std::vector<double> samples(static_cast<std::size_t>(s.frames) * s.channels);
        // Samples are interleaved, so frame 1 of a stereo file fills entries 2 and 3, and both
        // channels carry the same half-scale sine. At a rate of 100 the 440 Hz sine folds down to
        // 40 Hz.
        for (int n = 0; n < s.frames; ++n)
            for (int c = 0; c < s.channels; ++c)
                samples[static_cast<std::size_t>(n) * s.channels + c] =
                    0.5 * std::sin(2.0 * std::numbers::pi * 440.0 * n / s.rate);
        cantalo::test::WriteSoundFile(dir / s.name, samples, s.rate, s.channels, s.format);
    }
}

// An export has content only after a file beginning was built and a capture is available, so each
// seed has its steps 7 and 5 before the first 6.
void CaptureSeeds(const fs::path& dir)
{
    // Steps: 0-2 a message (status, data1, data2), 3 silent frames (count), 4 long silence
    // (count / 8, two bytes), 5 a new capture, 6 an export, 7 a new file beginning (program,
    // name length, name).
    Save(dir / "note.bin", {7,   30, 4, 'u',  's', 'e',  'r', 5,   0, 0xC0, 30,  0,  0, 0xB0,
                            101, 0,  3, 10,   0,   0x90, 69,  100, 0, 0xE0, 0,   64, 0, 0xE0,
                            0,   64, 0, 0x80, 69,  0,    3,   40,  0, 0xB0, 123, 0,  6});
    // The target multiplies the two count bytes by 8: 0x8000 gives 262144 silent frames before the
    // note and 0xFFFF gives 524280 after the first export.
    Save(dir / "long-silence.bin",
         {7, 0, 0, 5, 4, 0x80, 0x00, 0, 0x90, 60, 90, 6, 4, 0xFF, 0xFF, 0, 0xB0, 123, 0, 6});
    // The second step 5 discards the first note, so only the later one is expected in the exports.
    // The name length 3 counts bytes, two of them one UTF-8 letter. The 0xF0 and 0xD0 messages are
    // kinds the target expects the capture to ignore, so the last export holds the same messages
    // as the one before.
    Save(dir / "restart.bin", {5, 0,    0x90, 64, 80, 7, 127,  3, 0xC3, 0xA9, 'e',  5, 3, 200,
                               0, 0x90, 1,    1,  6,  0, 0xF0, 1, 2,    0,    0xD0, 5, 5, 6});
}

// Two-byte values are read high byte first and scaled over their range: 0x8000 of 0 to 40000 is an
// amplitude of about 20000, and 0x0800 of 20 to 5000 is about 176 Hz.
void EngineSeeds(const fs::path& dir)
{
    // Steps: a first byte not divisible by 3 is a block (kind, amplitude, frequency, frequency,
    // seed...), one divisible by 3 a settings change (which, values...).
    Save(dir / "tone.bin",
         {1, 1, 0x80, 0, 0x08, 0, 0, 0, 0, 0, 1, 1, 0x80, 0, 0x08, 0, 0, 0, 0, 0,
          1, 1, 0x80, 0, 0x08, 0, 0, 0, 0, 0, 1, 1, 0x80, 0, 0x08, 0, 0, 0, 0, 0,
          1, 0, 0,    0, 0,    0, 0, 0, 0, 0, 1, 0, 0,    0, 0,    0, 0, 0, 0, 0});
    // The first step sets the note range: 20 gives the low note 21 + 20 = 41, and 3 gives the high
    // note 41 + 10 + 3 = 54.
    Save(dir / "glide-settings.bin",
         {3,    2, 20,   3, 5, 7, 3, 3, 12, 1, 2, 0x60, 0, 0x04, 0, 0x20, 0, 0,    0, 2, 2, 0x60, 0,
          0x04, 0, 0x20, 0, 0, 0, 3, 5, 26, 3, 8, 1,    2, 0x60, 0, 0x04, 0, 0x20, 0, 0, 0});
    // The capture request (3, 9) stands before the first noise block, whose 0x4000 gives an
    // amplitude of about 10000.
    Save(dir / "noise-print.bin",
         {3,    9,    1, 3, 0x40, 0,    0, 0, 0, 0,    0x12, 0x34, 1,    3, 0x40, 0, 0, 0, 0, 0,
          0x56, 0x78, 3, 7, 0xFF, 0xFF, 1, 1, 1, 0x40, 0,    0x10, 0,    0, 0,    0, 0, 1, 4, 0,
          0,    0x02, 0, 0, 0,    0,    0, 2, 5, 0xFF, 0xFF, 0x00, 0x40, 0, 0,    0, 0});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // Each target has its own folder, since the same bytes mean something different to each.
    // Nothing is deleted, so a seed renamed here leaves its old file behind.
    PresetSeeds(root / "preset");
    AudioSeeds(root / "audio_file");
    CaptureSeeds(root / "midi_capture");
    EngineSeeds(root / "engine");
    return 0;
}
