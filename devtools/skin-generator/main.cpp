// orc-skin-generator: draws the panel's pictures.
//
//   orc-skin-generator RESOURCES      writes RESOURCES/pictures/*.png, the application icon in
//                                     RESOURCES/icons/hicolor and RESOURCES/pictures.qrc
//   orc-skin-generator --review DIR   writes review renders of the panel into DIR
//
// The label font is DejaVu Sans (Debian packages fonts-dejavu-core and fonts-dejavu-extra); the
// clefs and ottava numerals come from FreeSerif (fonts-freefont-ttf); the Japanese and Korean
// syllables from Noto Sans CJK (fonts-noto-cjk). Only this program needs them; the pictures it
// writes are committed.

#include "AppIcon.h"
#include "Artwork.h"
#include "Look.h"
#include "Review.h"
#include "Syllables.h"
#include "ui/PictureLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

#include <cstdio>
#include <set>

namespace {

using cantalo::skin::Artwork;
using cantalo::ui::PictureLayouts;

// Every picture of the table is drawn at its size, and nothing outside the table is drawn.
bool CheckAgainstTable(const Artwork& art)
{
    bool ok = true;
    std::set<int> listed;
    for (const auto& layout : PictureLayouts()) {
        listed.insert(layout.resource);
        const auto it = art.find(layout.resource);
        if (it == art.end()) {
            std::fprintf(stderr, "orc-skin-generator: picture %d is not drawn\n", layout.resource);
            ok = false;
        } else if (it->second.width() != layout.width || it->second.height() != layout.height) {
            std::fprintf(stderr, "orc-skin-generator: picture %d is %dx%d, not %dx%d\n",
                         layout.resource, it->second.width(), it->second.height(), layout.width,
                         layout.height);
            ok = false;
        }
    }
    for (const auto& [resource, image] : art) {
        if (!listed.contains(resource)) {
            std::fprintf(stderr, "orc-skin-generator: picture %d is not in the table\n", resource);
            ok = false;
        }
    }
    return ok;
}

bool WritePng(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "png");
    // Qt's PNG writer takes the zlib level from the quality: 0 is the strongest compression.
    writer.setQuality(0);
    // Opaque pictures are written without an alpha channel.
    const QImage out =
        image.hasAlphaChannel() ? image : image.convertToFormat(QImage::Format_RGB32);
    if (!writer.write(out)) {
        std::fprintf(stderr, "orc-skin-generator: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

bool WriteText(const QString& text, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "orc-skin-generator: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool WriteResources(const Artwork& art, const QString& folder)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("pictures"))) {
        std::fprintf(stderr, "orc-skin-generator: cannot create %s/pictures\n", qPrintable(folder));
        return false;
    }
    QString qrc;
    QTextStream out(&qrc);
    out << "<!-- Written by orc-skin-generator from the picture table. -->\n"
        << "<RCC>\n    <qresource prefix=\"/pictures\">\n";
    for (const auto& layout : PictureLayouts()) {
        const QString file = QString::fromLatin1(layout.file);
        if (!WritePng(art.at(layout.resource), dir.filePath(QStringLiteral("pictures/") + file))) {
            return false;
        }
        out << "        <file alias=\"" << file << "\">pictures/" << file << "</file>\n";
    }
    for (const auto& icon : cantalo::ui::AppIconFiles()) {
        const QString file = QString::fromLatin1(icon.file);
        if (!dir.mkpath(QFileInfo(file).path()) ||
            !WritePng(cantalo::skin::DrawAppIcon(icon.size), dir.filePath(file))) {
            return false;
        }
        out << "        <file alias=\"" << file << "\">" << file << "</file>\n";
    }
    out << "    </qresource>\n</RCC>\n";
    const QString svg = QString::fromLatin1(cantalo::ui::kAppIconSvg);
    if (!dir.mkpath(QFileInfo(svg).path()) ||
        !WriteText(cantalo::skin::AppIconSvg(), dir.filePath(svg))) {
        return false;
    }
    return WriteText(qrc, dir.filePath(QStringLiteral("pictures.qrc")));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool review = args.size() == 3 && args[1] == QStringLiteral("--review");
    if (!(args.size() == 2 && !args[1].startsWith(QLatin1Char('-'))) && !review) {
        std::fprintf(stderr, "usage: orc-skin-generator RESOURCES_FOLDER\n"
                             "       orc-skin-generator --review OUTPUT_FOLDER\n");
        return 2;
    }
    if (!cantalo::skin::CheckFonts() || !cantalo::skin::CheckSyllableFonts()) {
        return 1;
    }
    const Artwork art = cantalo::skin::DrawArtwork();
    if (!CheckAgainstTable(art)) {
        return 1;
    }
    if (review) {
        return cantalo::skin::WriteReview(art, args[2]) ? 0 : 1;
    }
    return WriteResources(art, args[1]) ? 0 : 1;
}
