#include "ui/Pictures.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <map>
#include <mutex>

// The pictures live in a static library, whose resources a program does not register by itself.
static void RegisterPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}

namespace cantalo::ui {
namespace {

// Pictures by resource number, filled on first use. The controls run on the user-interface
// thread only; the cache is emptied when the application object goes, before Qt's pixmap
// machinery does.
std::map<int, QPixmap>& Cache()
{
    static std::map<int, QPixmap> cache;
    return cache;
}

void ClearCache()
{
    Cache().clear();
}

QImage WithKeyAsAlpha(const QImage& picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == qRgb(0, 0, 0)) {
                row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return image;
}

QPixmap Load(const PictureLayout& layout)
{
    QImage image(QStringLiteral(":/pictures/") + QString::fromLatin1(layout.file));
    if (image.isNull()) {
        return {};
    }
    if (layout.keyed) {
        image = WithKeyAsAlpha(image);
    }
    return QPixmap::fromImage(image);
}

void RegisterOnce()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        RegisterPictureResources();
        qAddPostRoutine(ClearCache);
    });
}

} // namespace

QPixmap Picture(int resource)
{
    RegisterOnce();

    const PictureLayout* layout = FindPictureLayout(resource);
    if (layout == nullptr) {
        return {};
    }
    auto& cache = Cache();
    auto it = cache.find(resource);
    if (it == cache.end()) {
        it = cache.emplace(resource, Load(*layout)).first;
    }
    return it->second;
}

QCursor HandCursor()
{
    return QCursor(Picture(kHandCursor), kHandCursorHotX, kHandCursorHotY);
}

QIcon AppIcon()
{
    RegisterOnce();
    QIcon icon;
    for (const AppIconFile& file : AppIconFiles()) {
        icon.addFile(QStringLiteral(":/pictures/") + QString::fromLatin1(file.file),
                     QSize(file.size, file.size));
    }
    return icon;
}

QPixmap PictureFrame(int resource, int frame)
{
    const PictureLayout* layout = FindPictureLayout(resource);
    if (layout == nullptr || frame < 0 || frame >= layout->frames) {
        return {};
    }
    const QPixmap picture = Picture(resource);
    if (picture.isNull()) {
        return {};
    }
    return picture.copy(frame * layout->frameWidth, 0, layout->frameWidth, layout->height);
}

} // namespace cantalo::ui
