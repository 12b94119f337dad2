/*
 * Holds the language choice and tells apart the locale chosen, the locale offered and the one
 * shown. The constructor settles all three from the system, and Choose later changes the choice
 * alone.
 */
#include "app/InterfaceLanguage.h"

namespace cantalo {

InterfaceLanguage::InterfaceLanguage(int systemLocale, int stored, bool koreanLoaded)
    : systemLocale_(systemLocale), uiLocale_(stored == kKorean ? kKorean : kEnglish),
      koreanAvailable_(systemLocale == kKorean && koreanLoaded)
{
    // Elsewhere a stored Korean choice has no effect; without its texts Korean cannot show.
    if (!koreanAvailable_)
        uiLocale_ = kEnglish;
}

bool InterfaceLanguage::ShowsKorean() const
{
    return koreanAvailable_ && uiLocale_ == kKorean;
}

bool InterfaceLanguage::OffersKorean() const
{
    return koreanAvailable_;
}

int InterfaceLanguage::ChoiceIndex() const
{
    return ShowsKorean() ? 1 : 0;
}

int InterfaceLanguage::Choose(int choice)
{
    if (systemLocale_ != kKorean)
        return 0;
    // On a Korean system showing English, Choose(1) returns 1042; a second Choose(1) returns 0, as
    // nothing changes.
    const int chosen = choice == 0 ? kEnglish : kKorean;
    if (chosen == uiLocale_)
        return 0;
    uiLocale_ = chosen;
    return chosen;
}

} // namespace cantalo
