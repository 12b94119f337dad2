/*
 * Loads the Korean texts at start-up if the system is Korean, then installs or removes the two Qt
 * translators as the language changes. The constructor also routes the message catalogue through
 * Qt's translation, and the destructor undoes both. Change stores a new choice and calls Show,
 * whose installed_ flag keeps the translators from being installed twice.
 */
#include "ui/Languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

#include <string>

#include "base/Messages.h"

namespace cantalo::ui {

namespace {

constexpr const char* kProgramTexts = "orcantalo_ko";

std::string TranslateMessage(const char* text)
{
    return QCoreApplication::translate("Messages", text).toStdString();
}

} // namespace

int Languages::SystemLocale()
{
    return QLocale::system().language() == QLocale::Korean ? InterfaceLanguage::kKorean
                                                           : InterfaceLanguage::kEnglish;
}

QString Languages::TranslationsDirectory()
{
    const QDir program(QCoreApplication::applicationDirPath());
    if (program.exists(QStringLiteral("translations")))
        return program.filePath(QStringLiteral("translations"));
    return QDir::cleanPath(program.filePath(QStringLiteral("../share/orcantalo/translations")));
}

// language_ is declared after the translators and the flags, so Load, called while it is being
// initialised, works on finished members, and the qtLoaded_ it sets is not reset afterwards.
Languages::Languages(AppSettings& settings, int systemLocale, const QString& directory)
    : settings_(settings), language_(systemLocale, settings.Locale(),
                                     systemLocale == InterfaceLanguage::kKorean && Load(directory))
{
    // The catalogue's texts follow the translators installed from now on.
    SetTranslator(&TranslateMessage);
    Show(language_.ShowsKorean());
}

Languages::~Languages()
{
    Show(false);
    SetTranslator(nullptr);
}

bool Languages::Load(const QString& directory)
{
    if (!program_.load(QLatin1String(kProgramTexts), directory))
        return false;
    // Without Qt's own Korean texts the standard buttons stay English; the rest is Korean.
    qtLoaded_ = qt_.load(QLocale(QLocale::Korean), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return true;
}

void Languages::Show(bool korean)
{
    if (korean == installed_)
        return;
    if (korean) {
        if (qtLoaded_)
            QCoreApplication::installTranslator(&qt_);
        // Installed last, since Qt asks the newest translator first: the program's own texts win
        // over Qt's.
        QCoreApplication::installTranslator(&program_);
    } else {
        QCoreApplication::removeTranslator(&program_);
        // When qt_ was not installed, Qt just returns false here, so qtLoaded_ need not be
        // checked.
        QCoreApplication::removeTranslator(&qt_);
    }
    installed_ = korean;
}

bool Languages::Change(int choice)
{
    // 0 leaves both the settings and the texts as they are.
    const int chosen = language_.Choose(choice);
    if (chosen == 0)
        return false;
    settings_.SetLocale(chosen);
    settings_.Sync();
    const bool before = installed_;
    Show(language_.ShowsKorean());
    return installed_ != before;
}

} // namespace cantalo::ui
