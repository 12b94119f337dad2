/*
 * Builds the texts of the instrument menu from two constant tables, one of program names and one
 * of group titles, both holding the "&" that marks the accelerator letter. The menu text is a
 * number followed by the marked name, and the display text is that same menu text with its "&"
 * taken out, so the two cannot drift apart. Numbers outside the tables give an empty text instead
 * of an error.
 */
#include "app/GeneralMidi.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace cantalo::gm {

namespace {

// With the "&" before each item's accelerator letter, unique within its group.
constexpr std::array<std::string_view, kPrograms> kMarkedNames = {
    // Piano
    "&Acoustic Grand Piano",
    "&Bright Acoustic Piano",
    "&Electric Grand Piano",
    "&Honky-tonk Piano",
    "Electric &Piano 1",
    "Electric Piano &2",
    "Ha&rpsichord",
    "&Clavi",
    // Chromatic Percussion
    "&Celesta",
    "&Glockenspiel",
    "&Music Box",
    "&Vibraphone",
    "M&arimba",
    "&Xylophone",
    "&Tubular Bell",
    "&Dulcimer",
    // Organ
    "&Drawbar Organ",
    "&Percussive Organ",
    "&Rock Organ",
    "&Church Organ",
    "Reed &Organ",
    "&Accordion",
    "&Harmonica",
    "&Tango Accordion",
    // Guitar
    "&Acoustic Guitar (nylon)",
    "Acoustic &Guitar (steel)",
    "Electric Guitar (&Jazz)",
    "Electric Guitar (&clean)",
    "Electric Guitar (&muted)",
    "&Overdriven Guitar",
    "&Distortion Guitar",
    "Guitar &harmonics",
    // Bass
    "&Acoustic Bass",
    "&Electric Bass (finger)",
    "Electric &Bass (pick)",
    "&Fretless Bass",
    "&Slap Bass 1",
    "Slap Bass &2",
    "Synth Bass &1",
    "S&ynth Bass 2",
    // Orchestra
    "&Violin",
    "V&iola",
    "&Cello",
    "C&ontrabass",
    "&Tremolo Strings",
    "&Pizzicato Strings",
    "Orchestral &Harp",
    "Ti&mpani",
    // Ensemble
    "&String Ensemble 1",
    "String &Ensemble 2",
    "SynthStrings &1",
    "SynthStrings &2",
    "&Choir Aahs",
    "&Voice Oohs",
    "S&ynth Voice",
    "&Orchestra Hit",
    // Brass
    "&Trumpet",
    "T&rombone",
    "T&uba",
    "&Muted Trumpet",
    "&French Horn",
    "&Brass Section",
    "&SynthBrass 1",
    "SynthBrass &2",
    // Reed
    "&Soprano Sax",
    "&Alto Sax",
    "&Tenor Sax",
    "&Baritone Sax",
    "&Oboe",
    "&English Horn",
    "Bassoo&n",
    "&Clarinet",
    // Pipe
    "&Piccolo",
    "&Flute",
    "&Recorder",
    "P&an Flute",
    "&Blown Bottle",
    "&Shakuhachi",
    "&Whistle",
    "&Ocarina",
    // Synth Lead
    "&Lead 1 (square)",
    "Lead &2 (sawtooth)",
    "Lead &3 (calliope)",
    "Lead &4 (chiff)",
    "Lead &5 (charang)",
    "Lead &6 (voice)",
    "Lead &7 (fifths)",
    "Lead &8 (bass + lead)",
    // Synth Pad
    "&Pad 1 (new age)",
    "Pad &2 (warm)",
    "Pad &3 (polysynth)",
    "Pad &4 (choir)",
    "Pad &5 (bowed)",
    "Pad 6 (&Metallic)",
    "Pad &7 (halo)",
    "Pad &8 (sweep)",
    // Synth SFX
    "&FX 1 (rain)",
    "FX &2 (soundtrack)",
    "FX &3 (crystal)",
    "FX &4 (atmosphere)",
    "FX &5 (brightness)",
    "FX &6 (goblins)",
    "FX &7 (echoes)",
    "FX &8 (sci-fi)",
    // Ethnic
    "&Sitar",
    "&Banjo",
    "S&hamisen",
    "&Koto",
    "K&alimba",
    "Bag &pipe",
    "&Fiddle",
    "Sha&nai",
    // Percussive
    "&Tinkle Bell",
    "&Agogo",
    "&Steel Drums",
    "&Woodblock",
    "Taiko &Drum",
    "&Melodic Tom",
    "S&ynth Drum",
    "&Reverse Cymbal",
    // Sound Effects
    "&Guitar Fret Noise",
    "&Breath Noise",
    "&Seashore",
    "Bird &Tweet",
    "Telephone &Ring",
    "&Helicopter",
    "&Applause",
    "G&unshot",
};

// Indexed by group number, reading each row from left to right. The order must match the blocks of
// eight in kMarkedNames: program 40, the first of block 40 / 8 = 5, belongs under "O&rchestra".
constexpr std::array<std::string_view, kGroups> kGroupTexts = {
    "&Piano",      "&Chromatic Percussion",
    "&Organ",      "&Guitar",
    "&Bass",       "O&rchestra",
    "&Ensemble",   "Br&ass",
    "&Reed",       "P&ipe",
    "Synth &Lead", "Synth Pa&d",
    "Synth SF&X",  "E&thnic",
    "Perc&ussive", "&Sound Effects"};

std::string WithoutAmpersands(std::string_view text)
{
    std::string plain(text);
    // std::remove moves the kept characters forward and returns their new end; erase then cuts off
    // what is left behind it. "Ha&rpsichord" becomes "Harpsichord". An "&" meant to be read as
    // part of a name would go too, so the tables must not hold one.
    plain.erase(std::remove(plain.begin(), plain.end(), '&'), plain.end());
    return plain;
}

} // namespace

std::string ProgramName(int program)
{
    // The check comes before the cast: a negative number turned into std::size_t would become a
    // huge index.
    if (program < 0 || program >= kPrograms)
        return {};
    return WithoutAmpersands(kMarkedNames[static_cast<std::size_t>(program)]);
}

std::string ProgramMenuText(int program)
{
    if (program < 0 || program >= kPrograms)
        return {};
    char number[8];
    // Programs count from 0 but are shown from 1, so 0 gives "001 " and 127 gives "128 ". After
    // the range check the number has at most three digits, and with the space and the closing null
    // it takes five of the eight bytes.
    std::snprintf(number, sizeof number, "%03d ", program + 1);
    return number + std::string(kMarkedNames[static_cast<std::size_t>(program)]);
}

std::string ProgramDisplayText(int program)
{
    // An invalid program arrives here as an empty menu text and stays empty, so no range check of
    // its own is needed.
    return WithoutAmpersands(ProgramMenuText(program));
}

std::string_view GroupMenuText(int group)
{
    if (group < 0 || group >= kGroups)
        return {};
    // The view points into the constant table, so it stays valid for the whole run.
    return kGroupTexts[static_cast<std::size_t>(group)];
}

} // namespace cantalo::gm
