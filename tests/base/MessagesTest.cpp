/*
 * Checks the numbers and texts of the messages, both by direct lookup and as a presenter shows
 * them. A converter code becomes a string number, the number finds its text in the catalogue, and
 * an installed translator changes that text before any details are filled in. System errors go
 * another way, through a small range of file error causes with texts of their own. The sound
 * platform address and the translator are shared by the whole process, so a test that changes one
 * puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/Messages.h"
#include "base/StderrPresenter.h"
#include "tests/support/RecordingPresenter.h"

using namespace cantalo;

namespace {

// One code with its complete text, line breaks included. Code -1 has no row, because its text
// depends on the configured address; a separate test covers it.
struct ConverterErrorCase
{
    int code;
    const char* text;
};

// Every converter error with the text the user must read; -1 ends with the address.
const ConverterErrorCase kConverterErrors[] = {
    {-2, "Cannot start play"},
    {-3, "Cannot resume play"},
    {-4, "Error in reading wave file to play"},
    {-5, "Empty wave file error"},
    {-6, "Cannot open sound play device"},
    {-7, "Error in playing sound"},
    {-8, "Failed to receive input signal from DirectSound.\nTry Again."},
    {-9, "Cannot find sound input device"},
    {-10, "Cannot open sound input device"},
    {-11, "Cannot create wave file to record sound"},
    {-12, "Error in sound input process"},
    {-13, "Cannot assign wave file while recording"},
    {-14, "You must stop recording first before clearing recording device"},
    {-15, "Cannot create input buffer"},
    {-16, "PGM_ERR: Cannot start converting process"},
    {-17, "PGM_ERR: Cannot start converting process: Invalid parameter"},
    {-18, "PGM_ERR: Cannot set levels: Invalid parameter"},
    {-19, "PGM_ERR: Cannot set instrument: Invalid parameter"},
    {-20, "PGM_ERR: Cannot set note range: Invalid parameter"},
    {-21, "PGM_ERR: Cannot set pitchbend: Invalid parameter"},
    {-22, "PGM_ERR: Cannot set calibration: Invalid parameter"},
    {-23, "PGM_ERR: Cannot set onset control: Invalid parameter"},
    {-24, "PGM_ERR: Cannot set scale: Invalid parameter"},
    {-25, "PGM_ERR: Cannot set filter: Invalid parameter"},
};

// Ordered by cause, starting at 1: the text for a cause is at index cause - 1, so cause 13 finds
// "The disk is full." at index 12.
const char* const kFileErrorTexts[] = {
    "An undefined error occurred.",
    "The file could not be located.",
    "All or part of the path is invalid.",
    "The permitted number of open files was exceeded.",
    "The file could not be accessed.",
    "There was an attempt to use an invalid file handle.",
    "The current working directory cannot be removed.",
    "There are no more directory entries.",
    "There was an error trying to set the file pointer.",
    "There was a hardware error.",
    "SHARE.EXE was not loaded, or a shared region was locked.",
    "There was an attempt to lock a region that was already locked.",
    "The disk is full.",
    "The end of file was reached.",
};

// Everything a presenter printed to a stream.
class CapturedStream
{
public:
    // The system removes a tmpfile when its stream is closed, so there is no path to clean up.
    CapturedStream() : file_(std::tmpfile()) {}
    ~CapturedStream() { std::fclose(file_); }
    // The stream is only lent: the destructor closes it, so a caller must neither close it nor use
    // it after this object is gone.
    std::FILE* Get() { return file_; }
    std::string Text()
    {
        // A stream that was written to has to be flushed or repositioned before it is read. The
        // rewind then makes the text start at the first byte.
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        // The result stays an int until it has been compared with EOF; as a char, a byte of 0xFF
        // could be taken for the end.
        for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
            text += static_cast<char>(c);
        return text;
    }

private:
    std::FILE* file_;
};

std::string Shouted(const char* text)
{
    std::string s = text;
    // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
    // Digits and percent signs do not change, so placeholders such as %4 survive.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

TEST(Messages, ConverterErrorsShowTheirStringWithExactText)
{
    for (const auto& [code, text] : kConverterErrors) {
        // Codes count down while string numbers count up: -2 gives 61249 + 2 = 61251, and -25
        // gives 61274.
        EXPECT_EQ(ConverterErrorString(code), 61249 - code);
        test::RecordingPresenter presenter;
        ShowConverterError(presenter, code);
        // An assertion that ends the test, since the lines below index the first entry.
        ASSERT_EQ(presenter.shown.size(), 1u) << code;
        EXPECT_EQ(presenter.shown[0].stringNumber, 61249 - code);
        EXPECT_EQ(presenter.shown[0].kind, kMessageError);
        EXPECT_EQ(presenter.shown[0].text, text) << code;
    }
}

TEST(Messages, CodesOutsideTheConverterRangeShowNothing)
{
    // The values lie on both sides of the valid range from -1 to -25. String number 0 means that
    // there is nothing to show.
    for (int code : {0, 1, -26, -100}) {
        test::RecordingPresenter presenter;
        EXPECT_EQ(ConverterErrorString(code), 0);
        EXPECT_EQ(ShowConverterError(presenter, code), 0);
        EXPECT_TRUE(presenter.shown.empty()) << code;
    }
}

TEST(Messages, SoundServiceErrorEndsWithTheConfiguredDownloadPage)
{
    const std::string saved = SoundPlatformAddress();
    const std::string lead = "DirectSound Initialization Error\nCheck if DirectX is installed.";
    SetSoundPlatformAddress("https://example.org/sound");
    // Code -1 gives 61249 + 1 = 61250, the number that the lookups below use directly.
    EXPECT_EQ(StringText(ConverterErrorString(-1)), lead + " https://example.org/sound");
    SetSoundPlatformAddress("");
    EXPECT_EQ(StringText(61250), lead);
    SetSoundPlatformAddress(saved);
    EXPECT_EQ(StringText(61250), lead + " " + saved);
}

TEST(Messages, SystemMessagesHaveTheirNumbersAndTexts)
{
    const std::pair<int, const char*> cases[] = {
        {61280, "NOTICE"},
        {61281, "ERROR"},
        {61290, "Failed to open MIDI device"},
        {61291, "Failed to save MIDI file:\n"},
        {61295, "Invalid preset content"},
        {61296, "Failed to control preset:\n"},
        {61297, "Enter preset name"},
        {61298, "Preset name already exist. Overwrite it?"},
        {61299, "There was an error trying to rename the preset"},
        {61304, "Restart Orvantis Cantalo to change current language code"},
        {61324, "Could not open new temporary file"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(StringText(number), text) << number;
    // 61275 comes right after the last converter error, 61274. For a number without a text,
    // StringText gives an empty string, while CatalogueText gives a null pointer.
    EXPECT_EQ(StringText(61275), "");
    EXPECT_EQ(CatalogueText(12345), nullptr);
    // Lookups search the table, so it must stay ordered and every entry must be found.
    int previous = 0;
    for (const CatalogueEntry& entry : Catalogue()) {
        // The comparison is strict, so a number entered twice fails as well as one out of order.
        EXPECT_LT(previous, entry.number);
        EXPECT_EQ(CatalogueText(entry.number), entry.text);
        previous = entry.number;
    }
}

TEST(Messages, FileErrorCausesHaveTheirTextsAndOthersAGeneralOne)
{
    for (int cause = 1; cause <= 14; ++cause)
        EXPECT_EQ(FileErrorText(cause), kFileErrorTexts[cause - 1]) << cause;
    // 0 and 15 are the nearest values outside the causes 1 to 14.
    for (int cause : {0, 15, -1})
        EXPECT_EQ(FileErrorText(cause), "An unknown file error occurred.") << cause;
}

TEST(Messages, SystemErrorsMapToFileErrorCauses)
{
    // Several errors can share a cause: EACCES, EPERM, EROFS and EISDIR all give 5. ENOMEM and 0
    // give 1, the undefined error.
    const std::pair<int, int> cases[] = {
        {ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4},  {ENFILE, 4},
        {EACCES, 5},  {EPERM, 5},   {EROFS, 5},        {EISDIR, 5},  {EBADF, 6},
        {ESPIPE, 9},  {EIO, 10},    {ETXTBSY, 11},     {ENOLCK, 12}, {ENOSPC, 13},
        {EDQUOT, 13}, {EFBIG, 13},  {ENOMEM, 1},       {0, 1},
    };
    for (const auto& [errnum, cause] : cases) {
        EXPECT_EQ(FileErrorCause(errnum), cause) << errnum;
        // The same number wrapped in an error_code has to give the same cause as the plain number.
        EXPECT_EQ(FileErrorCause(std::error_code(errnum, std::system_category())),
                  errnum == 0 ? 1 : cause)
            << errnum;
    }
    // Here the error_code comes from a real failed call: the missing file gives ENOENT, and so
    // cause 2.
    std::error_code missing;
    (void)std::filesystem::file_size("/nonexistent/orc-messages-test", missing);
    EXPECT_EQ(FileErrorCause(missing), 2);
}

TEST(Messages, InstalledTranslatorReachesEveryShownText)
{
    SetTranslator([](const char* text) { return Shouted(text); });
    // Catalogue strings and file error texts are looked up separately, so each is checked for the
    // translation.
    EXPECT_EQ(StringText(61295), "INVALID PRESET CONTENT");
    EXPECT_EQ(FileErrorText(13), "THE DISK IS FULL.");
    SetTranslator(nullptr); // back to the table's own texts
    EXPECT_EQ(StringText(61295), "Invalid preset content");
}

TEST(Messages, FormattedTextsFillTheirPlaceholdersAfterTranslation)
{
    // The translated text keeps the placeholders; the details go in afterwards, untranslated.
    SetTranslator([](const char* text) { return Shouted(text); });
    const std::string shown = FormatText(strings::kPresetNoteLevers, {"/p/a.set", "40", "42"});
    SetTranslator(nullptr);
    // With a start position of 0, rfind can only match at the beginning, so this tests the prefix.
    // The path is still in lower case among capitals, which shows that it went in after the
    // translation.
    EXPECT_EQ(shown.rfind("INVALID PRESET CONTENT IN /p/a.set:\n", 0), 0u) << shown;
    EXPECT_NE(shown.find("(WHITE KEY 40)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("(WHITE KEY 42)"), std::string::npos) << shown;
    // A placeholder without an argument stays; an unknown number gives nothing.
    EXPECT_NE(FormatText(strings::kPresetVolumeLevers, {"x"}).find("%4"), std::string::npos);
    EXPECT_EQ(FormatText(1, {"x"}), "");
}

TEST(StderrPresenter, PrintsCaptionAndTextOnOneLineAndAnswersQuestionsNo)
{
    // Declared before the presenter and so destroyed after it: the file stays open as long as the
    // presenter can write to it.
    CapturedStream stream;
    StderrPresenter presenter(stream.Get());
    EXPECT_EQ(presenter.ShowMessage(61290, kMessageError), kButtonOk);
    EXPECT_EQ(presenter.ShowMessage(61304, kMessageNotice), kButtonOk);
    // Nobody can answer on a stream, so the question returns No, which here means that the preset
    // is not overwritten. The answer is printed after the text.
    EXPECT_EQ(presenter.ShowMessage(61298, kMessageQuestion), kButtonNo);
    // Kind 3 is none of the known kinds: the result is 0 and nothing is printed, although 61290
    // has a text.
    EXPECT_EQ(presenter.ShowMessage(61290, 3), 0);
    // The line break after the colon becomes a space, the one at the end is dropped, and the text
    // for cause 13 follows after another colon.
    presenter.ShowFileError(13, "Failed to save MIDI file:\n/tmp/x.mid\n");
    EXPECT_EQ(presenter.ShowText("No notes", kMessageNotice), kButtonOk);
    // Texts that carry their own caption, trailing spaces or several lines.
    presenter.ShowMessage(strings::kNoMixer, kMessageError);
    presenter.ShowText("Invalid preset content\nThe zooms stay as they were.  \n", kMessageNotice);
    // Eight calls give seven lines, as the one with kind 3 prints none. The mixer text brings its
    // own caption, which is not doubled. In the last line the break follows a word without a
    // colon, so it becomes a colon and a space, and the trailing spaces are gone.
    EXPECT_EQ(stream.Text(), "ERROR: Failed to open MIDI device\n"
                             "NOTICE: Restart Orvantis Cantalo to change current language code\n"
                             "NOTICE: Preset name already exist. Overwrite it? No\n"
                             "ERROR: Failed to save MIDI file: /tmp/x.mid: The disk is full.\n"
                             "NOTICE: No notes\n"
                             "ERROR: CANNOT FIND MIXER\n"
                             "NOTICE: Invalid preset content: The zooms stay as they were.\n");
}
