#include "app/HelpPages.h"

#include <QDir>
#include <QFileInfo>

#include "app/Commands.h"

namespace cantalo::help {

QUrl OnlinePage(const QString& site, int command)
{
    const char* query = nullptr;
    switch (command) {
    case commands::kOnlineInformation:
        query = "page=orcantalo";
        break;
    case commands::kOnlineFaq:
        query = "page=orcantalo_faq";
        break;
    case commands::kOnlineForum:
        query = "page=orcantalo_forum";
        break;
    case commands::kOnlineUpdate:
        query = "page=orcantalo_ver&version=110";
        break;
    default:
        return {};
    }
    QUrl page(site);
    if (!page.isValid() || page.isRelative())
        return {};
    page.setQuery(QString::fromLatin1(query));
    return page;
}

QUrl Manual(const QString& setting, const QString& programFolder)
{
    QStringList candidates;
    if (!setting.isEmpty())
        candidates << setting;
    const QDir folder(programFolder);
    candidates << folder.filePath("manual/index.html")
               << folder.filePath("../share/orcantalo/manual/index.html");
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        if (file.isFile())
            return QUrl::fromLocalFile(file.canonicalFilePath());
    }
    return {};
}

} // namespace cantalo::help
