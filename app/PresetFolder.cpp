/*
 * Chooses and creates the directory that holds the preset files, and turns its contents into the
 * sorted names shown to the user. PresetNames filters the directory entries by extension and
 * IsValidPresetName, then hands the survivors to SortPresetNames. The functions share no state, so
 * each listing reads the directory afresh.
 */
#include "app/PresetFolder.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>

#include "app/Preset.h"

namespace cantalo {

QString PreparePresetFolder(const QString& startDirectory)
{
    QString folder;
    if (const QByteArray chosen = qgetenv("ORC_PRESET_DIR"); !chosen.isEmpty())
        folder = QString::fromLocal8Bit(chosen);
    else if (const QFileInfo beside(QDir(startDirectory).filePath("preset")); beside.isDir())
        folder = beside.absoluteFilePath();
    else
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/preset";
    // A relative path from the environment variable is resolved against startDirectory; an
    // absolute one passes through unchanged.
    folder = QDir(startDirectory).absoluteFilePath(folder);
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

QStringList PresetNames(const QString& folder)
{
    // QDir takes an empty path for the current directory, whose files would otherwise be listed.
    if (folder.isEmpty())
        return {};
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString file = entry.fileName();
        // The first dot decides, so "a.b.set" has the extension "b.set" and is skipped. The
        // comparison is case sensitive, which leaves out "a.SET" too.
        const qsizetype dot = file.indexOf('.');
        if (dot < 0 || file.mid(dot + 1) != QLatin1String("set") || !entry.isFile())
            continue;
        const QString name = file.left(dot);
        if (IsValidPresetName(name.toStdString()))
            names.append(name);
    }
    // A directory's order means nothing; people look for a name alphabetically.
    SortPresetNames(names);
    return names;
}

void SortPresetNames(QStringList& names)
{
    // The C locale compares code points ("Voice 10" before "Voice 2", "Z" before "Ä"): English
    // rules then. Names the collator finds equal keep a fixed order.
    const QLocale system;
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

} // namespace cantalo
