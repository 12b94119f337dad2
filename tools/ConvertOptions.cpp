/*
 * Turns the arguments of orcantalo-convert into a ConvertOptions or one line of error text, and
 * builds the usage text. The parser goes through the arguments once, left to right, and gives up
 * at the first one it cannot use. Numbers go through ParseInt and ParseDouble, which accept a text
 * only when the whole of it is a number; ParseList applies them to the parts of a comma-separated
 * value. What must be present is tested after the loop, so options and the input file may come in
 * any order.
 */
#include "tools/ConvertOptions.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace cantalo::convert {

namespace {

// from_chars skips no blanks, takes no leading "+" and reports a number too large for int through
// ec. It stops at the first character that does not fit, so the ptr test is what refuses "12x";
// out already holds 12 by then and must not be used after a false result.
bool ParseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseDouble(const std::string& text, double& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan", which the finite test refuses.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

// "A,B,C" into exactly `count` numbers.
template <typename T, typename Parse>
bool ParseList(const std::string& text, std::size_t count, std::vector<T>& out, Parse parse)
{
    out.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        T value{};
        // After the last comma, find gives npos and substr cuts the huge length to the rest of the
        // text: "36,108" gives "36", then "108" from start 3. An empty part, as in "1,,2" or after
        // a trailing comma, fails in parse.
        if (!parse(text.substr(start, comma - start), value))
            return false;
        out.push_back(value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out.size() == count;
}

} // namespace

double LeverLevel(int position)
{
    // Position 212 is level 0 and each step up lowers the level by about 1.98: 218 gives -11.89,
    // 258 gives -91.17 and 288 gives -150.63.
    return (position - 212) * -1.981981981981982;
}

std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args,
                                                  std::string& error)
{
    ConvertOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        if (arg.rfind("--", 0) == 0) {
            // The split is at the first "=", so "--trace=a=b.csv" keeps "a=b.csv" as its value.
            if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                // Kept apart from the value itself, so that "--trace=" counts as an empty value
                // and does not take the next argument instead.
                hasValue = true;
            }
        }
        auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size()) {
                error = "option " + arg + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an argument. It is
            // taken even when it starts with "-", which negative levels need.
            value = args[++i];
            return true;
        };
        auto bad = [&](const std::string& what) {
            error = "invalid value for " + arg + ": \"" + value + "\" (" + what + ")";
            return std::nullopt;
        };

        if (arg == "--help" || arg == "-h") {
            // The loop goes on, so a wrong argument after --help is still an error.
            o.help = true;
        } else if (arg == "--trace") {
            if (!takeValue())
                return std::nullopt;
            if (value.empty())
                return bad("a file name or - for standard output");
            o.tracePath = value;
        } else if (arg == "--levels") {
            if (!takeValue())
                return std::nullopt;
            std::vector<double> v;
            if (!ParseList<double>(value, 3, v, ParseDouble))
                return bad("three numbers MIN,ONSET,MAX");
            o.minLevel = v[0];
            o.onsetLevel = v[1];
            o.maxLevel = v[2];
        } else if (arg == "--notes") {
            if (!takeValue())
                return std::nullopt;
            std::vector<int> v;
            if (!ParseList<int>(value, 2, v, ParseInt))
                return bad("two MIDI note numbers LOW,HIGH");
            o.lowNote = v[0];
            o.highNote = v[1];
        } else if (arg == "--bend-range") {
            if (!takeValue())
                return std::nullopt;
            if (!ParseInt(value, o.bendRange))
                return bad("a whole number of semitones");
        } else if (arg == "--onset") {
            if (!takeValue())
                return std::nullopt;
            if (!ParseInt(value, o.onsetControl))
                return bad("a whole number");
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to get here and is taken as the input name.
            error = "unknown option " + arg + " (see --help)";
            return std::nullopt;
        } else if (o.input.empty()) {
            o.input = arg;
        } else {
            error = "more than one input file: " + o.input + ", " + arg;
            return std::nullopt;
        }
    }
    if (!o.help && o.input.empty()) {
        error = "no input file given (see --help)";
        return std::nullopt;
    }
    if (!o.help && o.tracePath.empty()) {
        error = "nothing to write: give --trace FILE (see --help)";
        return std::nullopt;
    }
    return o;
}

std::string ConvertUsage()
{
    // Only the three level defaults are computed; the other ranges and defaults are plain text, to
    // be kept in step by hand.
    std::ostringstream s;
    s << "Usage: orcantalo-convert INPUT --trace OUT.csv [options]\n"
         "\n"
         "Runs an audio file (any format and rate libsndfile reads) through the converter\n"
         "engine as fast as possible.\n"
         "\n"
         "Output:\n"
         "  --trace FILE        one CSV line per 2048-sample block: block, kind, note, volume,\n"
         "                      bendLsb, bendMsb, brightness, frequency, level; - writes to\n"
         "                      standard output\n"
         "\n"
         "Engine settings (defaults are the main panel's):\n"
         "  --levels MIN,ONSET,MAX\n"
         "                      volume levels in the level unit, 20 ln(half peak-to-peak),\n"
         "                      MIN <= ONSET <= MAX <= 0 (default "
      << LeverLevel(288) << "," << LeverLevel(258) << "," << LeverLevel(218)
      << ")\n"
         "  --notes LOW,HIGH    note range as MIDI numbers, 21..108, HIGH >= LOW + 10\n"
         "                      (default 36,108)\n"
         "  --bend-range N      pitch-bend range in semitones, 1..36 (default 12)\n"
         "  --onset N           onset sensitivity 0..26; higher starts notes on smaller\n"
         "                      pitch steps (default 13)\n"
         "  --help              this text\n";
    return s.str();
}

} // namespace cantalo::convert
