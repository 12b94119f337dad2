/*
 * Turns a help command into a web address by looking up its query in a small table, and finds the
 * manual by trying a list of places on disk in order. Both give an empty URL when nothing fits.
 */
#include "app/HelpPages.h"

#include <QDir>
#include <QFileInfo>

#include "app/Commands.h"

namespace cantalo::help {

namespace {

struct OnlineQuery
{
    int command;
    const char* query;
};

constexpr OnlineQuery kOnlineQueries[] = {
    {commands::kOnlineInformation, "page=orcantalo"},
    {commands::kOnlineFaq, "page=orcantalo_faq"},
    {commands::kOnlineForum, "page=orcantalo_forum"},
    {commands::kOnlineUpdate, "page=orcantalo_ver&version=110"},
};

} // namespace

QUrl OnlinePage(const QString& site, int command)
{
    for (const OnlineQuery& page : kOnlineQueries) {
        if (page.command != command)
            continue;
        QUrl address(site);
        // A site without a scheme, such as "example", parses as a relative URL and could not be
        // opened as a web page, so it counts as no page.
        if (!address.isValid() || address.isRelative())
            return {};
        address.setQuery(QString::fromLatin1(page.query));
        return address;
    }
    return {};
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
        // isFile turns away folders as well as missing paths. The canonical path resolves the ".."
        // of the second candidate.
        if (file.isFile())
            return QUrl::fromLocalFile(file.canonicalFilePath());
    }
    return {};
}

} // namespace cantalo::help
