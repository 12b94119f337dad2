/*
 * Supplies the drawing primitives the pictures share: colour mixing, fitted labels, two pixel
 * fonts, glyph outlines and the shaded parts of a hardware panel. The pixel fonts write straight
 * into a QImage, whereas labels, caps, lamps, recesses and screws go through the caller's QPainter
 * and restore its state afterwards. Outline text is measured before it is placed, so its result
 * depends on the installed fonts; CheckFonts reports missing ones. Nothing is remembered between
 * calls.
 */
#include "Look.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace cantalo::skin {
namespace {

// Whole-pixel letter spacing: hinted glyphs then all stand on whole pixels, evenly apart.
constexpr double kLabelSpacing = 1.0;

// One character of 3 columns by 5 rows; '#' marks a pixel to paint and anything else is left
// alone.
struct TinyGlyph
{
    char c;
    std::array<const char*, 5> rows;
};

// Scale marks around the zoom knob and the meter scales.
constexpr std::array<TinyGlyph, 15> kTinyFont = {{
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}},
    {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'-', {"...", "...", "###", "...", "..."}},
}};

// One character of 5 columns by 7 rows, in the same '#' notation. DrawDotText adds a glow around
// the marked dots.
struct DotGlyph
{
    char c;
    std::array<const char*, 7> rows;
};

// The screens' dot-matrix characters.
constexpr std::array<DotGlyph, 29> kDotFont = {{
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'z', {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    {'d', {"....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
}};

// Matching is exact, so lower case finds nothing here. A character outside Latin-1 converts to 0,
// which no table entry uses, and also gives null.
const TinyGlyph* FindTiny(QChar c)
{
    for (const auto& g : kTinyFont) {
        if (g.c == c.toLatin1()) {
            return &g;
        }
    }
    return nullptr;
}

// Returns null for a character without an entry. The blank does have one, with no dots, and so
// looks the same on screen as an unknown character.
const DotGlyph* FindDot(QChar c)
{
    for (const auto& g : kDotFont) {
        if (g.c == c.toLatin1()) {
            return &g;
        }
    }
    return nullptr;
}

} // namespace

// Blends each channel, alpha included, from a at t = 0 to b at t = 1, rounding to the nearest
// step: 100 towards 200 at 0.35 gives 135. Keep t within 0 to 1, or a channel can leave the range
// QColor accepts.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    const auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

// Qt silently substitutes another family for a missing one, which would change the drawn text. The
// loop carries on after a miss so that one run names every absent font.
bool CheckFonts()
{
    const QStringList families = QFontDatabase::families();
    bool ok = true;
    for (const char* family : {kLabelFamily, kMusicFamily, kJapaneseFamily, kKoreanFamily}) {
        if (!families.contains(QString::fromLatin1(family))) {
            std::fprintf(stderr, "orc-skin-generator: font \"%s\" is not installed\n", family);
            ok = false;
        }
    }
    return ok;
}

// The size is in pixels, not points, so the screen's resolution does not change the result.
// LabelWidth and DrawLabel both build their font here, which keeps measured and drawn text the
// same.
QFont LabelFont(int pixelSize, double spacing)
{
    QFont font(QString::fromLatin1(kLabelFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    font.setStretch(QFont::SemiCondensed);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// Letter spacing is also added after the last character, where nothing follows, so one spacing is
// taken off: five letters at spacing 1 count four gaps. An empty text therefore measures minus one
// spacing.
int LabelWidth(const QString& text, int pixelSize, double spacing)
{
    const QFontMetricsF metrics(LabelFont(pixelSize, spacing));
    return static_cast<int>(std::lround(metrics.horizontalAdvance(text) - spacing));
}

// Fits the widest line to the box first, then places the block of lines vertically and each line
// horizontally. One size and spacing serve all lines, so they stay uniform.
void DrawLabel(QPainter& p, const QRect& box, const QString& text, int pixelSize,
               const QColor& colour, Qt::Alignment align, int lineGap, double startSpacing)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Spaced capitals where they fit; tighter, then smaller, where they do not.
    double spacing = startSpacing;
    // Reads spacing and pixelSize by reference, so each call measures with the values the loop
    // below has just changed. Starting at 0 also absorbs the negative width of an empty line.
    const auto widest = [&] {
        int w = 0;
        for (const QString& line : lines) {
            w = std::max(w, LabelWidth(line, pixelSize, spacing));
        }
        return w;
    };
    // From size 8 and spacing 1 the tries run 8/1, 8/0, 7/1, 7/0, 6/1, 6/0. The loop stops there
    // even if the text is still too wide, so a long label can overrun its box.
    while (widest() > box.width() && (spacing > 0 || pixelSize > 6)) {
        if (spacing > 0) {
            spacing = 0;
        } else {
            --pixelSize;
            spacing = startSpacing;
        }
    }
    const QFont font = LabelFont(pixelSize, spacing);
    const QFontMetricsF metrics(font);
    const int cap = static_cast<int>(std::lround(metrics.capHeight()));
    const int step = cap + lineGap;
    const int total = cap + step * (static_cast<int>(lines.size()) - 1);

    // The added 1 gives an odd leftover pixel to the space above: a block of 13 in a box of 20
    // gets 4 rows above and 3 below.
    int top = box.top() + (box.height() - total + 1) / 2;
    if (align & Qt::AlignTop) {
        top = box.top();
    } else if (align & Qt::AlignBottom) {
        // QRect::bottom() is the last row inside the box, hence the 1 to reach the edge; right()
        // below works the same way.
        top = box.bottom() + 1 - total;
    }

    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < lines.size(); ++i) {
        const int width = LabelWidth(lines[i], pixelSize, spacing);
        int x = box.left() + (box.width() - width + 1) / 2;
        if (align & Qt::AlignLeft) {
            x = box.left();
        } else if (align & Qt::AlignRight) {
            x = box.right() + 1 - width;
        }
        // drawText takes the baseline, which lies one capital height below the top of the line.
        p.drawText(QPoint(x, top + cap + i * step), lines[i]);
    }
    p.restore();
}

// Three columns and a gap per character, less the final gap: two characters take 7 pixels.
int TinyTextWidth(const QString& text)
{
    return text.isEmpty() ? 0 : 4 * static_cast<int>(text.size()) - 1;
}

// x and y give the top left corner of the first character. Pixels outside the image are skipped,
// and an unknown character still advances x, leaving a gap.
void DrawTinyText(QImage& image, int x, int y, const QString& text, const QColor& colour)
{
    for (const QChar c : text) {
        if (const TinyGlyph* glyph = FindTiny(c)) {
            for (int row = 0; row < 5; ++row) {
                for (int col = 0; col < 3; ++col) {
                    if (glyph->rows[row][col] == '#' && image.rect().contains(x + col, y + row)) {
                        image.setPixelColor(x + col, y + row, colour);
                    }
                }
            }
        }
        x += 4;
    }
}

// Five columns and a gap per character, less the final gap: "Zoom" takes 23 pixels.
int DotTextWidth(const QString& text)
{
    return text.isEmpty() ? 0 : 6 * static_cast<int>(text.size()) - 1;
}

// Works in two passes: the first gathers light from every dot, the second colours the pixels.
// Painting directly would let the glow of a later dot overwrite an earlier lit one. Pixels without
// light are not touched, so the caller must have filled the image with background beforehand.
void DrawDotText(QImage& image, int x, int y, const QString& text, const QColor& colour,
                 const QColor& background, const QRect& clip)
{
    const QRect area = clip.intersected(image.rect());
    std::vector<double> glow(static_cast<std::size_t>(area.width() * area.height()), 0.0);
    std::vector<bool> lit(glow.size(), false);
    // Maps image coordinates to the row-by-row buffers of area. It checks no bounds, so callers
    // pass only points inside area.
    const auto index = [&](int px, int py) {
        return static_cast<std::size_t>((py - area.top()) * area.width() + (px - area.left()));
    };

    for (const QChar c : text) {
        if (const DotGlyph* glyph = FindDot(c)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (glyph->rows[row][col] != '#') {
                        continue;
                    }
                    const int px = x + col;
                    const int py = y + row;
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            // Tested for each neighbour rather than for the dot, so a dot just
                            // outside the clip still spills its glow inside.
                            if (!area.contains(px + dx, py + dy)) {
                                continue;
                            }
                            // A dot gives itself full light, its four straight neighbours 0.16 and
                            // its four diagonal ones 0.08.
                            const double amount = (dx == 0 && dy == 0)   ? 1.0
                                                  : (dx == 0 || dy == 0) ? 0.16
                                                                         : 0.08;
                            auto& g = glow[index(px + dx, py + dy)];
                            g = std::min(1.0, g + amount);
                            if (dx == 0 && dy == 0) {
                                lit[index(px, py)] = true;
                            }
                        }
                    }
                }
            }
        }
        x += 6;
    }

    for (int py = area.top(); py <= area.bottom(); ++py) {
        for (int px = area.left(); px <= area.right(); ++px) {
            const std::size_t i = index(px, py);
            if (lit[i]) {
                image.setPixelColor(px, py, colour);
            } else if (glow[i] > 0.0) {
                // Overlapping glow is capped so that it stays well below a lit dot: a pixel
                // between two dots in a row collects 0.32 from them and is drawn at 0.3.
                image.setPixelColor(px, py, Mix(background, colour, std::min(glow[i], 0.3)));
            }
        }
    }
}

// Paints only around rect, in rings from 1 to depth pixels outside it, so the caller needs that
// much free margin and fills the inside itself. Shadow above and left with light below and right
// makes the area look sunken.
void DrawRecess(QPainter& p, const QRect& rect, int depth)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int d = 1; d <= depth; ++d) {
        // The innermost ring has full strength and the outermost 0.55; depth 2 gives 1.0 and 0.55.
        // A single ring is handled apart because depth - 1 would divide by zero.
        const double fade = depth == 1 ? 1.0 : 1.0 - 0.45 * (d - 1) / (depth - 1);
        const QColor shadow = Mix(kFace, kFaceShadow, fade);
        const QColor light = Mix(kFace, kFaceHighlight, fade * 0.9);
        const int l = rect.left() - d;
        const int t = rect.top() - d;
        const int r = rect.right() + d;
        const int b = rect.bottom() + d;
        // The strips stop short at the top right and bottom left corners, so the pixel where
        // shadow meets light is left unpainted by this ring.
        p.fillRect(QRect(l, t, r - l, 1), shadow);
        p.fillRect(QRect(l, t, 1, b - t), shadow);
        p.fillRect(QRect(l + 1, b, r - l, 1), light);
        p.fillRect(QRect(r, t + 1, 1, b - t), light);
    }
    p.restore();
}

// Builds the cap from the outside in: rim, body gradient, top and foot rows, bloom if lit, label
// last so that nothing covers it.
void DrawKeycap(QPainter& p, const QRect& rect, const QString& label, bool lit, int pixelSize,
                double spacing)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect face = rect.adjusted(1, 1, -1, -1);

    // Edge: a dark rim with its corner pixels left to the face behind, so the cap looks rounded.
    const QColor edge = lit ? QColor(122, 82, 8) : kCapEdge;
    p.fillRect(QRect(rect.left() + 1, rect.top(), rect.width() - 2, 1), edge);
    p.fillRect(QRect(rect.left() + 1, rect.bottom(), rect.width() - 2, 1), edge);
    p.fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2), edge);
    p.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2), edge);

    QLinearGradient body(face.topLeft(), face.bottomLeft());
    if (lit) {
        body.setColorAt(0.0, kLitBright);
        body.setColorAt(0.45, kLit);
        body.setColorAt(1.0, kLitDeep);
    } else {
        body.setColorAt(0.0, kCapTop);
        body.setColorAt(1.0, kCapBottom);
    }
    p.fillRect(face, body);

    // Light catches the top of the cap; its foot is in shadow.
    p.fillRect(QRect(face.left(), face.top(), face.width(), 1),
               lit ? QColor(255, 250, 214) : Mix(kCapTop, QColor(255, 255, 255), 0.18));
    p.fillRect(QRect(face.left(), face.bottom(), face.width(), 1),
               lit ? QColor(196, 128, 14) : Mix(kCapBottom, kCapEdge, 0.45));

    if (lit) {
        // The light behind the cap is strongest in the middle.
        QRadialGradient bloom(QRectF(face).center(), std::max(face.width(), face.height()) * 0.6);
        bloom.setColorAt(0.0, QColor(255, 255, 235, 110));
        bloom.setColorAt(1.0, QColor(255, 255, 235, 0));
        p.setRenderHint(QPainter::Antialiasing, true);
        // Leaves out the first and last rows, so the bloom does not wash out the highlight and the
        // foot shadow painted just before.
        p.fillRect(face.adjusted(0, 1, 0, -1), bloom);
    }

    if (!label.isEmpty()) {
        // Dropping the bottom row centres the label on the part of the face above the foot shadow.
        // DrawLabel may tighten or shrink it to fit.
        DrawLabel(p, face.adjusted(0, 0, 0, -1), label, pixelSize, lit ? kLitInk : kCapLabel,
                  Qt::AlignCenter, 2, spacing);
    }
    p.restore();
}

// Layers halo, bezel and dome around the centre of rect. Diameter measures the dome alone; the
// bezel reaches one pixel further on each side, so a lamp of 7 covers 9.
void DrawLamp(QPainter& p, const QRectF& rect, double diameter, const QColor& litColour, bool lit)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c = rect.center();
    const double r = diameter / 2.0;

    // Lamps big enough to light their surroundings do so; the small ones only glow themselves.
    if (lit && diameter >= 7.0) {
        // The glow fades out before the lamp's rectangle ends, so no edge shows around it.
        QRadialGradient halo(c, std::min(rect.width(), rect.height()) / 2.0);
        // One colour is reused with falling alpha for the three stops, which works because the
        // gradient stores a copy at each call.
        QColor h = litColour;
        h.setAlpha(120);
        halo.setColorAt(0.0, h);
        h.setAlpha(60);
        halo.setColorAt(0.75, h);
        h.setAlpha(0);
        halo.setColorAt(1.0, h);
        p.fillRect(rect, halo);
    }

    // Bezel ring.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 15, 17));
    p.drawEllipse(c, r + 1.0, r + 1.0);

    // The highlight sits about 0.46 r up and left of the centre. The opposite rim is then 1.46 r
    // away, beyond the gradient's 1.35 r, and so gets the darkest stop.
    QRadialGradient dome(c + QPointF(-r * 0.3, -r * 0.35), r * 1.35);
    if (lit) {
        dome.setColorAt(0.0, QColor(255, 255, 236));
        dome.setColorAt(0.35, Mix(litColour, QColor(255, 255, 220), 0.4));
        dome.setColorAt(0.8, litColour);
        dome.setColorAt(1.0, Mix(litColour, QColor(120, 70, 0), 0.45));
    } else {
        // An unlit lamp keeps a fifth of its lit colour, so its hue can still be told.
        const QColor off = Mix(litColour, QColor(34, 32, 28), 0.8);
        dome.setColorAt(0.0, Mix(off, QColor(255, 255, 255), 0.25));
        dome.setColorAt(0.5, off);
        dome.setColorAt(1.0, Mix(off, QColor(0, 0, 0), 0.4));
    }
    p.setBrush(dome);
    p.drawEllipse(c, r, r);
    p.restore();
}

// Stretches the outline to fill into exactly, scaling width and height separately, so proportions
// change unless into matches them. The text needs a visible outline, since the size of its bounds
// is a divisor.
QPainterPath GlyphPath(const QString& text, const QString& family, const QRectF& into)
{
    QFont font(family);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    // QTransform applies the last call first: the outline moves to the origin, is scaled there,
    // then goes to its place. In another order the scaling would shift the position too.
    QTransform fit;
    fit.translate(into.left(), into.top());
    fit.scale(into.width() / box.width(), into.height() / box.height());
    fit.translate(-box.left(), -box.top());
    return fit.map(path);
}

// Keeps the proportions by deriving the width from the height: bounds of 50 by 80 at height 20
// scale by 0.25 to a width of 12.5. GlyphPath then measures the same font again, so both its
// scales come out equal.
QPainterPath GlyphPathByHeight(const QString& text, const QString& family, QPointF topLeft,
                               double height)
{
    QFont font(family);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    const double scale = height / box.height();
    return GlyphPath(text, family, QRectF(topLeft, QSizeF(box.width() * scale, height)));
}

// The shadow goes first, slightly lower and to the right, so that only a sliver shows beside the
// head. The slot ends 2.3 pixels from the centre, inside the head's radius of 2.9.
void DrawScrew(QPainter& p, QPointF centre)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kFaceShadow);
    p.drawEllipse(centre + QPointF(0.3, 0.5), 3.3, 3.3);
    QRadialGradient head(centre + QPointF(-1.0, -1.2), 4.5);
    head.setColorAt(0.0, QColor(150, 153, 158));
    head.setColorAt(1.0, QColor(62, 64, 68));
    p.setBrush(head);
    p.drawEllipse(centre, 2.9, 2.9);
    p.setPen(QPen(QColor(36, 37, 40), 1.0));
    p.drawLine(centre + QPointF(-2.0, 1.2), centre + QPointF(2.0, -1.2));
    p.restore();
}

} // namespace cantalo::skin
