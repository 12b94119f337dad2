#pragma once
// CONTRACT: the message catalogue and the interface through which every component shows a
// message. The main window shows them in message boxes; command-line tools print them.
//
// The catalogue is one table of texts keyed by string number. Texts reach the user through
// StringText and FileErrorText, which pass them through the installed translator, so the
// interface language only needs a translator, never a second table.

#include <initializer_list>
#include <span>
#include <string>
#include <system_error>

namespace cantalo {

enum MessageKind
{
    kMessageError = 0,
    kMessageNotice = 1,
    kMessageQuestion = 2,
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // The pressed button; 0 for a kind other than error, notice or question.
    virtual int ShowMessage(int stringNumber, int kind) = 0;
    // An error whose text is the prefix followed by the text of the file error's cause.
    virtual void ShowFileError(int cause, const std::string& prefix) = 0;
    // A message whose text is already made (FormatText); returns the pressed button as
    // ShowMessage does.
    virtual int ShowText(const std::string& text, int kind) = 0;
};

// Buttons that ShowMessage returns, numbered as message boxes number them.
constexpr int kButtonOk = 1;
constexpr int kButtonYes = 6;
constexpr int kButtonNo = 7;

// String numbers of the catalogue.
namespace strings {
constexpr int kNoticeCaption = 61280;
constexpr int kErrorCaption = 61281;
constexpr int kMidiDeviceFailed = 61290;       // "Failed to open MIDI device"
constexpr int kMidiSavePrefix = 61291;         // "Failed to save MIDI file:\n"
constexpr int kInvalidPresetContent = 61295;   // "Invalid preset content"
constexpr int kPresetPrefix = 61296;           // "Failed to control preset:\n"
constexpr int kEnterPresetName = 61297;        // "Enter preset name"
constexpr int kPresetExists = 61298;           // "Preset name already exist. Overwrite it?"
constexpr int kPresetRenameFailed = 61299;     // "There was an error trying to rename the preset"
constexpr int kRestartForLanguage = 61304;     // "Restart Orvantis Cantalo to change ..."
constexpr int kTemporaryFileFailed = 61324;    // "Could not open new temporary file"
constexpr int kConverterErrorBase = 61249;     // converter error n is string 61249 - n
constexpr int kSoundServiceInitFailed = 61250; // converter error -1; the address is appended
// Texts with details filled in by FormatText.
constexpr int kPresetNoteLevers = 61400;   // the note levers of a preset are too close
constexpr int kPresetVolumeLevers = 61401; // the volume levers of a preset are out of order
constexpr int kAlreadyRunning = 61402;     // "Orvantis Cantalo is running"
constexpr int kPresetZooms = 61403;        // a zoom of a preset is no power of two up to 64
constexpr int kNoMixer = 61404;            // "ERROR: CANNOT FIND MIXER   "
constexpr int kMixerNotStarted = 61405;    // %1 the mixer's command line, %2 its setting, %3 file
constexpr int kManualNotOpened = 61406;    // %1 the manual's place or "" when none was found
constexpr int kPageNotOpened = 61407;      // %1 the page's address
constexpr int kLiveInputStopped = 61408;   // %1 the audio file read instead
constexpr int kTitle = 128;                // "Orvantis Cantalo"
} // namespace strings

// Causes of a failed file operation, each with a fixed text.
namespace filecause {
constexpr int kGeneric = 1;
constexpr int kFileNotFound = 2;
constexpr int kBadPath = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidFile = 6;
constexpr int kRemoveCurrentDir = 7;
constexpr int kDirectoryFull = 8;
constexpr int kBadSeek = 9;
constexpr int kHardIo = 10;
constexpr int kSharingViolation = 11;
constexpr int kLockViolation = 12;
constexpr int kDiskFull = 13;
constexpr int kEndOfFile = 14;
} // namespace filecause

struct CatalogueEntry
{
    int number;
    const char* text; // untranslated
};

// The whole table, ordered by number (for translation tools and tests).
std::span<const CatalogueEntry> Catalogue();
// The untranslated text of a string number, or null when the catalogue has none.
const char* CatalogueText(int number);

// Turns an untranslated catalogue text into the interface language. The default returns the
// text unchanged; the main window installs one that asks Qt's translator (context "Messages").
using Translator = std::string (*)(const char* text);
void SetTranslator(Translator translator);

// The text shown for a string number: the translated table text, and for string 61250 a blank
// and the sound platform's download page after it. Empty for an unknown number.
std::string StringText(int number);

// The download page named at the end of the sound-service error (a setting).
void SetSoundPlatformAddress(std::string address);
std::string SoundPlatformAddress();

// The text of a string number with each "%1", "%2", ... replaced by the argument of that
// position; a placeholder without an argument stays as it is.
std::string FormatText(int number, std::initializer_list<std::string> args);

// String number for converter error code (-25 to -1): 61249 - code; 0 for any other code,
// for which nothing is shown.
int ConverterErrorString(int code);
// Shows the converter error message for code, if it has one; returns what ShowMessage returned
// or 0.
int ShowConverterError(MessagePresenter& messages, int code);

// The translated text for file error cause 1 to 14, and a general text for any other cause.
std::string FileErrorText(int cause);

// The file error cause (1 to 14) for a C errno value or a system error code; 1 (generic) for
// errors that have no closer cause, including 0.
int FileErrorCause(int errnum);
int FileErrorCause(std::error_code error);

} // namespace cantalo
