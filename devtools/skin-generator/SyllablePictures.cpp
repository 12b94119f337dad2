// The Japanese and Korean syllables of the note display, in the same ink, weight and place as
// the Latin letters beside them.

#include "Artwork.h"
#include "Look.h"
#include "Syllables.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace cantalo::skin {
namespace {

// Rows the Latin capitals of the Note Key style fill (DejaVu Sans Bold at 40 px, standing on the
// baseline): the CJK syllables are centred on the same band and as high as it.
constexpr int kLetterTop = 9;
constexpr int kLetterBottom = 37;
constexpr int kLargestSize = 48;
constexpr int kSmallestSize = 12;

// The CJK faces' bold strokes are thinner than the label font's at the same height: an outline
// of this width around each character brings them to the Latin letters' weight.
constexpr double kEmbolden = 0.7;

// Space between the ink of two characters of one syllable, as a share of the pixel size.
constexpr double kCharacterGap = 0.06;

// Placements tried per half pixel in each direction when fitting a syllable to the pixel grid.
constexpr int kFitSteps = 5;

QImage Paint(const QPainterPath& path)
{
    QImage glyph = NewPicture(32, 46);
    glyph.fill(kPaper);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, kEmbolden, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kInk);
    p.drawPath(path);
    p.end();
    return glyph;
}

// How far the pixels are from half-covered grey, summed over the picture.
double Sharpness(const QImage& glyph)
{
    const double paper = qGray(kPaper.rgb());
    const double ink = qGray(kInk.rgb());
    double sum = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const double coverage = (paper - qGray(glyph.pixel(x, y))) / (paper - ink);
            sum += (coverage - 0.5) * (coverage - 0.5);
        }
    }
    return sum;
}

QRectF Ink(const QFontMetricsF& metrics, const QString& text)
{
    return metrics.tightBoundingRect(text);
}

} // namespace

QFont CjkFont(Script script, int pixelSize)
{
    QFont font(QString::fromLatin1(script == Script::Korean ? kKoreanFamily : kJapaneseFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

bool CheckSyllableFonts()
{
    bool ok = true;
    for (const NamingStyle& style : kNamingStyles) {
        if (style.script == Script::Latin) {
            continue;
        }
        const QFont font = CjkFont(style.script, 40);
        const QFontMetricsF metrics(font);
        for (const Syllable& s : style.degrees) {
            for (const char32_t c : QString::fromUtf8(s.text).toUcs4()) {
                if (!metrics.inFontUcs4(c)) {
                    std::fprintf(stderr, "orc-skin-generator: \"%s\" has no U+%04X\n",
                                 qPrintable(font.family()), static_cast<unsigned>(c));
                    ok = false;
                }
            }
        }
    }
    return ok;
}

QStringList Characters(const Syllable& syllable)
{
    QStringList characters;
    for (const char32_t c : QString::fromUtf8(syllable.text).toUcs4()) {
        characters.push_back(QString::fromUcs4(&c, 1));
    }
    return characters;
}

CjkSetting SetCjkStyle(const NamingStyle& style)
{
    const double bandHeight = kLetterBottom - kLetterTop + 1;
    int size = kLargestSize;
    double top = 0;
    double bottom = 0;
    for (; size > kSmallestSize; --size) {
        const QFontMetricsF metrics(CjkFont(style.script, size));
        double widest = 0;
        top = 0;
        bottom = 0;
        for (const Syllable& s : style.degrees) {
            const QStringList characters = Characters(s);
            for (const QString& c : characters) {
                const QRectF ink = Ink(metrics, c);
                top = std::min(top, ink.top());
                bottom = std::max(bottom, ink.bottom());
            }
            // Syllables of several characters are narrowed instead; they do not set the size.
            if (characters.size() == 1) {
                widest = std::max(widest, Ink(metrics, characters.front()).width());
            }
        }
        if (widest + kEmbolden <= kLetterInkWidth && bottom - top + kEmbolden <= bandHeight) {
            break;
        }
    }
    const double centre = (kLetterTop + kLetterBottom + 1) / 2.0;
    return {size, static_cast<int>(std::lround(centre - (top + bottom) / 2.0))};
}

QImage DrawCjkSyllable(const Syllable& syllable, const NamingStyle& style)
{
    const CjkSetting setting = SetCjkStyle(style);
    const QFont font = CjkFont(style.script, setting.pixelSize);
    const QFontMetricsF metrics(font);

    // Each character's ink placed after the previous one's, a small gap apart.
    struct Placed
    {
        QString text;
        double x; // where its ink begins
        QRectF ink;
    };
    std::vector<Placed> placed;
    double width = 0;
    for (const QString& c : Characters(syllable)) {
        const QRectF ink = Ink(metrics, c);
        if (!placed.empty()) {
            width += kCharacterGap * setting.pixelSize;
        }
        placed.push_back({c, width, ink});
        width += ink.width();
    }
    const double squeeze = std::min(1.0, (kLetterInkWidth - kEmbolden) / width);

    QPainterPath path;
    for (const Placed& c : placed) {
        path.addText(c.x - c.ink.left(), setting.baseline, font, c.text);
    }
    QTransform place;
    place.translate(16.0 - width * squeeze / 2.0, 0);
    place.scale(squeeze, 1.0);
    path = place.map(path);

    // The outlines carry no hints: of the placements up to half a pixel away, the one whose
    // pixels are most nearly all ink or all paper puts the most stems and bars on whole pixels.
    QImage best;
    double bestSharpness = -1;
    for (int dy = -kFitSteps; dy <= kFitSteps; ++dy) {
        for (int dx = -kFitSteps; dx <= kFitSteps; ++dx) {
            const QImage glyph = Paint(path.translated(0.5 * dx / kFitSteps, 0.5 * dy / kFitSteps));
            const double sharpness = Sharpness(glyph);
            if (sharpness > bestSharpness) {
                bestSharpness = sharpness;
                best = glyph;
            }
        }
    }
    return best;
}

} // namespace cantalo::skin
