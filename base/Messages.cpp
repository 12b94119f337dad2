/*
 * Turns string numbers, converter codes and system errors into the texts the user sees. Two
 * constant tables hold the English: a catalogue searched by string number and a list indexed by
 * file error cause. StringText looks a number up and applies the installed translator, and
 * FormatText builds on it to fill in placeholders. Converter codes become string numbers by
 * subtraction; errno values become causes through FileErrorCause, which FileErrorText then words.
 * The translator and the sound platform address are shared by the whole process and read at each
 * lookup, so a change affects later texts and not those already returned.
 */
#include "base/Messages.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <utility>

// Marks texts for Qt's translation tools without depending on Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace cantalo {

namespace {

// Ordered by number, so that a lookup can search it.
constexpr CatalogueEntry kCatalogue[] = {
    // The main window's title.
    {128, QT_TRANSLATE_NOOP("Messages", "Orvantis Cantalo")},
    // Commands and controls: the tooltips of the panel's buttons, knobs and levers.
    {32780, QT_TRANSLATE_NOOP("Messages", "Rotate display mode of input sound (W)")},
    {32781, QT_TRANSLATE_NOOP("Messages", "Select volume envelope display mode")},
    {32782, QT_TRANSLATE_NOOP("Messages", "Select sound waveform display mode")},
    {32783, QT_TRANSLATE_NOOP("Messages", "Select frequency spectrum display mode")},
    {32784, QT_TRANSLATE_NOOP("Messages", "Set zoom scale x1 (Alt+0)")},
    {32785, QT_TRANSLATE_NOOP("Messages", "Set zoom scale x2 (Alt+1)")},
    {32786, QT_TRANSLATE_NOOP("Messages", "Set zoom scale x4 (Alt+2)")},
    {32787, QT_TRANSLATE_NOOP("Messages", "Set zoom scale x8 (Alt+3)")},
    {32788, QT_TRANSLATE_NOOP("Messages", "Set zoom scale x16 (Alt+4)")},
    {32789, QT_TRANSLATE_NOOP("Messages", "Set zoom scale x32 (Alt+5)")},
    {32790, QT_TRANSLATE_NOOP("Messages", "Set zoom scale x64 (Alt+6)")},
    {32791, QT_TRANSLATE_NOOP("Messages", "Set auto zoom scale (Z)")},
    {32794, QT_TRANSLATE_NOOP("Messages", "Zoom control knob")},
    {32800, QT_TRANSLATE_NOOP("Messages", "Select input as microphone (Ctrl+M)")},
    {32801, QT_TRANSLATE_NOOP("Messages", "Select input as line-in (Ctrl+L)")},
    {32804, QT_TRANSLATE_NOOP("Messages", "Toggle microphone boost (Ctrl+B)")},
    {32805, QT_TRANSLATE_NOOP("Messages", "Toggle noise reduction (N)")},
    {32806, QT_TRANSLATE_NOOP("Messages", "Capture noise print from current input sound (Ctrl+N)")},
    {32809, QT_TRANSLATE_NOOP("Messages", "Input volume control lever (Ctrl+Up/Down)")},
    {32811, QT_TRANSLATE_NOOP("Messages", "Toggle real-time MIDI out (M)")},
    {32812, QT_TRANSLATE_NOOP("Messages", "Turn Cantalo on (O)")},
    {32813, QT_TRANSLATE_NOOP("Messages", "Turn Cantalo off (F)")},
    {32814, QT_TRANSLATE_NOOP("Messages", "Cantalo on/off switch")},
    {32815, QT_TRANSLATE_NOOP("Messages", "Toggle pitch-bend effect of MIDI out (P)")},
    {32816, QT_TRANSLATE_NOOP("Messages", "Toggle volume change effect of MIDI out (V)")},
    {32817, QT_TRANSLATE_NOOP("Messages", "Toggle brightness effect of MIDI out (R)")},
    {32818, QT_TRANSLATE_NOOP("Messages", "Onset detection sensitivity control knob")},
    {32819, QT_TRANSLATE_NOOP("Messages", "Manual onset generator")},
    {32830, QT_TRANSLATE_NOOP("Messages", "Open preset management dialog")},
    {32832,
     QT_TRANSLATE_NOOP("Messages",
                       "Use mouse-wheel to change octave in MIDI out (double-click to reset)")},
    {32833, QT_TRANSLATE_NOOP("Messages", "Transpose one octave up")},
    {32834, QT_TRANSLATE_NOOP("Messages", "Transpose one octave down")},
    {32835, QT_TRANSLATE_NOOP("Messages", "Maximum volume control lever to set highest input "
                                          "level equivalent to the loudest MIDI level")},
    {32836, QT_TRANSLATE_NOOP("Messages", "Onset volume control lever to detect onset")},
    {32837, QT_TRANSLATE_NOOP("Messages", "Minimum volume control lever to turn MIDI out off")},
    {32838, QT_TRANSLATE_NOOP("Messages", "Lowest effective note control lever")},
    {32839, QT_TRANSLATE_NOOP("Messages", "Highest effective note control lever")},
    {32846, QT_TRANSLATE_NOOP("Messages", "Toggle noise-robust mode for noisy rooms")},
    // The Tip of the Day: tip n is string 61210 + n, spelled as the program always spelled it.
    {61211, QT_TRANSLATE_NOOP(
                "Messages", "Silent input sound should show a uniform cepstrum across the "
                            "frequency range. A skewed pattern or a curve with some notable peaks "
                            "means a noise was induced to the input. NOISE REDUCTION enables "
                            "Orvantis Cantalo to remove unwanted noise.")},
    {61212, QT_TRANSLATE_NOOP(
                "Messages", "Noise from a microphone, mixer, soundcard, or power may cause error "
                            "in pitch detection. You can enhance the hit ratio in pitch detection "
                            "by enabling NOISE REDUCTION even when you use low-cost microphone "
                            "and/or soundcard.")},
    {61213, QT_TRANSLATE_NOOP(
                "Messages", "Captured noise print is used for noise removal. If you want to "
                            "CAPTURE NOISE PRINT, click the button or press Ctrl+N in silence. You"
                            " must re-capture noise print for another input device as every "
                            "device has a different shape in its noise pattern.")},
    {61214, QT_TRANSLATE_NOOP("Messages",
                              "Without captured noise print, the LED is off, and hence, the noise "
                              "cannot be removed. Clicking the button or pressing the shortcut key "
                              "'Ctrl+N' initiates capturing of the noise print: the LED burns red "
                              "while it captures and yellow once the print is captured. Please "
                              "check if the LED is yellow when you are using NOISE REDUCTION.")},
    {61215, QT_TRANSLATE_NOOP("Messages",
                              "You can toggle the NOISE REDUCTION function by pressing the button "
                              "or a shortcut key 'N'. The yellow LED indicates Noise Reduction is "
                              "on, whereas the white button indicates off.")},
    {61216, QT_TRANSLATE_NOOP(
                "Messages", "You can select an input device as MIC by pressing 'Ctrl+M'. The MIC "
                            "LED is red when it is selected. If not selected, you can select it on"
                            " Record Control dialog activated by pressing 'Ctrl+R'.")},
    {61217, QT_TRANSLATE_NOOP(
                "Messages", "You can select an input device as LINE IN by pressing 'Ctrl+L'. The "
                            "LINE IN LED is red when it is selected. If not selected, you can "
                            "select it on Record Control dialog activated by pressing 'Ctrl+R'.")},
    {61218, QT_TRANSLATE_NOOP("Messages",
                              "You can select any sound input device out of recording devices "
                              "available for your soundcard through Record Control. You can popup "
                              "the dialog by pressing 'Ctrl+R'.")},
    {61219, QT_TRANSLATE_NOOP("Messages",
                              "Input level slider indicates the recording volume level of current "
                              "input device. You can change the level by dragging the slider or by "
                              "pressing Control plus up/down arrow keys.")},
    {61220, QT_TRANSLATE_NOOP("Messages",
                              "You can boost up the sound input level of microphone by pressing MIC"
                              " BOOST button or 'Ctrl+B'. Some soundcards may not be able to "
                              "support this boost function.")},
    {61221, QT_TRANSLATE_NOOP("Messages",
                              "The input sound level (dB - decibel) is determined by the input "
                              "device and soundcard, and displayed on the upper left area of the "
                              "input level slider. 0dB means the highest(loudest) sound level, and "
                              "lower levels are expressed in negative values.")},
    {61222, QT_TRANSLATE_NOOP("Messages",
                              "When using an electric guitar for input source, use your line input "
                              "device instead of your microphone, and connect your guitar's output "
                              "connector to the line-in port of your soundcard. You may use your "
                              "hardware mixer.")},
    {61223, QT_TRANSLATE_NOOP("Messages",
                              "You can rotate knob dial buttons by dragging vertically. Mouse-drag "
                              "up to rotate the knob clockwise, and mouse-drag down to rotate it "
                              "counterclockwise.")},
    {61224, QT_TRANSLATE_NOOP("Messages",
                              "Orvantis Cantalo supports 128 standard MIDI voices for output sound."
                              " By clicking the window with current instrument choice you will see "
                              "the list of some other selectable instruments.")},
    {61225, QT_TRANSLATE_NOOP("Messages",
                              "Available note syllables are: Note Key, Deutsch Key, Solfeggio, "
                              "Solfege, Japanese syllables, and Korean syllables. Select one in the"
                              " menu, 'Options - Note Syllables Style'.")},
    {61226, QT_TRANSLATE_NOOP("Messages",
                              "Press a shortcut key '#' or 'b(B)' to have Orvantis Cantalo display "
                              "half notes with #(sharp) or b(flat) only respectively. Press 'A' to "
                              "display commonly used # or b halfnotes, e.g. C#, Eb, F#, G#, Bb.")},
    {61227, QT_TRANSLATE_NOOP("Messages",
                              "Orvantis Cantalo displays input sound signal in volume envelope, "
                              "waveform or frequency spectrum by means of internal frequency "
                              "analyzer. A shortcut key 'W' rotates these display forms. The "
                              "frequency spectrum ranges from 0 Hz to 5,513 Hz.")},
    {61228, QT_TRANSLATE_NOOP("Messages",
                              "You can zoom in or out the scale in a volume envelope / waveform / "
                              "frequency spectrum. Zoom scale ranges from 1 to 64 times. Press a "
                              "shortcut key 'Z' to set the zoom scale automatic. Or you can press "
                              "'+' or '-' key to increase the scale as two times or a half times "
                              "respectively.")},
    {61229, QT_TRANSLATE_NOOP("Messages",
                              "A shortcut key 'M' toggles real-time MIDI out. When you turn MIDI "
                              "OUT on while using a headset, you can hear great MIDI sound instead "
                              "of your real voice.")},
    {61230, QT_TRANSLATE_NOOP("Messages",
                              "Orvantis Cantalo captures MIDI data while real-time MIDI out is on, "
                              "and can export the MIDI data to an external MIDI file when Cantalo "
                              "is off. When you turn Cantalo on, captured buffer is cleared and new"
                              " MIDI data will be captured.")},
    {61231, QT_TRANSLATE_NOOP("Messages",
                              "Using octave transpose function, you can make higher octave sound, "
                              "i.e. piccolo, or lower octave sound, i.e. tuba or bass.")},
    {61232, QT_TRANSLATE_NOOP("Messages",
                              "A shortcut key 'P' toggles MIDI pitchbend effect. Pitchbend effect "
                              "makes MIDI sound expressive close to real acoustic sound delivering "
                              "vibration and continuous pitch change.")},
    {61233, QT_TRANSLATE_NOOP("Messages",
                              "A shortcut key 'R' toggles MIDI brightness effect. Brightness effect"
                              " makes MIDI sound expressive if timbre is bright or dark. You can "
                              "use vowel change, i.e. Aaa ~ Eee. If your MIDI device does not "
                              "support brightness, brightness expression can not be efficient.")},
    {61234, QT_TRANSLATE_NOOP("Messages",
                              "Onset Sensitivity allows you to express MIDI sound as you like. When"
                              " it becomes to MIN, Orvantis Cantalo rarely detects onset of pitch "
                              "and vice versa. When it becomes to MAX, you will have the same "
                              "effect as if you are enabling Pitchbend.")},
    {61235, QT_TRANSLATE_NOOP("Messages",
                              "Orvantis Cantalo allows you to save and load as many presets as you "
                              "like. Use appropriate Presets depending on your musical works.")},
    // Converter errors: code n is string 61249 - n.
    {61250, QT_TRANSLATE_NOOP("Messages",
                              "DirectSound Initialization Error\nCheck if DirectX is installed.")},
    {61251, QT_TRANSLATE_NOOP("Messages", "Cannot start play")},
    {61252, QT_TRANSLATE_NOOP("Messages", "Cannot resume play")},
    {61253, QT_TRANSLATE_NOOP("Messages", "Error in reading wave file to play")},
    {61254, QT_TRANSLATE_NOOP("Messages", "Empty wave file error")},
    {61255, QT_TRANSLATE_NOOP("Messages", "Cannot open sound play device")},
    {61256, QT_TRANSLATE_NOOP("Messages", "Error in playing sound")},
    {61257,
     QT_TRANSLATE_NOOP("Messages", "Failed to receive input signal from DirectSound.\nTry Again.")},
    {61258, QT_TRANSLATE_NOOP("Messages", "Cannot find sound input device")},
    {61259, QT_TRANSLATE_NOOP("Messages", "Cannot open sound input device")},
    {61260, QT_TRANSLATE_NOOP("Messages", "Cannot create wave file to record sound")},
    {61261, QT_TRANSLATE_NOOP("Messages", "Error in sound input process")},
    {61262, QT_TRANSLATE_NOOP("Messages", "Cannot assign wave file while recording")},
    {61263, QT_TRANSLATE_NOOP("Messages",
                              "You must stop recording first before clearing recording device")},
    {61264, QT_TRANSLATE_NOOP("Messages", "Cannot create input buffer")},
    {61265, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot start converting process")},
    {61266,
     QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot start converting process: Invalid parameter")},
    // The level check (-18) had no text of its own; this one follows its neighbours.
    {61267, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot set levels: Invalid parameter")},
    {61268, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot set instrument: Invalid parameter")},
    {61269, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot set note range: Invalid parameter")},
    {61270, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot set pitchbend: Invalid parameter")},
    {61271, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot set calibration: Invalid parameter")},
    {61272, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot set onset control: Invalid parameter")},
    {61273, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot set scale: Invalid parameter")},
    {61274, QT_TRANSLATE_NOOP("Messages", "PGM_ERR: Cannot set filter: Invalid parameter")},
    // Captions.
    {61280, QT_TRANSLATE_NOOP("Messages", "NOTICE")},
    {61281, QT_TRANSLATE_NOOP("Messages", "ERROR")},
    // MIDI, capture and presets.
    {61290, QT_TRANSLATE_NOOP("Messages", "Failed to open MIDI device")},
    {61291, QT_TRANSLATE_NOOP("Messages", "Failed to save MIDI file:\n")},
    {61295, QT_TRANSLATE_NOOP("Messages", "Invalid preset content")},
    {61296, QT_TRANSLATE_NOOP("Messages", "Failed to control preset:\n")},
    {61297, QT_TRANSLATE_NOOP("Messages", "Enter preset name")},
    {61298, QT_TRANSLATE_NOOP("Messages", "Preset name already exist. Overwrite it?")},
    {61299, QT_TRANSLATE_NOOP("Messages", "There was an error trying to rename the preset")},
    {61304,
     QT_TRANSLATE_NOOP("Messages", "Restart Orvantis Cantalo to change current language code")},
    {61324, QT_TRANSLATE_NOOP("Messages", "Could not open new temporary file")},
    // Relations between preset fields: %1 the preset file, then the lever positions.
    {61400, QT_TRANSLATE_NOOP("Messages",
                              "Invalid preset content in %1:\nthe lowest note lever (white key %2) "
                              "must be at least 7 white keys below the highest (white key %3).\n"
                              "The note range stays as it was.")},
    {61401, QT_TRANSLATE_NOOP("Messages",
                              "Invalid preset content in %1:\nthe volume levers must lie in the "
                              "order maximum, onset, minimum from the top, at least 3 apart "
                              "(maximum %2, onset %3, minimum %4).\nThe levels stay as they "
                              "were.")},
    // Shown by a second start while the program runs.
    {61402, QT_TRANSLATE_NOOP("Messages", "Orvantis Cantalo is running")},
    // %1 the preset file, then the five zooms.
    {61403, QT_TRANSLATE_NOOP("Messages",
                              "Invalid preset content in %1:\nevery zoom must be automatic (0) or "
                              "1, 2, 4, 8, 16, 32 or 64 (zoom %2, envelope %3, waveform %4, "
                              "spectrum %5, automatic scale %6).\nThe zooms stay as they were.")},
    // No sound card can record; the panel's input controls stay off.
    {61404, QT_TRANSLATE_NOOP("Messages", "ERROR: CANNOT FIND MIXER   ")},
    // Commands that hand over to another program which is not there.
    {61405, QT_TRANSLATE_NOOP("Messages",
                              "The mixer program could not be started: \"%1\".\nInstall it, or "
                              "name another mixer's command under %2 in %3.")},
    {61406, QT_TRANSLATE_NOOP("Messages",
                              "The manual could not be opened: %1\nNo web browser opened it, or "
                              "the manual is not installed; open the file in a web browser, or "
                              "name its place under Help/Manual in %2.")},
    {61407,
     QT_TRANSLATE_NOOP("Messages", "No web browser opened the page %1\nOpen the address in a web "
                                   "browser.")},
    {61408,
     QT_TRANSLATE_NOOP("Messages", "The converter was turned off to read the audio file %1.")},
};

// Texts appended to a file error's prefix, by cause 1 to 14.
constexpr const char* kFileErrorTexts[] = {
    QT_TRANSLATE_NOOP("Messages", "An undefined error occurred."),
    QT_TRANSLATE_NOOP("Messages", "The file could not be located."),
    QT_TRANSLATE_NOOP("Messages", "All or part of the path is invalid."),
    QT_TRANSLATE_NOOP("Messages", "The permitted number of open files was exceeded."),
    QT_TRANSLATE_NOOP("Messages", "The file could not be accessed."),
    QT_TRANSLATE_NOOP("Messages", "There was an attempt to use an invalid file handle."),
    QT_TRANSLATE_NOOP("Messages", "The current working directory cannot be removed."),
    QT_TRANSLATE_NOOP("Messages", "There are no more directory entries."),
    QT_TRANSLATE_NOOP("Messages", "There was an error trying to set the file pointer."),
    QT_TRANSLATE_NOOP("Messages", "There was a hardware error."),
    QT_TRANSLATE_NOOP("Messages", "SHARE.EXE was not loaded, or a shared region was locked."),
    QT_TRANSLATE_NOOP("Messages", "There was an attempt to lock a region that was already locked."),
    QT_TRANSLATE_NOOP("Messages", "The disk is full."),
    QT_TRANSLATE_NOOP("Messages", "The end of file was reached."),
};
// Used for causes outside the table above, so that FileErrorText has something to show for 0 or
// 15. The table's first text is a different case: a failure that was given a cause, but only the
// generic one.
constexpr const char* kUnknownFileErrorText =
    QT_TRANSLATE_NOOP("Messages", "An unknown file error occurred.");

// The lowest code that has a string: it equals kInvalidFilter in ConverterErrors.h and belongs to
// entry 61274. A new code below it needs its catalogue entry and a lower limit here together,
// since ConverterErrorString refuses anything under the limit. Room is left for -26 to -30; -31
// would land on 61280, the caption NOTICE.
constexpr int kFirstConverterError = -25;

// The translator in force until another is set: it hands the English text back as it is. With it
// in place, StringText and FileErrorText can call translator without testing for one. text must
// not be null, because a std::string is built from it.
std::string Untranslated(const char* text)
{
    return text;
}

// Texts looked up before SetTranslator come out in English. The translator is given the English
// text and not its number, so a translation found through Qt depends on the exact wording:
// rewording an entry parts it from its translation.
Translator translator = &Untranslated;
// Added by StringText to a single string, the one for a sound service that cannot be started. The
// default makes that text complete even when SetSoundPlatformAddress is not called.
std::string soundPlatformAddress = "https://www.alsa-project.org/wiki/Download";

} // namespace

// A view of the whole table, in English and in ascending order of number. The table is a constant
// with static storage, so the span and the text pointers in it stay valid for the whole run.
std::span<const CatalogueEntry> Catalogue()
{
    return kCatalogue;
}

// The English text, without translation or added address, or null for a number that the catalogue
// does not hold. The pointer refers to static storage, so the caller must not free it.
const char* CatalogueText(int number)
{
    // A binary search, which is right only while kCatalogue stays in ascending order: an entry put
    // in the wrong place could hide itself or others from the lookup. Of two entries with the same
    // number, the first would be found.
    const auto* found =
        std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), number,
                         [](const CatalogueEntry& entry, int n) { return entry.number < n; });
    // The search stops at the first entry that is not below number, which need not be equal to it.
    // For 32792 it stops at 32794, and for 61409 at the end of the table; both give null. The end
    // is tested first because there is no entry there to read.
    if (found == std::end(kCatalogue) || found->number != number)
        return nullptr;
    return found->text;
}

// Null brings back the English default and is not stored, so translator can be called at any time.
void SetTranslator(Translator t)
{
    translator = t != nullptr ? t : &Untranslated;
}

// The text as the user sees it, made in three steps: lookup, translation and, for one string, the
// address at the end. The result is a string of its own, which later changes of translator or
// address do not touch.
std::string StringText(int number)
{
    const char* text = CatalogueText(number);
    // An unknown number gives an empty string and the translator is not called. FormatText then
    // has nothing to fill in and returns an empty string as well, whatever its arguments.
    if (text == nullptr)
        return {};
    std::string shown = translator(text);
    // The address is added after translation, so that it is no part of the text a translator has
    // to match and reads the same in each language. The space before it is supplied here; the
    // stored address needs none.
    if (number == strings::kSoundServiceInitFailed && !soundPlatformAddress.empty())
        shown += " " + soundPlatformAddress;
    return shown;
}

// An empty address is allowed and switches the addition off: StringText then leaves out the
// separating space too.
void SetSoundPlatformAddress(std::string address)
{
    soundPlatformAddress = std::move(address);
}

// Returns a copy, so a later SetSoundPlatformAddress does not change what the caller holds.
std::string SoundPlatformAddress()
{
    return soundPlatformAddress;
}

// Replaces %1 to %9 in the translated text by the arguments, in one pass from left to right. In
// entry 61405, %1 takes the first argument, the mixer's command, and %2 and %3 take the next two.
// Placeholders may repeat or stand in another order, so a translation is free to rearrange the
// sentence.
std::string FormatText(int number, std::initializer_list<std::string> args)
{
    const std::string text = StringText(number);
    std::string out;
    // Only a starting size: arguments longer than their two-character placeholders make the string
    // grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The last character has nothing after it. The null takes that place and fails the digit
        // test, so a percent sign at the very end is copied as it stands.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // '1' gives 0 and '9' gives 8. It is worked out for other characters too: '0' gives -1,
        // which turns into a huge unsigned value. That does no harm, because the index counts only
        // once the range test on next has passed.
        const auto index = static_cast<std::size_t>(next - '1');
        // A placeholder without an argument stays visible: with two arguments, %3 has index 2,
        // which is not below 2, so it is copied. Only one digit is read, so %12 is the first
        // argument followed by a 2. There is no escape: %%1 gives a percent sign and then the
        // first argument.
        if (text[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            // The argument goes straight to the output and is not scanned again, so a file name
            // that contains %2 comes through unchanged.
            out += args.begin()[index];
            // Steps onto the digit; the loop's own increment then moves past it, so the digit is
            // not copied as text.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// String numbers go up as codes go down: with the base 61249, -1 gives 61250, -18 gives 61267 and
// -25 gives 61274. The result 0 means that the code has no string; the catalogue has no entry 0.
int ConverterErrorString(int code)
{
    // Without the upper limit a positive code would pick a text that has nothing to do with
    // errors: 14 would give 61235, the last Tip of the Day.
    if (code < kFirstConverterError || code > -1)
        return 0;
    return strings::kConverterErrorBase - code;
}

// Passes on the result of ShowMessage, or returns 0 without showing anything when the code has no
// string. The presenter is handed the string number and not a finished text.
int ShowConverterError(MessagePresenter& messages, int code)
{
    const int number = ConverterErrorString(code);
    if (number == 0)
        return 0;
    return messages.ShowMessage(number, kMessageError);
}

// Words a cause such as FileErrorCause returns, in the current language. The text is made to
// follow a prefix: entry 61291, for one, ends in a line break so that this sentence starts on a
// line of its own. Any number may be passed.
std::string FileErrorText(int cause)
{
    // Causes count from 1 and the array from 0, so cause 1 reads element 0 and cause 14 reads
    // element 13, the last. The test keeps zero, negative and larger causes from reading outside
    // the array. The order of the texts must follow the causes' numbers.
    if (cause >= filecause::kGeneric && cause <= filecause::kEndOfFile)
        return translator(kFileErrorTexts[cause - 1]);
    return translator(kUnknownFileErrorText);
}

// Folds the errno values into the few causes that have a text. Several values share a cause, so
// the errno cannot be recovered from the result; StagedFile keeps it separately for that reason.
// The value is an argument and errno is not read here, so callers must take it before another call
// changes it.
int FileErrorCause(int errnum)
{
    switch (errnum) {
    // This fits opening a file that should exist. When a file is being created, CreationCause in
    // FileIo.cpp turns the same errno into a bad path before it gets here.
    case ENOENT:
        return filecause::kFileNotFound;
    // The path itself is at fault: a part of it is not a directory, a name is too long, or its
    // links go round in a loop, as ResolveTarget reports with ELOOP. EXDEV is what rename gives
    // for two different file systems.
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
    case ENODEV:
    case ENXIO:
    case EXDEV:
        return filecause::kBadPath;
    // The first is the limit of this process and the second that of the whole system; the user is
    // told the same for both.
    case EMFILE:
    case ENFILE:
        return filecause::kTooManyOpenFiles;
    // Besides missing permissions, this takes in a read-only file system and a path already
    // occupied by a directory or another file. StagedFile::Create gives the same cause for a
    // directory and when no free temporary name was found.
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return filecause::kAccessDenied;
    case EBADF:
        return filecause::kInvalidFile;
    case EMLINK:
        return filecause::kDirectoryFull;
    // ESPIPE comes from seeking in something without positions, such as a pipe, and EOVERFLOW from
    // an offset or size that does not fit its type.
    case ESPIPE:
    case EOVERFLOW:
        return filecause::kBadSeek;
    case EIO:
        return filecause::kHardIo;
    // ETXTBSY is given for writing to a program that is being run, EBUSY for something the system
    // has in use.
    case ETXTBSY:
    case EBUSY:
        return filecause::kSharingViolation;
    case ENOLCK:
    case EDEADLK:
        return filecause::kLockViolation;
    // A used-up quota or a file size limit stops a write just as a full disk does. The ENOSPC that
    // WriteAll reports for a write that takes nothing ends here too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return filecause::kDiskFull;
    // Zero also arrives here, so success must be tested before the call: the result names a cause
    // even when there was no error.
    default:
        return filecause::kGeneric;
    }
}

// The same mapping for the error codes that std::filesystem reports; ResolveTarget uses it for a
// link it cannot read. The calls inside pass an int and so reach the overload above, not this one
// again.
int FileErrorCause(std::error_code error)
{
    // A code without an error still gets the generic cause, so callers test the error first, as
    // ResolveTarget does.
    if (!error)
        return filecause::kGeneric;
    // On this system the system category's values are errno values.
    if (error.category() == std::system_category() || error.category() == std::generic_category())
        return FileErrorCause(error.value());
    // Errors of other categories that name a POSIX condition map through it.
    const std::error_condition condition = error.default_error_condition();
    // A category without a POSIX counterpart returns a condition of its own category, whose
    // numbers are not errno values: a 2 there need not mean ENOENT. The value is therefore used
    // only when the condition is a generic one.
    if (condition.category() == std::generic_category())
        return FileErrorCause(condition.value());
    return filecause::kGeneric;
}

} // namespace cantalo
