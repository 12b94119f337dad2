#pragma once
// Which language the interface shows: English, or Korean on a Korean system whose Korean texts
// could be loaded. It decides at start-up from the system's locale and the stored choice, and
// decides what a choice in the Preference dialog changes; loading the texts and showing them
// again belongs to the window. Nothing here fails: without Korean texts the interface stays
// English.

namespace cantalo {

class InterfaceLanguage
{
public:
    // Locale identifiers, as the "Locale" / "LCID" setting stores them.
    static constexpr int kEnglish = 1033;
    static constexpr int kKorean = 1042;

    // `systemLocale`: the system's locale identifier (kKorean on a Korean system); `stored`:
    // the stored choice; `koreanLoaded`: whether the Korean texts could be loaded (only asked
    // on a Korean system).
    InterfaceLanguage(int systemLocale, int stored, bool koreanLoaded);

    int UiLocale() const { return uiLocale_; }
    bool KoreanAvailable() const { return koreanAvailable_; }
    // Whether the Korean texts are the ones shown.
    bool ShowsKorean() const;
    // The Preference dialog: whether it lists Korean, and the index it selects (0 English,
    // 1 Korean).
    bool OffersKorean() const;
    int ChoiceIndex() const;

    // A choice of the Preference dialog (0 English, anything else Korean). Returns the locale
    // to store when the choice changes the interface language, else 0; from then on UiLocale
    // is that locale.
    int Choose(int choice);

private:
    int systemLocale_;
    int uiLocale_;
    bool koreanAvailable_;
};

} // namespace cantalo
