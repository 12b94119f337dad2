// The two panel skins: a dark brushed face with engraved labels, the recessed screen and
// keyboard well, the white staff card, and every button, lamp and the switch in its unlit
// (normal skin) and lit (lit skin) state, each drawn inside its own rectangle.

#include "Artwork.h"
#include "Look.h"
#include "ui/PanelLayout.h"
#include "ui/PictureLayout.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cantalo::skin {

namespace layout = ui::layout;
using layout::Control;
using layout::Edges;

namespace {

// A small deterministic generator, so that the same artwork comes out on every run.
class Noise
{
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double Next() // -1 .. 1
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state_;
};

// Brushed face: each row carries a slow random streak, and light falls a little from the top.
void PaintFace(QImage& face)
{
    Noise noise(0x0C4A7A10u);
    const int w = face.width();
    std::vector<double> row(static_cast<std::size_t>(w));
    std::vector<double> smooth(row.size());
    for (int y = 0; y < face.height(); ++y) {
        for (double& v : row) {
            v = noise.Next();
        }
        const double rowOffset = noise.Next() * 0.9;
        for (int pass = 0; pass < 2; ++pass) {
            constexpr int kRadius = 14;
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                int n = 0;
                for (int k = std::max(0, x - kRadius); k <= std::min(w - 1, x + kRadius); ++k) {
                    sum += row[static_cast<std::size_t>(k)];
                    ++n;
                }
                smooth[static_cast<std::size_t>(x)] = sum / n;
            }
            row = smooth;
        }
        const double light = 2.5 - 4.5 * y / face.height();
        auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int d = static_cast<int>(
                std::lround(row[static_cast<std::size_t>(x)] * 9.0 + rowOffset + light));
            line[x] = qRgb(kFace.red() + d, kFace.green() + d, kFace.blue() + d);
        }
    }
}

// An engraved rule: a dark groove with light below or to the right.
void Rule(QPainter& p, QPoint from, QPoint to)
{
    const bool horizontal = from.y() == to.y();
    p.fillRect(QRect(from, to), kFaceShadow);
    p.fillRect(QRect(from, to).translated(horizontal ? 0 : 1, horizontal ? 1 : 0),
               Mix(kFace, kFaceHighlight, 0.7));
}

// The white staff card: a grand staff with brace, clefs and middle C's ledger line, and the
// space on its right where the note's name, octave and frequency appear.
void PaintStaffCard(QPainter& p)
{
    const QRect card = Edges(93, 10, 317, 182);
    DrawRecess(p, card, 2);
    p.fillRect(card, kPaper);
    // Round the card's corners into the recess.
    for (const QPoint corner :
         {card.topLeft(), card.topRight(), card.bottomLeft(), card.bottomRight()}) {
        p.fillRect(QRect(corner, QSize(1, 1)), Mix(kPaper, kFaceShadow, 0.55));
    }

    constexpr int kStaffLeft = 100;
    constexpr int kStaffRight = 222;
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y : layout::kTrebleLines) {
        p.fillRect(QRect(kStaffLeft, y, kStaffRight - kStaffLeft + 1, 1), kStaffLine);
    }
    for (int y : layout::kBassLines) {
        p.fillRect(QRect(kStaffLeft, y, kStaffRight - kStaffLeft + 1, 1), kStaffLine);
    }
    const int top = layout::kTrebleLines.front();
    const int bottom = layout::kBassLines.back();
    p.fillRect(QRect(kStaffLeft, top, 1, bottom - top + 1), kStaffLine);
    p.fillRect(QRect(kStaffRight, top, 1, bottom - top + 1), kStaffLine);
    // Middle C's ledger line, under the staff note's head column (x 197 to 208).
    p.fillRect(QRect(layout::kStaffNote.rect.left() + 9, layout::kMiddleCLedger, 18, 1),
               kStaffLine);

    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const QString music = QString::fromLatin1(kMusicFamily);
    p.drawPath(
        GlyphPath(QStringLiteral("{"), music, QRectF(94.2, top - 0.5, 4.8, bottom - top + 2)));
    // Treble clef: its curl around the G line (row 78), reaching above and below the staff.
    p.drawPath(GlyphPathByHeight(QString::fromUcs4(U"\U0001D11E"), music, QPointF(103, 42), 60));
    // Bass clef: its head on the top line, the two dots around the F line (row 110).
    p.drawPath(GlyphPathByHeight(QString::fromUcs4(U"\U0001D122"), music, QPointF(104, 101.5), 27));
}

// The recessed well of the input display and keyboard: one flat colour, so the note-range
// levers carry their background along; the screen sits in it with a thin bezel.
void PaintDisplayWell(QPainter& p)
{
    const QRect well = Edges(80, 203, 576, 340);
    DrawRecess(p, well, 1);
    p.fillRect(well, kBed);

    const QRect screen = Edges(88, 207, 573, 289);
    p.fillRect(screen.adjusted(-1, -1, 1, 1), QColor(8, 9, 10));
    p.fillRect(screen, kScreen);

    // Graticule of the scope: the centre row (zero of the waveform) and quarter rows, and ten
    // columns, dotted and faint.
    const QRect scope = layout::kScope.rect;
    for (int row : {13, 33, 53}) {
        const QColor c = row == 33 ? Mix(kScreenGrid, kScreenLegend, 0.35) : kScreenGrid;
        for (int x = scope.left() + 1; x < scope.right(); x += 2) {
            p.fillRect(QRect(x, scope.top() + row, 1, 1), c);
        }
    }
    for (int k = 1; k < 10; ++k) {
        const int x = scope.left() + static_cast<int>(std::lround(k * scope.width() / 10.0));
        for (int y = scope.top() + 1; y < scope.bottom(); y += 2) {
            p.fillRect(QRect(x, y, 1, 1), kScreenGrid);
        }
    }

    // Range bar frame, drawn again by the bar itself.
    p.setPen(kRangeFrame);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(layout::kRangeBar.rect.adjusted(0, 0, -1, -1));
}

void PaintScreenLegends(QImage& image)
{
    const QRect strip = Edges(88, 207, 573, 220);
    DrawDotText(image, 222, 212, QStringLiteral("FREQ"), kScreenLegend, kScreen, strip);
    DrawDotText(image, 466, 212, QStringLiteral("LEVEL"), kScreenLegend, kScreen, strip);
}

void PaintBrand(QPainter& p)
{
    DrawLabel(p, Edges(12, 12, 88, 19), QStringLiteral("ORVANTIS"), 7, kLabelDim, Qt::AlignLeft);
    DrawLabel(p, Edges(11, 25, 88, 37), QStringLiteral("CANTALO"), 14, kLabel, Qt::AlignLeft);
    p.fillRect(QRect(12, 42, 18, 2), kLit);
    DrawLabel(p, Edges(34, 40, 88, 46), QStringLiteral("VOICE TO MIDI"), 6, kLabelDim,
              Qt::AlignLeft);
}

void PaintEngraving(QPainter& p)
{
    // Section rules.
    Rule(p, QPoint(8, 187), QPoint(666, 187));
    Rule(p, QPoint(324, 12), QPoint(324, 180));
    Rule(p, QPoint(576, 12), QPoint(576, 180));

    // Left column.
    DrawLabel(p, Edges(8, 150, 92, 158), QStringLiteral("CONVERTER"), 7, kLabelDim);
    DrawLabel(p, Edges(13, 192, 75, 200), QStringLiteral("DISPLAY"), 7, kLabelDim, Qt::AlignLeft);
    DrawLabel(p, Edges(8, 297, 76, 305), QStringLiteral("ZOOM"), 7, kLabelDim);

    // MIDI effects.
    DrawLabel(p, Edges(355, 22, 470, 30), QStringLiteral("INSTRUMENT"), 7, kLabelDim,
              Qt::AlignLeft);
    DrawLabel(p, Edges(478, 35, 514, 44), QStringLiteral("OCTAVE"), 7, kLabel, Qt::AlignRight);
    DrawLabel(p, Edges(523, 62, 572, 71), QStringLiteral("NOTE ON"), 7, kLabel, Qt::AlignLeft);
    DrawLabel(p, Edges(510, 103, 550, 111), QStringLiteral("ONSET"), 7, kLabel);

    // Effect meters: a scale beside each, longer ticks at the ends and the middle.
    for (const Control* meter :
         {&layout::kBendMeter, &layout::kVolumeMeter, &layout::kBrightnessMeter}) {
        const QRect r = meter->rect;
        DrawRecess(p, r, 1);
        for (int i = 0; i <= 8; ++i) {
            const int y = r.top() + static_cast<int>(std::lround(i * (r.height() - 1) / 8.0));
            const int length = (i % 4 == 0) ? 3 : 2;
            p.fillRect(QRect(r.left() - 3 - length, y, length, 1), kLabelDim);
        }
    }

    // Right column.
    DrawLabel(p, Edges(595, 28, 636, 37), QStringLiteral("PRESET"), 7, kLabel, Qt::AlignLeft);
    DrawLabel(p, Edges(595, 99, 660, 107), QStringLiteral("NOISE"), 7, kLabelDim, Qt::AlignLeft);
    DrawLabel(p, Edges(611, 135, 668, 144), QStringLiteral("PRINT"), 7, kLabel, Qt::AlignLeft);
    DrawLabel(p, Edges(573, 192, 606, 200), QStringLiteral("LEVEL"), 7, kLabelDim);
    DrawLabel(p, Edges(612, 192, 662, 200), QStringLiteral("INPUT"), 7, kLabelDim);
}

// The level meter and the volume levers' slot: flat under the levers' whole travel.
void PaintMeterWell(QPainter& p, QImage& image, const QImage& emptyMeter)
{
    const QRect well = Edges(579, 204, 596, 331);
    DrawRecess(p, well, 1);
    p.fillRect(well, kBed);
    p.drawImage(layout::kLevelMeter.rect.topLeft(), emptyMeter);

    // Scale to the right of the levers, how far below full scale in the level readout's unit: 0
    // at the top row, 220 at the bottom, every 50.
    for (int level = 0; level <= 200; level += 50) {
        const int y =
            layout::kLevelMeter.rect.top() + static_cast<int>(std::lround(level * 111.0 / 220.0));
        DrawTinyText(image, 598, y - 2, QString::number(level), kLabelDim);
    }
}

void PaintTextWindow(QPainter& p, const QRect& rect)
{
    DrawRecess(p, rect, 1);
    p.fillRect(rect, kPaper);
}

// Label buttons with a lamp on their left: the display modes and the input choice.
void PaintLampLabel(QPainter& p, const QRect& rect, const QString& text, bool lit)
{
    DrawLamp(p, QRectF(rect.left(), rect.top(), 7, rect.height()), 5.0, kLit, lit);
    DrawLabel(p, Edges(rect.left() + 8, rect.top(), rect.right() + 1, rect.bottom() + 1), text, 7,
              lit ? kLit : kLabel, Qt::AlignLeft);
}

// A glow around the pixels that differ from the face, for lit printed labels.
void AddGlow(QImage& image, const QRegion& clip, const QImage& before)
{
    const QImage lit = image.copy();
    for (const QRect& r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (lit.pixel(x, y) != before.pixel(x, y)) {
                    continue;
                }
                int near = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q(x + dx, y + dy);
                        if (image.rect().contains(q) && lit.pixel(q) != before.pixel(q)) {
                            ++near;
                        }
                    }
                }
                if (near > 0) {
                    image.setPixelColor(
                        x, y, Mix(lit.pixelColor(x, y), kLit, std::min(0.26, 0.07 * near)));
                }
            }
        }
    }
}

void PaintPrintedLabel(QImage& image, const QRect& rect, const QString& text, bool lit)
{
    const QImage before = image.copy();
    {
        QPainter p(&image);
        p.setClipRect(rect);
        DrawLabel(p, rect, text, 7, lit ? kLit : kLabel);
    }
    if (lit) {
        AddGlow(image, QRegion(rect), before);
    }
}

void PaintZoomMark(QImage& image, const Control& mark, bool lit)
{
    // Marks beside the knob never touch the pixels they share with it, so the knob and the mark
    // can be stacked either way.
    const QRegion clip = QRegion(mark.rect).subtracted(QRegion(layout::kZoomKnob.rect));
    const QImage before = image.copy();
    const QString text = QString::fromLatin1(mark.name);
    const QRect r = mark.rect;
    int x = r.left() + (r.width() - TinyTextWidth(text)) / 2;
    // x2 shares its right column with the knob: keep the digit left of it.
    if (mark.rect.intersects(layout::kZoomKnob.rect) &&
        mark.rect.left() < layout::kZoomKnob.rect.left()) {
        x = std::min(x, layout::kZoomKnob.rect.left() - 2 - TinyTextWidth(text));
    }
    QImage text5(image.size(), QImage::Format_ARGB32);
    text5.fill(Qt::transparent);
    DrawTinyText(text5, x, r.top() + 1, text, lit ? kLit : kLabel);
    QPainter p(&image);
    p.setClipRegion(clip);
    p.drawImage(0, 0, text5);
    p.end();
    if (lit) {
        AddGlow(image, clip, before);
    }
}

void PaintSwitch(QPainter& p, bool on)
{
    const QRect r = layout::kPowerSwitch.rect;
    p.save();
    p.setClipRect(r);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Slot.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(12, 12, 14));
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setBrush(QColor(26, 27, 30));
    p.drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);

    // Thumb with grip ridges.
    const QRect thumb =
        (on ? layout::kSwitchThumbOn : layout::kSwitchThumbOff).translated(r.topLeft());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(thumb.adjusted(0, 1, 0, 1), QColor(6, 6, 7));
    QLinearGradient body(thumb.topLeft(), thumb.topRight());
    body.setColorAt(0.0, QColor(164, 167, 172));
    body.setColorAt(0.5, QColor(124, 127, 132));
    body.setColorAt(1.0, QColor(80, 82, 87));
    p.fillRect(thumb.adjusted(0, 0, 0, -1), body);
    p.fillRect(QRect(thumb.left(), thumb.top(), thumb.width(), 1), QColor(196, 199, 204));
    for (int y = thumb.top() + 6; y < thumb.bottom() - 5; y += 3) {
        p.fillRect(QRect(thumb.left() + 3, y, thumb.width() - 6, 1), QColor(62, 64, 68));
        p.fillRect(QRect(thumb.left() + 3, y + 1, thumb.width() - 6, 1), QColor(176, 179, 184));
    }
    p.restore();
}

void PaintArrowKey(QPainter& p, const QRect& rect, bool up, bool lit)
{
    DrawKeycap(p, rect, QString(), lit);
    const QPointF c = QRectF(rect).center() + QPointF(0, up ? -0.5 : 0.0);
    QPolygonF triangle;
    if (up) {
        triangle << c + QPointF(-3.5, 2.0) << c + QPointF(3.5, 2.0) << c + QPointF(0, -2.0);
    } else {
        triangle << c + QPointF(-3.5, -2.0) << c + QPointF(3.5, -2.0) << c + QPointF(0, 2.0);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(lit ? kLitInk : kCapLabel);
    p.drawPolygon(triangle);
    p.restore();
}

void PaintPresetKey(QPainter& p, const QRect& rect, bool lit)
{
    DrawKeycap(p, rect, QString(), lit);
    const QColor ink = lit ? kLitInk : kCapLabel;
    for (int i = 0; i < 3; ++i) {
        p.fillRect(QRect(rect.left() + 6, rect.top() + 4 + 3 * i, 10, 1), ink);
    }
}

// Every control whose picture is cut from the skins, in its lit or unlit state.
void PaintStates(QImage& image, bool lit)
{
    QPainter p(&image);
    for (const Control* key :
         {&layout::kMidiOut, &layout::kRotate, &layout::kBendEffect, &layout::kVolumeEffect,
          &layout::kBrightnessEffect, &layout::kManualOnset, &layout::kNoiseReduction,
          &layout::kCapture, &layout::kMicBoost}) {
        p.save();
        p.setClipRect(key->rect);
        // The effect keys' legends share the 7-pixel size the other keys have, which reads at
        // 1x; BRIGHTNESS fits its key only with its letters half a pixel closer.
        const bool effect = key == &layout::kBendEffect || key == &layout::kVolumeEffect;
        const int size = key == &layout::kManualOnset ? 8 : 7;
        const double spacing = key == &layout::kBrightnessEffect ? -0.5 : effect ? 0.0 : 1.0;
        DrawKeycap(p, key->rect, QString::fromLatin1(key->name), lit, size, spacing);
        p.restore();
    }
    for (const auto& [key, up] :
         {std::pair{&layout::kOctaveUp, true}, std::pair{&layout::kOctaveDown, false}}) {
        p.save();
        p.setClipRect(key->rect);
        PaintArrowKey(p, key->rect, up, lit);
        p.restore();
    }
    p.save();
    p.setClipRect(layout::kPresetMenu.rect);
    PaintPresetKey(p, layout::kPresetMenu.rect, lit);
    p.restore();

    for (const Control* label : {&layout::kEnvelope, &layout::kWaveform, &layout::kSpectrum,
                                 &layout::kMic, &layout::kLineIn}) {
        p.save();
        p.setClipRect(label->rect);
        PaintLampLabel(p, label->rect, QString::fromLatin1(label->name), lit);
        p.restore();
    }
    for (const Control* lamp : {&layout::kBendLamp, &layout::kVolumeLamp, &layout::kBrightnessLamp,
                                &layout::kOnsetLamp}) {
        p.save();
        p.setClipRect(lamp->rect);
        DrawLamp(p, lamp->rect, 8.0, kLit, lit);
        p.restore();
    }
    p.save();
    p.setClipRect(layout::kNoisePrintLamp.rect);
    DrawLamp(p, layout::kNoisePrintLamp.rect, 7.0, kLit, lit);
    p.restore();

    PaintSwitch(p, !lit);
    p.end();

    PaintPrintedLabel(image, layout::kOn.rect, QStringLiteral("ON"), lit);
    PaintPrintedLabel(image, layout::kOff.rect, QStringLiteral("OFF"), lit);
    for (const Control& mark : layout::kZoomMarks) {
        PaintZoomMark(image, mark, lit);
    }
}

} // namespace

QImage DrawSkinBase(Artwork& art)
{
    QImage base = NewPicture(layout::kWidth, layout::kHeight);
    PaintFace(base);
    {
        QPainter p(&base);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The panel's own edge.
        p.fillRect(QRect(0, 0, layout::kWidth, 1), kFaceHighlight);
        p.fillRect(QRect(0, 0, 1, layout::kHeight), kFaceHighlight);
        p.fillRect(QRect(0, layout::kHeight - 1, layout::kWidth, 1), kFaceShadow);
        p.fillRect(QRect(layout::kWidth - 1, 0, 1, layout::kHeight), kFaceShadow);
        for (const QPointF screw :
             {QPointF(6.5, 6.5), QPointF(668.5, 6.5), QPointF(6.5, 336.5), QPointF(668.5, 336.5)}) {
            DrawScrew(p, screw);
        }

        PaintBrand(p);
        PaintEngraving(p);
        PaintStaffCard(p);
        PaintDisplayWell(p);
        PaintMeterWell(p, base, art.at(layout::kMeterEmptyPicture));
        PaintTextWindow(p, layout::kInstrumentName.rect);
        PaintTextWindow(p, layout::kPresetName.rect);

        DrawRecess(p, layout::kOctaveWheel.rect, 1);
        p.fillRect(layout::kOctaveWheel.rect, kScreen);

        // Onset knob: dots at both ends of its turn, inside its frames.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(kLabelDim);
        const QPointF knob = QPointF(layout::kOnsetKnob.rect.topLeft()) + QPointF(12.5, 11.0);
        p.drawEllipse(knob + QPointF(-8.3, 8.3), 0.9, 0.9);
        p.drawEllipse(knob + QPointF(8.3, 8.3), 0.9, 0.9);
        p.setRenderHint(QPainter::Antialiasing, false);

        p.drawImage(layout::kKeyboard.rect.topLeft(), art.at(layout::kKeyboardPicture));
    }
    PaintScreenLegends(base);
    return base;
}

void DrawSkins(Artwork& art, const QImage& base)
{
    QImage normal = base.copy();
    PaintStates(normal, false);
    QImage lit = base.copy();
    PaintStates(lit, true);
    art[ui::kNormalSkin] = normal;
    art[ui::kLitSkin] = lit;
}

} // namespace cantalo::skin
