#include "app/PresetFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    if (!QDir().mkpath(folder))
        return {};
    return QFileInfo(folder).absoluteFilePath();
}

} // namespace cantalo
