// Which language the interface shows at start-up and what a choice in the Preference dialog
// changes, on Korean and other systems, with and without the Korean texts.
#include <gtest/gtest.h>

#include "app/InterfaceLanguage.h"

using cantalo::InterfaceLanguage;

namespace {

constexpr int kEnglish = InterfaceLanguage::kEnglish;
constexpr int kKorean = InterfaceLanguage::kKorean;

struct StartCase
{
    const char* what;
    int system;
    int stored;
    bool loaded;
    int uiLocale;
    bool showsKorean;
    bool offersKorean;
};

// Korean shows when the system, the stored choice and the texts all agree on it. Offering it does
// not need the stored choice, so the second row offers what it does not show and the user can
// switch back.
TEST(InterfaceLanguageTest, StartUpFollowsTheSystemTheStoredChoiceAndTheTexts)
{
    const StartCase cases[] = {
        {"Korean system, Korean stored", kKorean, kKorean, true, kKorean, true, true},
        {"Korean system, English stored", kKorean, kEnglish, true, kEnglish, false, true},
        {"Korean system, unknown value stored", kKorean, 1041, true, kEnglish, false, true},
        {"Korean system without its texts", kKorean, kKorean, false, kEnglish, false, false},
        {"English system, Korean stored", kEnglish, kKorean, true, kEnglish, false, false},
        {"other system, Korean stored", 1031, kKorean, true, kEnglish, false, false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        const InterfaceLanguage language(c.system, c.stored, c.loaded);
        EXPECT_EQ(language.UiLocale(), c.uiLocale);
        EXPECT_EQ(language.ShowsKorean(), c.showsKorean);
        EXPECT_EQ(language.OffersKorean(), c.offersKorean);
        // The index needs no column of its own because it follows from the language shown: 1 for
        // Korean, 0 for English.
        EXPECT_EQ(language.ChoiceIndex(), c.showsKorean ? 1 : 0);
    }
}

struct ChoiceCase
{
    const char* what;
    int system;
    int stored;
    bool loaded;
    int choice;
    // The language to write to the settings, or 0 when the choice leaves the stored one as it is.
    int toStore;
    bool showsKorean;
};

TEST(InterfaceLanguageTest, AChoiceChangesOnlyAKoreanSystemsLanguage)
{
    const ChoiceCase cases[] = {
        {"English to Korean", kKorean, kEnglish, true, 1, kKorean, true},
        {"Korean to English", kKorean, kKorean, true, 0, kEnglish, false},
        {"Korean kept", kKorean, kKorean, true, 1, 0, true},
        {"English kept", kKorean, kEnglish, true, 0, 0, false},
        {"any index but 0 is Korean", kKorean, kEnglish, true, 7, kKorean, true},
        // Stored for the next start, though this one cannot show it.
        {"Korean without its texts", kKorean, kEnglish, false, 1, kKorean, false},
        {"English system", kEnglish, kKorean, true, 1, 0, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Not const as in the start-up test, since Choose changes the object that the next two
        // checks read.
        InterfaceLanguage language(c.system, c.stored, c.loaded);
        EXPECT_EQ(language.Choose(c.choice), c.toStore);
        EXPECT_EQ(language.ShowsKorean(), c.showsKorean);
        // The same choice again changes nothing.
        EXPECT_EQ(language.Choose(c.choice), 0);
    }
}

} // namespace
