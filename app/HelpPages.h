#pragma once
// Where the Help menu leads: the manual, an HTML document installed with the program, and the
// product's online pages, the site's address with each page's query.

#include <QString>
#include <QUrl>

namespace cantalo::help {

// The page of an online command (information, FAQ, forum, update check); an empty URL for
// any other command.
QUrl OnlinePage(const QString& site, int command);

// The manual: `setting` when it names a file, else "manual/index.html" next to the program (a
// build) or in the installed share folder ("../share/orcantalo/manual"). Empty when none is
// there.
QUrl Manual(const QString& setting, const QString& programFolder);

} // namespace cantalo::help
