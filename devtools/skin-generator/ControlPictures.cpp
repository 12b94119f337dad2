// Pictures of the input display's readouts, the meters, the levers, the knobs, the octave
// readout and the noise-print lamp.

#include "Artwork.h"
#include "Look.h"
#include "ui/PanelLayout.h"

#include <QPainterPath>
#include <QPolygon>
#include <QRegion>

#include <array>
#include <cmath>
#include <numbers>

namespace cantalo::skin {

namespace layout = ui::layout;

namespace {

// Row of the first dot of a readout character in its 10-pixel cell.
constexpr int kReadoutTop = 2;

QImage ReadoutCell(int width, const QString& text, int x)
{
    QImage cell = NewPicture(width, 10);
    cell.fill(kScreen);
    DrawDotText(cell, x, kReadoutTop, text, kTrace, kScreen, cell.rect());
    return cell;
}

// An arrow over a transparent picture: every pixel of region gets the body colour, shaded
// from light on the upper left to dark on the lower right, with a darker rim.
QImage Arrow(const QSize& size, const QRegion& region, const QColor& body, bool indexRow, int index)
{
    QImage image = NewPicture(size.width(), size.height(), true);
    const auto inside = [&](int x, int y) { return region.contains(QPoint(x, y)); };
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (!inside(x, y)) {
                continue;
            }
            const bool rim =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            const double shade = static_cast<double>(x + y) / (size.width() + size.height());
            QColor c =
                Mix(Mix(body, QColor(255, 255, 255), 0.35), Mix(body, QColor(0, 0, 0), 0.3), shade);
            if (rim) {
                c = Mix(body, QColor(20, 20, 20), 0.62);
            }
            // The index mark: the row or column the lever's value names.
            if ((indexRow && y == index && x >= 2 && x <= size.width() - 2) ||
                (!indexRow && x == index && y >= 1 && y <= size.height() - 3)) {
                c = Mix(body, QColor(20, 20, 20), 0.7);
            }
            image.setPixelColor(x, y, c);
        }
    }
    return image;
}

// A round knob centred in a frame over the panel, its pointer at angle degrees clockwise from
// straight up.
void PaintKnob(QImage& frame, double angle, const QColor& pointer)
{
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(12.5, 11.0);

    // Shadow cast down and to the right.
    QRadialGradient shadow(c + QPointF(0.8, 1.4), 11.0);
    shadow.setColorAt(0.75, QColor(0, 0, 0, 120));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(c + QPointF(0.8, 1.4), 11.0, 11.0);

    // Skirt, then the cap, lit from the upper left.
    p.setBrush(QColor(18, 19, 21));
    p.drawEllipse(c, 9.6, 9.6);
    QLinearGradient skirt(c + QPointF(-8, -8), c + QPointF(8, 8));
    skirt.setColorAt(0.0, QColor(92, 95, 101));
    skirt.setColorAt(1.0, QColor(30, 31, 34));
    p.setBrush(skirt);
    p.drawEllipse(c, 8.8, 8.8);
    QRadialGradient cap(c + QPointF(-2.4, -2.8), 9.0);
    cap.setColorAt(0.0, QColor(150, 154, 160));
    cap.setColorAt(0.55, QColor(86, 89, 95));
    cap.setColorAt(1.0, QColor(48, 50, 54));
    p.setBrush(cap);
    p.drawEllipse(c, 6.6, 6.6);

    const double a = (angle - 90.0) * std::numbers::pi / 180.0;
    const QPointF dir(std::cos(a), std::sin(a));
    p.setPen(QPen(pointer, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * 2.6, c + dir * 8.4);
}

} // namespace

QImage NewPicture(int width, int height, bool transparent)
{
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(transparent ? QColor(0, 0, 0, 0) : kFace);
    return image;
}

void DrawReadoutGlyphs(Artwork& art)
{
    for (int d = 0; d <= 9; ++d) {
        art[layout::kReadoutDigitPictures + d] = ReadoutCell(8, QString::number(d), 1);
    }
    art[layout::kReadoutMinusPicture] = ReadoutCell(8, QStringLiteral("-"), 1);
    art[layout::kReadoutPlusPicture] = ReadoutCell(8, QStringLiteral("+"), 1);
    art[layout::kReadoutTimesPicture] = ReadoutCell(8, QStringLiteral("x"), 1);
    art[layout::kReadoutBlankPicture] = ReadoutCell(8, QString(), 1);
    art[layout::kReadoutHertzPicture] = ReadoutCell(18, QStringLiteral("Hz"), 3);
    art[layout::kReadoutDecibelsPicture] = ReadoutCell(18, QStringLiteral("dB"), 3);
    art[layout::kReadoutZoomPicture] = ReadoutCell(30, QStringLiteral("Zoom"), 4);

    QImage point = NewPicture(4, 10);
    point.fill(kScreen);
    point.setPixelColor(1, kReadoutTop + 5, kTrace);
    point.setPixelColor(2, kReadoutTop + 5, kTrace);
    point.setPixelColor(1, kReadoutTop + 6, kTrace);
    point.setPixelColor(2, kReadoutTop + 6, kTrace);
    for (const QPoint q : {QPoint(0, 7), QPoint(3, 7), QPoint(0, 8), QPoint(3, 8), QPoint(1, 6),
                           QPoint(2, 6), QPoint(1, 9), QPoint(2, 9)}) {
        point.setPixelColor(q, Mix(kScreen, kTrace, 0.16));
    }
    art[layout::kReadoutPointPicture] = point;
}

void DrawMeterPictures(Artwork& art)
{
    // Empty meter: a dark slot with a rim, faint rows every 10 pixels as a scale.
    QImage empty = NewPicture(7, 112);
    empty.fill(kMeterSlot);
    for (int y = 0; y < 112; ++y) {
        empty.setPixelColor(0, y, Mix(kMeterSlot, kFaceShadow, 0.5));
        empty.setPixelColor(6, y, Mix(kMeterSlot, kFaceHighlight, 0.35));
    }
    for (int y = 10; y < 111; y += 10) {
        for (int x = 1; x <= 5; ++x) {
            empty.setPixelColor(x, y, Mix(kMeterSlot, kScreenLegend, 0.45));
        }
    }
    art[layout::kMeterEmptyPicture] = empty;

    // Bars, rounded across their 5 columns and the same in every row.
    const auto bar = [](const QColor& colour) {
        QImage image = NewPicture(5, 112);
        const std::array<double, 5> shade = {-0.30, 0.05, 0.30, 0.05, -0.30};
        for (int x = 0; x < 5; ++x) {
            const QColor c = shade[x] >= 0 ? Mix(colour, QColor(255, 255, 255), shade[x])
                                           : Mix(colour, QColor(0, 0, 0), -shade[x]);
            for (int y = 0; y < 112; ++y) {
                image.setPixelColor(x, y, c);
            }
        }
        return image;
    };
    art[layout::kMeterActiveBarPicture] = bar(QColor(96, 214, 120));
    art[layout::kMeterInactiveBarPicture] = bar(QColor(74, 98, 108));
}

void DrawLeverArrows(Artwork& art)
{
    // The volume levers clip their window to their outline: the picture fills exactly the
    // pixels inside.
    const auto& outline = layout::kVolumeLeverOutline;
    const QRegion volume(QPolygon(QList<QPoint>(outline.begin(), outline.end())), Qt::WindingFill);
    art[layout::kVolumeLeverPicture] = Arrow(layout::kVolumeLeverSize, volume,
                                             QColor(204, 212, 218), true, layout::kVolumeLeverTip);
    art[layout::kOnsetLeverPicture] = Arrow(layout::kVolumeLeverSize, volume, QColor(255, 186, 60),
                                            true, layout::kVolumeLeverTip);

    // Note-range arrow pointing down at a key edge: its point on the tip column.
    const QPolygon down(
        {QPoint(0, 0), QPoint(15, 0), QPoint(15, 3), QPoint(8, 9), QPoint(7, 9), QPoint(0, 3)});
    art[layout::kNoteLeverPicture] = Arrow(layout::kNoteLeverSize, QRegion(down, Qt::WindingFill),
                                           QColor(196, 226, 234), false, layout::kNoteLeverTip);
}

void DrawNoisePrintLamp(Artwork& art, const QImage& base)
{
    // Capturing: the lamp burns red, plainly apart from the yellow of a held print.
    QImage lamp = base.copy(layout::kNoisePrintLamp.rect);
    {
        QPainter p(&lamp);
        DrawLamp(p, QRectF(lamp.rect()), 7.0, QColor(236, 48, 32), true);
    }
    art[layout::kNoisePrintCapturingPicture] = lamp;
}

void DrawOctaveWheel(Artwork& art)
{
    QImage strip = NewPicture(120, 12);
    strip.fill(kScreen);
    const QString cells = QStringLiteral("0123456789+-");
    for (int i = 0; i < cells.size(); ++i) {
        const QRect cell(10 * i, 0, 10, 12);
        // The window shows 10 by 11 of a sign and 9 by 11 of a digit: dots stay inside that.
        DrawDotText(strip, cell.left() + 2, 2, cells.mid(i, 1), kTrace, kScreen,
                    cell.adjusted(0, 0, -1, -1));
    }
    art[layout::kOctaveWheelPicture] = strip;
}

void DrawKnobFrames(Artwork& art, const QImage& skin)
{

    // Onset sensitivity: 27 steps over three quarters of a turn, 0 at lower left.
    constexpr QRect kOnset = layout::kOnsetKnob.rect;
    constexpr int kOnsetSteps = layout::kOnsetKnobPositions;
    QImage onset = NewPicture(kOnsetSteps * kOnset.width(), kOnset.height());
    const QImage onsetGround = skin.copy(kOnset);
    for (int k = 0; k < kOnsetSteps; ++k) {
        QImage frame = onsetGround.copy();
        PaintKnob(frame, -135.0 + 270.0 * k / (kOnsetSteps - 1), QColor(240, 242, 244));
        QPainter(&onset).drawImage(kOnset.width() * k, 0, frame);
    }
    art[layout::kOnsetKnobPicture] = onset;

    // Zoom: the pointer aims at each printed mark in turn, AUTO then x1 to x64.
    constexpr QRect kZoom = layout::kZoomKnob.rect;
    QImage zoom = NewPicture(layout::kZoomKnobPositions * kZoom.width(), kZoom.height());
    const QImage zoomGround = skin.copy(kZoom);
    const QPointF centre = QPointF(kZoom.topLeft()) + QPointF(12.5, 11.0);
    for (int k = 0; k < layout::kZoomKnobPositions; ++k) {
        const QPointF mark = QRectF(layout::kZoomMarks[k].rect).center();
        const QPointF d = mark - centre;
        const double angle = std::atan2(d.x(), -d.y()) * 180.0 / std::numbers::pi;
        QImage frame = zoomGround.copy();
        PaintKnob(frame, angle, QColor(240, 242, 244));
        QPainter(&zoom).drawImage(kZoom.width() * k, 0, frame);
    }
    art[layout::kZoomKnobPicture] = zoom;

    // Input level slider: a slot with a scale and a fader cap whose centre row, 71 at level 0,
    // rises a row a level.
    constexpr QRect kInput = layout::kInputLever.rect;
    constexpr QRect kThumb = layout::kInputThumbAtZero;
    constexpr int kCentre = kThumb.top() + kThumb.height() / 2;
    QImage input = NewPicture(layout::kInputLeverPositions * kInput.width(), kInput.height());
    const QImage inputGround = skin.copy(kInput);
    for (int level = 0; level < layout::kInputLeverPositions; ++level) {
        QImage frame = inputGround.copy();
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int v : {0, 8, 16, 24, 32, 40, 48, 56, 63}) {
            const int y = kCentre - v;
            const int length = (v % 16 == 0 || v == 63) ? 4 : 2;
            p.fillRect(QRect(5 - length, y, length, 1), kLabelDim);
            p.fillRect(QRect(15, y, length, 1), kLabelDim);
        }
        p.fillRect(QRect(8, 3, 4, 73), kFaceShadow);
        p.fillRect(QRect(9, 4, 2, 71), QColor(8, 8, 9));
        p.fillRect(QRect(12, 3, 1, 74), kFaceHighlight);
        p.fillRect(QRect(8, 76, 5, 1), kFaceHighlight);

        const QRect thumb = kThumb.translated(0, -level);
        p.fillRect(thumb.adjusted(1, 1, 1, 1), QColor(10, 10, 11));
        p.fillRect(thumb, QColor(20, 21, 23));
        QLinearGradient body(thumb.topLeft(), thumb.bottomLeft());
        body.setColorAt(0.0, QColor(150, 153, 158));
        body.setColorAt(0.5, QColor(104, 107, 112));
        body.setColorAt(1.0, QColor(70, 72, 77));
        p.fillRect(thumb.adjusted(1, 1, -1, -1), body);
        p.fillRect(QRect(thumb.left() + 1, thumb.top() + 1, thumb.width() - 2, 1),
                   QColor(186, 189, 194));
        // The index line on the cap's centre row.
        p.fillRect(QRect(thumb.left() + 2, kCentre - level, thumb.width() - 4, 1),
                   QColor(246, 246, 244));
        p.end();
        QPainter(&input).drawImage(kInput.width() * level, 0, frame);
    }
    art[layout::kInputLeverPicture] = input;
}

} // namespace cantalo::skin
