/*
 * Turns the command line of either tool into a ConvertOptions, and builds the help texts of both.
 * ParseConvertOptions walks the arguments once, looks each option up in one of two tables (flags
 * without a value, rules with one) and lets the handler found there write its field. Values are
 * checked one at a time in that walk; conditions that join several options are checked after it,
 * when the whole line is known. The first problem ends the parse with one message and no options.
 * The usage functions share one settings text, so a change there shows in both tools.
 */
#include "cli/ConvertOptions.h"

#include "app/PresetSettings.h"
#include "midi/ScoreFile.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

namespace cantalo::convert {

namespace {

// True only when the whole text is one decimal integer that fits an int. std::from_chars skips no
// blanks and takes no leading plus, so " 5" and "+5" are refused while "-5" passes.
bool ParseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The end check refuses trailing text: "12x" parses as 12 but stops before the x. out already
    // holds 12 by then, so callers must not use it after a false return.
    return ec == std::errc() && ptr == end && !text.empty();
}

// Same whole-text rule as ParseInt, independent of the locale: the decimal mark is a point, which
// leaves the comma free to separate the items of a list.
bool ParseDouble(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars reads "inf" and "nan" as valid numbers. The isfinite test refuses them, so the
    // range checks in the rules never have to compare with a NaN.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// "A,B,C" into exactly `count` numbers.
template <typename T>
bool ParseList(const std::string& text, std::size_t count, std::vector<T>& out,
               bool (*parse)(const std::string&, T&))
{
    out.clear();
    std::size_t start = 0;
    while (true) {
        // For the last item comma is npos, and comma - start is then a huge count that substr cuts
        // down to the rest of the text.
        const std::size_t comma = text.find(',', start);
        T value{};
        // An empty item fails here, because both parsers refuse empty text: "1,,3" and "1,2," are
        // errors, not shorter lists.
        if (!parse(text.substr(start, comma - start), value))
            return false;
        out.push_back(value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // The length is compared only after the last item, so too few and too many numbers are refused
    // alike. Callers may index out up to count - 1 only after a true result.
    return out.size() == count;
}

// An option that takes a value: parses it into the options, or says what it expects.
using ValueOption = std::function<bool(const std::string&, ConvertOptions&)>;
// One entry of the option table: the check and the words that describe it. The ranges in the words
// are plain text, so a changed limit has to be changed there and in the usage text too.
struct ValueRule
{
    // Goes in brackets after the refused value in the error message.
    const char* expects;
    // Returns false for a refused value. It may have written to the options by then, which does no
    // harm because ParseConvertOptions drops them on failure.
    ValueOption apply;
};

// Both bounds are inclusive. out is assigned only on success, so a refused value leaves the option
// unset or as it was.
bool IntIn(const std::string& v, int low, int high, std::optional<int>& out)
{
    int n = 0;
    if (!ParseInt(v, n) || n < low || n > high)
        return false;
    out = n;
    return true;
}

// The ranges the converter engine accepts, checked here so that the message names the option.
constexpr int kLowestNote = 21;
constexpr int kHighestNote = 108;
// Counts the distance between the two notes, not the notes in the range: 36,46 is accepted and
// 36,45 is refused.
constexpr int kNarrowestNoteRange = 10; // HIGH >= LOW + 10
constexpr int kMaxBendRange = 36;
constexpr int kMaxOnsetControl = 26;
constexpr int kMaxMethod = 2;
constexpr double kMaxBeta = 0.0025;

// The table is built on the first call and lives until the program ends, so iterators into it stay
// valid between the separate calls that find and compare them.
const std::map<std::string, ValueRule>& ValueOptions()
{
    static const std::map<std::string, ValueRule> rules{
        {"--trace",
         {"a file name, or - for standard output",
          [](const std::string& v, ConvertOptions& o) {
              // "-" is accepted here, unlike for --output and --score: the trace is text and may
              // go to standard output.
              o.tracePath = v;
              return !v.empty();
          }}},
        {"--output",
         {"a file name: the MIDI file cannot go to standard output; ./- is a file named -",
          [](const std::string& v, ConvertOptions& o) {
              // Only the exact text "-" is refused, which is why "./-" gets through as a file
              // name.
              o.outputPath = v;
              return !v.empty() && v != "-";
          }}},
        {"--score",
         {"a file name: the score cannot go to standard output; ./- is a file named -",
          [](const std::string& v, ConvertOptions& o) {
              o.scorePath = v;
              return !v.empty() && v != "-";
          }}},
        {"--tempo",
         {"quarter notes a minute, 20..400",
          [](const std::string& v, ConvertOptions& o) {
              // ParseTempo's empty result means a refused value and is stored as it is, so
              // has_value serves as the verdict.
              o.tempo = score::ParseTempo(v);
              return o.tempo.has_value();
          }}},
        {"--quantize",
         {"a note value 1/N: 1/1, 1/2, 1/4, 1/8, 1/16, 1/32, 1/64, or the triplet values 1/3, "
          "1/6, 1/12, 1/24",
          [](const std::string& v, ConvertOptions& o) {
              o.gridTicks = score::ParseGrid(v);
              return o.gridTicks.has_value();
          }}},
        {"--input",
         {"an audio API jack, pulse or alsa, with :DEVICE (part of a device name) after it "
          "if you like",
          [](const std::string& v, ConvertOptions& o) {
              // Splits at the first colon only, so a device name may contain colons itself:
              // "alsa:hw:1" gives the API "alsa" and the device "hw:1". Without a colon, substr
              // takes the whole text as the API.
              const std::size_t colon = v.find(':');
              o.inputApi = v.substr(0, colon);
              // "pulse:" and "pulse" both leave the device name empty.
              o.inputDevice = colon == std::string::npos ? "" : v.substr(colon + 1);
              return o.inputApi == "jack" || o.inputApi == "pulse" || o.inputApi == "alsa";
          }}},
        {"--preset",
         {"a preset file",
          [](const std::string& v, ConvertOptions& o) {
              o.presetPath = v;
              return !v.empty();
          }}},
        {"--noise-print",
         {"an audio file of the background noise alone",
          [](const std::string& v, ConvertOptions& o) {
              o.noisePath = v;
              return !v.empty();
          }}},
        {"--levels",
         {"three numbers MIN,ONSET,MAX, MIN <= ONSET <= MAX <= 0",
          [](const std::string& v, ConvertOptions& o) {
              std::vector<double> l;
              // ParseList stands first so that l surely holds three numbers before it is indexed.
              // Equal levels are allowed: "-40,-40,0" passes, "-30,-40,0" fails at the first
              // comparison.
              if (!ParseList<double>(v, 3, l, ParseDouble) || !(l[0] <= l[1]) || !(l[1] <= l[2]) ||
                  !(l[2] <= 0.0))
                  return false;
              // The three levels are set together after every check, so once --levels is accepted
              // none of them is left to the preset.
              o.minLevel = l[0];
              o.onsetLevel = l[1];
              o.maxLevel = l[2];
              return true;
          }}},
        {"--notes",
         {"two MIDI note numbers LOW,HIGH, 21..108, HIGH >= LOW + 10",
          [](const std::string& v, ConvertOptions& o) {
              std::vector<int> n;
              if (!ParseList<int>(v, 2, n, ParseInt) || n[0] < kLowestNote || n[1] > kHighestNote ||
                  n[1] < n[0] + kNarrowestNoteRange)
                  return false;
              o.lowNote = n[0];
              o.highNote = n[1];
              return true;
          }}},
        {"--bend-range",
         {"a whole number of semitones 1..36",
          [](const std::string& v, ConvertOptions& o) {
              return IntIn(v, 1, kMaxBendRange, o.bendRange);
          }}},
        {"--onset",
         {"a whole number 0..26",
          [](const std::string& v, ConvertOptions& o) {
              return IntIn(v, 0, kMaxOnsetControl, o.onsetControl);
          }}},
        {"--method",
         {"0, 1 or 2", [](const std::string& v,
                          ConvertOptions& o) { return IntIn(v, 0, kMaxMethod, o.method); }}},
        {"--beta",
         {"a number 0..0.0025",
          [](const std::string& v, ConvertOptions& o) {
              double beta = 0.0;
              // ParseDouble has already refused NaN and infinity, so these two comparisons cover
              // every other value. Both ends, 0 and 0.0025, are accepted.
              if (!ParseDouble(v, beta) || beta < 0.0 || beta > kMaxBeta)
                  return false;
              o.beta = beta;
              return true;
          }}},
        {"--program",
         {"a General MIDI program 0..127",
          [](const std::string& v, ConvertOptions& o) { return IntIn(v, 0, 127, o.program); }}},
        {"--octave",
         {"a whole number -5..5",
          [](const std::string& v, ConvertOptions& o) { return IntIn(v, -5, 5, o.octave); }}},
        {"--channel",
         {"a MIDI channel 1..16",
          [](const std::string& v, ConvertOptions& o) {
              // The user counts channels from 1, the rest of the program from 0: "10" is checked
              // as 10 and stored as 9. The check has to come before the subtraction, since the
              // limits 1..16 are the user's numbers.
              if (!IntIn(v, 1, 16, o.channel))
                  return false;
              *o.channel -= 1;
              return true;
          }}},
        {"--volume-mode",
         {"expression or channel",
          [](const std::string& v, ConvertOptions& o) {
              // The mode is set only for the two known words; any other word leaves it untouched
              // and fails at the return.
              if (v == "expression")
                  o.volumeChangeMode = 0;
              else if (v == "channel")
                  o.volumeChangeMode = 1;
              return v == "expression" || v == "channel";
          }}},
        {"--device",
         {"a device number from --list-devices",
          [](const std::string& v, ConvertOptions& o) {
              // emplace() makes the optional hold an int for ParseInt to write into. The lowest
              // number is -1, the built-in synthesizer. No upper limit is tested here, as this
              // parser does not know how many devices the machine has.
              return ParseInt(v, o.device.emplace()) && *o.device >= -1;
          }}},
    };
    return rules;
}

// Options that take no value, with short and long spellings as separate entries. The pitch-bend,
// volume and brightness flags store a definite true or false; without the flag the field stays
// unset, and the preset or the default decides.
const std::map<std::string, std::function<void(ConvertOptions&)>>& Flags()
{
    static const std::map<std::string, std::function<void(ConvertOptions&)>> flags{
        {"--help", [](ConvertOptions& o) { o.help = true; }},
        {"-h", [](ConvertOptions& o) { o.help = true; }},
        {"--version", [](ConvertOptions& o) { o.version = true; }},
        {"--no-pitch-bend", [](ConvertOptions& o) { o.pitchBendEffect = false; }},
        {"--no-volume", [](ConvertOptions& o) { o.volumeEffect = false; }},
        {"--brightness", [](ConvertOptions& o) { o.brightnessEffect = true; }},
        {"--list-devices", [](ConvertOptions& o) { o.listDevices = true; }},
        {"--noise-robust", [](ConvertOptions& o) { o.noiseRobust = true; }},
        {"--quiet", [](ConvertOptions& o) { o.quiet = true; }},
        {"-q", [](ConvertOptions& o) { o.quiet = true; }},
    };
    return flags;
}

} // namespace

// The caller must pass an empty error: the orcantalo-live branch reads it to decide between
// success and failure. When a value option is repeated, the last one wins, whereas a second input
// file is an error.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args,
                                                  std::string& error, Tool tool)
{
    ConvertOptions o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // After "--", and for "-" (standard input), the argument is a file name.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            // An input that was already named is never replaced, so a stray word, such as the rest
            // of an unquoted file name with a blank in it, is reported.
            if (!o.input.empty()) {
                error = "more than one input file: " + o.input + ", " + arg;
                return std::nullopt;
            }
            o.input = arg;
            continue;
        }

        std::string value;
        bool hasValue = false;
        // Only long options are split at "=", and at the first one: "--trace=a=b.csv" names the
        // file "a=b.csv". "-o=x.mid" stays whole and ends as an unknown option.
        if (arg.rfind("--", 0) == 0) {
            if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasValue = true;
            }
        }
        // Done after the split and before the lookup, so the table needs one entry for both
        // spellings; messages about -o therefore say --output.
        if (arg == "-o")
            arg = "--output";

        // A flag written with a value, such as "--quiet=1", fails this test, is not found among
        // the value options either, and is reported as unknown.
        if (const auto flag = Flags().find(arg); flag != Flags().end() && !hasValue) {
            flag->second(o);
        } else if (const auto rule = ValueOptions().find(arg); rule != ValueOptions().end()) {
            // hasValue is kept apart from the text because "--output=" does carry a value, an
            // empty one. The rule then refuses it, and the next argument is not swallowed in its
            // place.
            if (!hasValue) {
                if (i + 1 >= args.size()) {
                    error = "option " + arg + " needs a value";
                    return std::nullopt;
                }
                // The next argument is taken whatever it looks like. Values may begin with a
                // minus, as in "--levels -40,-30,-10", "--octave -1" or "--trace -". The increment
                // keeps the loop from reading it again as an option.
                value = args[++i];
            }
            if (!rule->second.apply(value, o)) {
                error = "invalid value for " + arg + ": \"" + value + "\" (" +
                        rule->second.expects + ")";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + arg + " (see --help; -- ends the options)";
            return std::nullopt;
        }
    }
    // These requests need no input or output, so they return before the checks on combinations.
    // Errors found in the loop still win: "--help --bogus" fails.
    if (o.help || o.version || o.listDevices)
        return o;
    // An unset method counts as 0, so --beta needs --method 2 on the command line itself; a method
    // set by the preset is not looked at.
    if (o.beta && o.method.value_or(0) != 2) {
        error = "--beta applies to --method 2 only";
        return std::nullopt;
    }
    // Only the first unsuitable option is reported. An output file is not asked for, since the
    // live tool can play without writing a take.
    if (tool == Tool::kLive) {
        if (!o.input.empty())
            error = "orcantalo-live takes no input file: it listens to the sound input "
                    "(--input chooses it; orcantalo-convert converts files)";
        else if (!o.tracePath.empty())
            error = "--trace is an option of orcantalo-convert";
        else if (!o.scorePath.empty() || o.tempo || o.gridTicks)
            error = "--score, --tempo and --quantize are options of orcantalo-convert";
        // An empty error means that none of the tests above objected.
        return error.empty() ? std::optional<ConvertOptions>(o) : std::nullopt;
    }
    // A non-empty inputApi proves that --input was given, because its rule accepts three non-empty
    // names and nothing else.
    if (!o.inputApi.empty()) {
        error = "--input is an option of orcantalo-live; orcantalo-convert reads the file given";
        return std::nullopt;
    }
    if (o.input.empty()) {
        error = "no input file given (see --help)";
        return std::nullopt;
    }
    // Playing through --device does not count as an output: at least one of the three files, or
    // the trace on standard output, must be asked for.
    if (o.tracePath.empty() && o.outputPath.empty() && o.scorePath.empty()) {
        error = "nothing to write: give -o FILE.mid, --score FILE.mid and/or --trace FILE (see "
                "--help)";
        return std::nullopt;
    }
    // Tempo and grid act only on the score file. With both given, the message names --tempo.
    if ((o.tempo || o.gridTicks) && o.scorePath.empty()) {
        error = std::string(o.tempo ? "--tempo" : "--quantize") +
                " sets up the score: give --score FILE.mid";
        return std::nullopt;
    }
    return o;
}

namespace {

// The settings both tools take, for their help texts.
std::string SettingsUsage()
{
    // The three level defaults are computed by presets::LeverLevel when the text is built. The
    // other defaults and all ranges are typed in, so they must be kept in step by hand with the
    // constants and rules above.
    std::ostringstream s;
    s << "Settings (unset values come from --preset, else the main panel's defaults):\n"
         "  --preset FILE.set   the engine and MIDI settings of a preset file\n"
         "  --noise-print NOISE\n"
         "                      noise reduction on, with the noise print taken from the\n"
         "                      start of the audio file NOISE (the background noise alone,\n"
         "                      at least 0.65 s)\n"
         "  --noise-robust      noise-robust mode: keeps the pitch of method 0 in loud\n"
         "                      background noise, and with --noise-print subtracts the\n"
         "                      noise's power rather than its spectral shape\n"
         "  --levels MIN,ONSET,MAX\n"
         "                      volume levels in the level unit, 20 ln(half peak-to-peak),\n"
         "                      MIN <= ONSET <= MAX <= 0 (default "
      << presets::LeverLevel(288) << "," << presets::LeverLevel(258) << ","
      << presets::LeverLevel(218)
      << ")\n"
         "  --notes LOW,HIGH    note range as MIDI numbers, 21..108, HIGH >= LOW + 10\n"
         "                      (default 36,108)\n"
         "  --bend-range N      pitch-bend range in semitones, 1..36 (default 12)\n"
         "  --onset N           onset sensitivity 0..26; higher starts notes on smaller\n"
         "                      pitch steps (default 13)\n"
         "  --method 0|1|2      pitch estimation: 0 single frame (default), 1 onset vote,\n"
         "                      2 stretched partials (stiff strings)\n"
         "  --beta B            partial stretch for method 2, 0..0.0025 (default 0.00025)\n"
         "  --program N         General MIDI program 0..127 (default 30)\n"
         "  --octave N          transposition in octaves, -5..5 (default 0)\n"
         "  --channel N         MIDI channel 1..16 (default 1)\n"
         "  --no-pitch-bend     send the centre instead of the exact pitch\n"
         "  --no-volume         no volume controller during notes (it is set to 127)\n"
         "  --brightness        send the brightness as controller 74\n"
         "  --volume-mode expression|channel\n"
         "                      volume as Expression (11, default) or Channel Volume (7)\n";
    return s.str();
}

} // namespace

std::string ConvertUsage()
{
    // The neighbouring literals join into one before + is applied, and SettingsUsage() returns a
    // std::string, so each + has a string object on one side.
    return "Usage: orcantalo-convert [options] INPUT -o OUTPUT.mid\n"
           "  or:  orcantalo-convert [options] INPUT --score SCORE.mid\n"
           "  or:  orcantalo-convert [options] INPUT --trace OUT.csv\n"
           "  or:  orcantalo-convert --list-devices\n"
           "\n"
           "Converts an audio file (any format and rate libsndfile reads; - reads standard\n"
           "input) with the same engine and MIDI output as the live program, as fast as\n"
           "possible.\n"
           "\n"
           "Output (at least one):\n"
           "  -o, --output FILE   Standard MIDI File of everything the MIDI output played\n"
           "                      (as played: long notes carried by pitch bend, controllers)\n"
           "  --score FILE        Standard MIDI File of the notes as a score reader writes\n"
           "                      them: a note for each pitch held and each re-attack, no\n"
           "                      pitch bend, the converter's delay taken out; for notation\n"
           "                      programs and sequencers\n"
           "  --trace FILE        one CSV line per 2048-sample block: block (0 = the file's\n"
           "                      first block), kind, note, volume, bendLsb, bendMsb,\n"
           "                      brightness, frequency, level; - writes to standard output\n"
           "  Existing files are replaced only once every output is complete; an output may\n"
           "  not be an input or another output.\n"
           "\n"
           "Score (with --score):\n"
           "  --tempo BPM         quarter notes a minute, 20..400 (default 120); the notes\n"
           "                      keep their times, the bars are laid over them at this tempo\n"
           "  --quantize 1/N      snap starts and ends to a grid of 1/N notes: 1/4, 1/8, 1/16,\n"
           "                      1/32, 1/64 (also 1/1, 1/2 and the triplets 1/3, 1/6, 1/12,\n"
           "                      1/24); by default the notes keep their times as played\n"
           "\n" +
           SettingsUsage() +
           "\n"
           "Playing:\n"
           "  --device N          also play through MIDI device N (-1 the built-in synthesizer);\n"
           "                      by default nothing sounds\n"
           "  --list-devices      list the MIDI devices and exit\n"
           "\n"
           "  -q, --quiet         no progress bar\n"
           "  -h, --help          this text\n"
           "  --version           the program's version and licence\n"
           "  --                  ends the options: the next argument is the input file, even\n"
           "                      when it begins with -\n";
}

// Leaves out --score, --tempo, --quantize and --trace, which ParseConvertOptions refuses for this
// tool, and describes --input, which it refuses for the other.
std::string LiveUsage()
{
    return "Usage: orcantalo-live [-o TAKE.mid] [--input API[:DEVICE]] [--device N] [options]\n"
           "  or:  orcantalo-live --list-devices\n"
           "\n"
           "Turns what the sound input hears into MIDI as it is played: the same engine and\n"
           "MIDI output as the desktop program, without a window. Ctrl+C (or SIGTERM) stops:\n"
           "All Notes Off goes to the device, then the take is written.\n"
           "\n"
           "Input and output:\n"
           "  --input API[:DEVICE]\n"
           "                      the sound input: jack, pulse or alsa, and part of a device\n"
           "                      name (default: JACK when a server runs, then PulseAudio,\n"
           "                      then ALSA; ORC_AUDIO_API and ORC_AUDIO_DEVICE say the same)\n"
           "  --device N          play through MIDI device N from --list-devices: -1 the\n"
           "                      built-in synthesizer (default: the virtual port \"Orvantis\n"
           "                      Cantalo\" that other programs connect to)\n"
           "  -o, --output FILE   write everything played as a Standard MIDI File when the\n"
           "                      program stops, also after the sound input failed; an\n"
           "                      existing file is replaced only by a complete one\n"
           "  --list-devices      list the MIDI devices and exit\n"
           "\n" +
           SettingsUsage() +
           "\n"
           "  -q, --quiet         no status line (on a terminal it shows the note, its\n"
           "                      frequency, the input level and whether a note sounds)\n"
           "  -h, --help          this text\n"
           "  --version           the program's version and licence\n";
}

} // namespace cantalo::convert
