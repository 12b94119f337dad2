// The note display's pictures: syllable letters, accidentals, octave digits and frequency
// glyphs on the white card, the staff note, the ottava lines and the keyboard strip.

#include "Artwork.h"
#include "Look.h"
#include "Syllables.h"
#include "ui/PanelLayout.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace cantalo::skin {

namespace layout = ui::layout;

namespace {

// Rows on which the octave digit and the frequency digits stand.
constexpr int kOctaveBaseline = 15; // panel row 85
constexpr int kFrequencyBaseline = 12;

QFont NoteFont(int pixelSize, bool condensed)
{
    QFont font(QString::fromLatin1(kLabelFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    font.setStretch(condensed ? QFont::SemiCondensed : QFont::Unstretched);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Draws text centred on x, standing on the baseline row.
void DrawCentred(QImage& image, const QString& text, const QFont& font, double centreX,
                 int baseline, const QColor& colour)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(font);
    p.setPen(colour);
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(text);
    const double x = std::round(centreX - ink.width() / 2.0 - ink.left());
    p.drawText(QPointF(x, baseline), text);
}

// A music font's sign, as high as box, centred across it, emboldened by an outline of weight.
void PaintSign(QPainter& p, char32_t sign, const QRectF& box, const QColor& ink, double weight)
{
    const QString text = QString::fromUcs4(&sign, 1);
    QPainterPath path =
        GlyphPathByHeight(text, QString::fromLatin1(kMusicFamily), box.topLeft(), box.height());
    path.translate(box.center().x() - path.boundingRect().center().x(), 0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(weight > 0 ? QPen(ink, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                        : QPen(Qt::NoPen));
    p.setBrush(ink);
    p.drawPath(path);
    p.restore();
}

void PaintSharp(QPainter& p, const QRectF& box, const QColor& ink, double weight)
{
    PaintSign(p, U'\u266F', box, ink, weight);
}

// The flat's belly sits at the bottom of box.
void PaintFlat(QPainter& p, const QRectF& box, const QColor& ink, double weight)
{
    PaintSign(p, U'\u266D', box, ink, weight);
}

// A whole-note head: an oval with a slanted opening, filling box.
void PaintHead(QPainter& p, const QRectF& box, const QColor& ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath head;
    head.setFillRule(Qt::OddEvenFill);
    head.addEllipse(box);
    QPainterPath hole;
    hole.addEllipse(
        QRectF(-box.width() * 0.22, -box.height() * 0.30, box.width() * 0.44, box.height() * 0.60));
    QTransform turn;
    turn.translate(box.center().x(), box.center().y());
    turn.rotate(-38);
    head.addPath(turn.map(hole));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(head);
    p.restore();
}

// Latin syllables in the label font: one size for a whole style, the largest at which its widest
// syllable fits; syllables of two or three letters are set condensed so they stay large.
void DrawLatinStyle(Artwork& art, const NamingStyle& style, const QImage& blank)
{
    bool condensed = false;
    for (const Syllable& s : style.degrees) {
        condensed = condensed || std::strlen(s.text) > 1;
    }
    int size = 40;
    for (; size > 12; --size) {
        const QFontMetricsF metrics(NoteFont(size, condensed));
        double widest = 0;
        for (const Syllable& s : style.degrees) {
            widest = std::max(widest, metrics.tightBoundingRect(s.text).width());
        }
        if (widest <= kLetterInkWidth) {
            break;
        }
    }
    for (const Syllable& s : style.degrees) {
        QImage glyph = blank.copy();
        DrawCentred(glyph, QString::fromUtf8(s.text), NoteFont(size, condensed), 16.0,
                    kLetterBaseline, kInk);
        art[s.resource] = glyph;
    }
}

void DrawLetters(Artwork& art)
{
    QImage blank = NewPicture(32, 46);
    blank.fill(kPaper);
    art[layout::kBlankLetterPicture] = blank;

    for (const NamingStyle& style : kNamingStyles) {
        if (style.script == Script::Latin) {
            DrawLatinStyle(art, style, blank);
        } else {
            for (const Syllable& s : style.degrees) {
                art[s.resource] = DrawCjkSyllable(s, style);
            }
        }
    }
}

void DrawAccidentals(Artwork& art)
{
    QImage blank = NewPicture(16, 46);
    blank.fill(kPaper);
    art[layout::kNoAccidentalPicture] = blank;

    // Raised beside the letter, as a sharp or flat is written after a note name.
    QImage sharp = blank.copy();
    {
        QPainter p(&sharp);
        PaintSharp(p, QRectF(2.0, 8.0, 11.0, 21.0), kInk, 1.2);
    }
    art[layout::kSharpPicture] = sharp;

    QImage flat = blank.copy();
    {
        QPainter p(&flat);
        PaintFlat(p, QRectF(3.0, 7.0, 10.0, 22.0), kInk, 1.2);
    }
    art[layout::kFlatPicture] = flat;
}

void DrawOctaveDigits(Artwork& art)
{
    QImage blank = NewPicture(14, 20);
    blank.fill(kPaper);
    art[layout::kOctaveBlankPicture] = blank;
    for (int d = 0; d <= 8; ++d) {
        QImage glyph = blank.copy();
        DrawCentred(glyph, QString::number(d), NoteFont(17, false), 7.0, kOctaveBaseline,
                    Mix(kInk, kPaper, 0.25));
        art[layout::kOctaveDigitPictures + d] = glyph;
    }
}

void DrawFrequencyGlyphs(Artwork& art)
{
    const QColor ink = Mix(kInk, kPaper, 0.2);
    QImage blank = NewPicture(8, 15);
    blank.fill(kPaper);
    art[layout::kFrequencyBlankPicture] = blank;
    for (int d = 0; d <= 9; ++d) {
        QImage glyph = blank.copy();
        DrawCentred(glyph, QString::number(d), NoteFont(12, true), 4.0, kFrequencyBaseline, ink);
        art[layout::kFrequencyDigitPictures + d] = glyph;
    }

    QImage point = NewPicture(4, 15);
    point.fill(kPaper);
    {
        QPainter p(&point);
        p.fillRect(QRect(1, kFrequencyBaseline - 2, 2, 2), ink);
    }
    art[layout::kFrequencyPointPicture] = point;

    QImage hertz = NewPicture(12, 15);
    hertz.fill(kPaper);
    DrawCentred(hertz, QStringLiteral("Hz"), NoteFont(10, true), 6.0, kFrequencyBaseline, ink);
    art[layout::kFrequencyHertzPicture] = hertz;
}

} // namespace

void DrawNoteGlyphs(Artwork& art)
{
    DrawLetters(art);
    DrawAccidentals(art);
    DrawOctaveDigits(art);
    DrawFrequencyGlyphs(art);
}

void DrawStaffPictures(Artwork& art)
{
    // The staff note: cells of 12 by 22 centred on row 11, the row a staff line crosses when
    // the head sits on it. Transparent, so the staff lines run on through the signs and the head.
    QImage strip = NewPicture(49, 22, true);
    {
        QPainter p(&strip);
        PaintSharp(p, QRectF(2.0, 3.5, 8.0, 16.0), kInk, 0.5);
        PaintFlat(p, QRectF(15.0, 0.0, 7.0, 14.5), kInk, 0.5);
        PaintHead(p, QRectF(24.5, 7.2, 11.0, 8.6), kInk);
    }
    art[layout::kStaffNotePicture] = strip;

    // Ottava lines on white: a numeral, a dashed line and a hook toward the staff. Only the part
    // each mark copies is drawn.
    struct Ottava
    {
        const layout::OttavaLine& line;
        const char* text;
        bool below;
    };
    const std::array<Ottava, 3> ottavas = {{
        {layout::kOttava8va, "8va", false},
        {layout::kOttava15va, "15va", false},
        {layout::kOttavaBassa, "8vb", true},
    }};
    for (const Ottava& o : ottavas) {
        const QRect part = o.line.part;
        QImage image = NewPicture(70, 14);
        image.fill(kPaper);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        QFont font(QString::fromLatin1(kMusicFamily));
        font.setBold(true);
        font.setItalic(true);
        font.setPixelSize(o.below ? 9 : 11);
        font.setHintingPreference(QFont::PreferFullHinting);
        p.setFont(font);
        p.setPen(kInk);
        const QFontMetricsF metrics(font);
        const QRectF ink = metrics.tightBoundingRect(QString::fromLatin1(o.text));
        const int baseline = o.below ? part.bottom() : part.top() + 7;
        const double textX = part.left() - ink.left();
        p.drawText(QPointF(textX, baseline), QString::fromLatin1(o.text));

        const int lineY = o.below ? part.bottom() : part.top() + 1;
        const int dashStart = static_cast<int>(std::ceil(textX + ink.right())) + 3;
        const int end = part.right() - 1;
        for (int x = dashStart; x <= end - 2; x += 5) {
            p.fillRect(QRect(x, lineY, std::min(3, end - 1 - x), 1), kInk);
        }
        // The hook points at the notes it covers: down over the treble, up under the bass.
        if (o.below) {
            p.fillRect(QRect(end, part.top() + 1, 1, lineY - part.top()), kInk);
        } else {
            p.fillRect(QRect(end, lineY, 1, part.bottom() - lineY), kInk);
        }
        p.end();
        art[o.line.picture] = image;
    }
}

void DrawKeyboard(Artwork& art)
{
    // 52 white keys 9 pixels apart from A0: 8 columns of key and a separator on the ninth.
    // Black keys are 7 wide, centred on the separator, over rows 0 to 14. Rows 22 to 24 are the
    // keys' front edge, which a highlight leaves alone.
    constexpr int kKeys = 52;
    constexpr int kKey = layout::kWhiteKeyWidth;
    constexpr int kBlackRows = 15;
    constexpr int kLitRows = layout::kLitKeyRows;
    const QColor ivoryTop(236, 234, 226);
    const QColor ivory(250, 249, 244);
    const QColor separator(138, 138, 134);
    const QColor lip(206, 204, 196);
    const QColor lipShadow(118, 118, 114);
    const QColor blackTop(70, 72, 78);
    const QColor black(24, 25, 28);
    const QColor litTop(255, 226, 120);
    const QColor lit(255, 205, 60);
    const QColor litBlackTop(240, 196, 70);
    const QColor litBlack(176, 120, 12);

    const auto hasBlackAfter = [](int key) {
        const int letter = key % 7; // 0 = A, 1 = B, 2 = C, ... 6 = G
        return letter != 1 && letter != 4 && key < kKeys - 1;
    };
    const auto whiteColumn = [&](QImage& img, int x, bool highlighted) {
        for (int y = 0; y < 25; ++y) {
            QColor c;
            if (y >= kLitRows) {
                c = y == 24 ? lipShadow : lip;
            } else if (highlighted) {
                c = Mix(litTop, lit, std::min(1.0, y / 8.0));
            } else {
                c = Mix(ivoryTop, ivory, std::min(1.0, y / 6.0));
            }
            img.setPixelColor(x, y, c);
        }
    };
    const auto separatorColumn = [&](QImage& img, int x) {
        for (int y = 0; y < 25; ++y) {
            img.setPixelColor(x, y, y == 24 ? lipShadow : separator);
        }
    };
    const auto blackColumn = [&](QImage& img, int x, int column, bool highlighted) {
        for (int y = 0; y < kBlackRows; ++y) {
            QColor c = highlighted ? Mix(litBlack, litBlackTop, column == 1 ? 0.7 : 0.0)
                                   : Mix(black, blackTop, column == 1 ? 0.6 : 0.0);
            if (y == kBlackRows - 1 || y == kBlackRows - 2) {
                c = highlighted ? Mix(litBlack, litBlackTop, 0.35) : Mix(black, blackTop, 0.35);
            }
            img.setPixelColor(x, y, c);
        }
    };

    // One key cell, 9 columns: the white key, with the neighbouring black keys over its corners.
    const auto keyCell = [&](QImage& img, int x0, int key, bool highlighted) {
        for (int c = 0; c < 8; ++c) {
            if (x0 + c < img.width()) {
                whiteColumn(img, x0 + c, highlighted);
            }
        }
        if (x0 + 8 < img.width()) {
            separatorColumn(img, x0 + 8);
        }
        if (key > 0 && hasBlackAfter(key - 1)) {
            for (int c = 0; c < 3; ++c) {
                blackColumn(img, x0 + c, 4 + c, false);
            }
        }
        if (hasBlackAfter(key)) {
            for (int c = 5; c < 9; ++c) {
                if (x0 + c < img.width()) {
                    blackColumn(img, x0 + c, c - 5, false);
                }
            }
        }
    };

    QImage strip = NewPicture(layout::kKeyboard.rect.width(), layout::kKeyboard.rect.height());
    for (int key = 0; key < kKeys; ++key) {
        keyCell(strip, kKey * key, key, false);
    }
    art[layout::kKeyboardPicture] = strip;

    // White-key highlights by the black keys beside them: A0 (right), A (both), B (left), C8.
    const std::array<std::pair<int, int>, 4> whites = {{{layout::kLitKeyBlackRightPicture, 0},
                                                        {layout::kLitKeyBlackBothPicture, 7},
                                                        {layout::kLitKeyBlackLeftPicture, 1},
                                                        {layout::kLitTopCPicture, kKeys - 1}}};
    for (const auto& [resource, key] : whites) {
        QImage cell = NewPicture(kKey, strip.height());
        keyCell(cell, 0, key, true);
        if (key == kKeys - 1) {
            separatorColumn(cell, 8); // past the strip's end, never shown
        }
        art[resource] = cell;
    }

    // Black-key highlight: the key over rows 0 to 14 and the white keys below it, as in the strip.
    QImage black7 = strip.copy(kKey + layout::kBlackKeyOffset, 0, 7, strip.height());
    for (int c = 0; c < 7; ++c) {
        blackColumn(black7, c, c, true);
    }
    art[layout::kLitBlackKeyPicture] = black7;
}

} // namespace cantalo::skin
