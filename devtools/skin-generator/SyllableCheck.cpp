// Checks that each Japanese and Korean syllable picture reads as the syllable it stands for: it
// is compared with the font's own rendering of that syllable and of every other syllable of its
// script, each drawn large from the font's outlines and brought down to the picture's ink box.
// The syllable's own rendering must be the closest.

#include "Review.h"

#include "Look.h"
#include "Syllables.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <vector>

namespace cantalo::skin {
namespace {

constexpr int kOutlineScale = 8;

// How much ink each pixel holds, 0 (paper) to 1 (ink), from a dark-on-white picture.
std::vector<double> Coverage(const QImage& image)
{
    std::vector<double> coverage;
    coverage.reserve(static_cast<std::size_t>(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            coverage.push_back(1.0 - qGray(image.pixel(x, y)) / 255.0);
        }
    }
    return coverage;
}

QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 224) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

// The syllable from the font's outlines, unhinted and with the font's own spacing, at eight
// times the picture's size: dark on white, cropped to its ink.
QImage Outline(const Syllable& syllable, const NamingStyle& style)
{
    const CjkSetting setting = SetCjkStyle(style);
    QFont font = CjkFont(style.script, setting.pixelSize * kOutlineScale);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromUtf8(syllable.text));
    const QRectF box = path.boundingRect();
    QImage image(static_cast<int>(std::ceil(box.width())) + 2,
                 static_cast<int>(std::ceil(box.height())) + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(1 - box.left(), 1 - box.top());
    p.fillPath(path, Qt::black);
    p.end();
    return image.copy(InkBox(image));
}

// The font drawing the syllable itself at the picture's size and baseline, with its own
// spacing, as a text editor would show it.
QImage FontRendering(const Syllable& syllable, const NamingStyle& style, int width)
{
    const CjkSetting setting = SetCjkStyle(style);
    QImage image(width, 46, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(CjkFont(style.script, setting.pixelSize));
    p.setPen(kInk);
    const QString text = QString::fromUtf8(syllable.text);
    const double advance = QFontMetricsF(p.font()).horizontalAdvance(text);
    p.drawText(QPointF(std::round((width - advance) / 2.0), setting.baseline), text);
    return image;
}

// Mean difference of ink between a picture's ink box and a rendering brought to its size.
double Distance(const QImage& inkBox, const QImage& rendering)
{
    const QImage scaled =
        rendering.scaled(inkBox.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::vector<double> a = Coverage(inkBox);
    const std::vector<double> b = Coverage(scaled);
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return sum / static_cast<double>(a.size());
}

// Red where only the picture has ink, blue where only the font has, dark where both have.
QImage Difference(const QImage& inkBox, const QImage& rendering)
{
    const QImage scaled =
        rendering.scaled(inkBox.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage image(inkBox.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double ours = 1.0 - qGray(inkBox.pixel(x, y)) / 255.0;
            const double font = 1.0 - qGray(scaled.pixel(x, y)) / 255.0;
            const auto level = [](double v) { return static_cast<int>(std::lround(255 * v)); };
            image.setPixel(
                x, y,
                qRgb(255 - level(font), 255 - level(std::max(ours, font)), 255 - level(ours)));
        }
    }
    return image;
}

} // namespace

QImage SyllableCheck(const Artwork& art, bool& allRead)
{
    struct Entry
    {
        const NamingStyle* style;
        const Syllable* syllable;
        QImage outline;
    };
    std::vector<Entry> entries;
    for (const NamingStyle& style : kNamingStyles) {
        if (style.script == Script::Latin) {
            continue;
        }
        for (const Syllable& s : style.degrees) {
            entries.push_back({&style, &s, Outline(s, style)});
        }
    }

    // A column of four pictures per style, one row per degree.
    constexpr int kFontWidth = 64;
    constexpr int kRowHeight = 46 + 4;
    constexpr int kColumnWidth = 32 + 4 + kFontWidth + 4 + 32 + 4 + 32 + 12;
    constexpr int kDegrees = 7;
    const int styles = static_cast<int>(entries.size()) / kDegrees;
    QImage sheet(4 + styles * kColumnWidth, 4 + kDegrees * kRowHeight, QImage::Format_RGB32);
    sheet.fill(QColor(128, 128, 128));
    QPainter p(&sheet);

    allRead = true;
    std::printf("picture  distance to its own syllable, to the closest other\n");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const int y = 4 + static_cast<int>(i) % kDegrees * kRowHeight;
        const QImage& picture = art.at(e.syllable->resource);
        const QImage inkBox = picture.copy(InkBox(picture));
        const double own = Distance(inkBox, e.outline);
        const Entry* closest = nullptr;
        double closestDistance = 1.0;
        for (const Entry& other : entries) {
            if (other.style->script != e.style->script ||
                QByteArray(other.syllable->text) == QByteArray(e.syllable->text)) {
                continue;
            }
            const double d = Distance(inkBox, other.outline);
            if (d < closestDistance) {
                closestDistance = d;
                closest = &other;
            }
        }
        const bool reads = own < closestDistance;
        allRead = allRead && reads;
        std::printf("%7d  %s %.3f  %s %.3f%s\n", e.syllable->resource, e.syllable->text, own,
                    closest != nullptr ? closest->syllable->text : "-", closestDistance,
                    reads ? "" : "  DOES NOT READ AS ITSELF");

        int x = 4 + static_cast<int>(i) / kDegrees * kColumnWidth;
        p.drawImage(x, y, picture);
        x += 32 + 4;
        p.drawImage(x, y, FontRendering(*e.syllable, *e.style, kFontWidth));
        x += kFontWidth + 4;
        const QImage outline =
            e.outline.scaled(inkBox.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.fillRect(QRect(x, y, 32, 46), Qt::white);
        const QRect box = InkBox(picture);
        p.drawImage(x + box.left(), y + box.top(), outline);
        x += 32 + 4;
        p.fillRect(QRect(x, y, 32, 46), Qt::white);
        p.drawImage(x + box.left(), y + box.top(), Difference(inkBox, e.outline));
    }
    return sheet;
}

} // namespace cantalo::skin
