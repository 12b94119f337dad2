#pragma once
// The interface language of the running program: decides it at start-up (InterfaceLanguage),
// loads the Korean texts on a Korean system and installs them as Qt translators (the program's
// own and Qt's, for the standard buttons and the file dialog), and switches them when the user
// chooses another language. A missing translation file leaves the interface in English.

#include <QString>
#include <QTranslator>

#include "app/AppSettings.h"
#include "app/InterfaceLanguage.h"

namespace cantalo::ui {

class Languages
{
public:
    // The system's locale identifier: InterfaceLanguage::kKorean when the system's language
    // (LC_ALL, LC_MESSAGES, LANG) is Korean.
    static int SystemLocale();
    // Where the program's translation files are: "translations" beside the program in a build,
    // else share/orcantalo/translations of the installation.
    static QString TranslationsDirectory();

    // Installs the Korean texts at once when they are the ones to show.
    explicit Languages(AppSettings& settings, int systemLocale = SystemLocale(),
                       const QString& directory = TranslationsDirectory());
    ~Languages();
    Languages(const Languages&) = delete;
    Languages& operator=(const Languages&) = delete;

    const InterfaceLanguage& Interface() const { return language_; }
    // A choice of the Preference dialog (0 English, else Korean): stores a choice that changes
    // the language and switches the texts when Korean ones are loaded. Returns whether the
    // texts shown changed, after which the windows show their texts again.
    bool Change(int choice);

private:
    bool Load(const QString& directory);
    void Show(bool korean);

    AppSettings& settings_;
    QTranslator program_;
    QTranslator qt_;
    bool qtLoaded_ = false;
    bool installed_ = false;
    InterfaceLanguage language_;
};

} // namespace cantalo::ui
