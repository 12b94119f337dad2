// Pictures outside the panel: the tips dialog's heading, the about picture and the hand cursor.

#include "Artwork.h"
#include "Look.h"
#include "ui/PanelLayout.h"
#include "ui/PictureLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace cantalo::skin {

namespace layout = ui::layout;

namespace {

// A light bulb standing in box: a glowing yellow glass over a grey screw base.
void PaintBulb(QPainter& p, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double w = box.width();
    const QPointF glass(box.center().x(), box.top() + w * 0.42);
    const double r = w * 0.34;

    // Rays around the glass.
    p.setPen(QPen(kLitDeep, std::max(1.0, w / 14.0), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double a = std::numbers::pi * (0.9 + 0.3 * i) + std::numbers::pi / 5.0;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(glass + dir * (r + w * 0.08), glass + dir * (r + w * 0.2));
    }

    QPainterPath bulb;
    bulb.addEllipse(glass, r, r);
    QPainterPath neck;
    neck.moveTo(glass.x() - r * 0.75, glass.y() + r * 0.6);
    neck.lineTo(glass.x() + r * 0.75, glass.y() + r * 0.6);
    neck.lineTo(glass.x() + r * 0.45, glass.y() + r * 1.35);
    neck.lineTo(glass.x() - r * 0.45, glass.y() + r * 1.35);
    neck.closeSubpath();
    bulb = bulb.united(neck);
    QRadialGradient light(glass - QPointF(r * 0.3, r * 0.35), r * 1.5);
    light.setColorAt(0.0, kLitBright);
    light.setColorAt(0.55, kLit);
    light.setColorAt(1.0, kLitDeep);
    p.setPen(QPen(Mix(kLitDeep, kInk, 0.45), 1.0));
    p.setBrush(light);
    p.drawPath(bulb);

    // The screw base: two grey threads and the contact.
    const double baseW = r * 0.95;
    const double top = glass.y() + r * 1.35;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        p.setBrush(i == 0 ? QColor(150, 153, 158) : QColor(118, 121, 126));
        p.drawRoundedRect(QRectF(glass.x() - baseW / 2, top + i * w * 0.12, baseW, w * 0.1), 1, 1);
    }
    p.setBrush(kInk);
    p.drawEllipse(QPointF(glass.x(), top + w * 0.27), baseW * 0.22, w * 0.05);
    p.restore();
}

void DrawTipHeading(Artwork& art)
{
    // The tip sits in a white frame: the heading is drawn on white.
    QImage image = NewPicture(150, 20);
    image.fill(kPaper);
    QPainter p(&image);
    PaintBulb(p, QRectF(1, 0, 16, 20));
    QFont font(QString::fromLatin1(kLabelFamily));
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(font);
    p.setPen(kInk);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.drawText(QPointF(21, 15), QStringLiteral("Did you know..."));
    p.end();
    art[kTipHeading] = image;
}

// A voice's waveform growing louder across width, centred on y.
QPainterPath Voice(double left, double width, double y, double height)
{
    QPainterPath path;
    for (int i = 0; i <= static_cast<int>(width); ++i) {
        const double t = i / width;
        const double envelope = height * (0.15 + 0.85 * std::sin(t * std::numbers::pi * 0.5));
        const double s = std::sin(i * 0.45) * 0.7 + std::sin(i * 0.9 + 1.3) * 0.3;
        const QPointF pt(left + i, y - envelope * s);
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    return path;
}

void DrawAbout(Artwork& art)
{
    QImage image = NewPicture(500, 300);
    QPainter p(&image);
    p.fillRect(image.rect(), kFace);
    // A brushed face: faint horizontal grain, as on the panel.
    for (int y = 0; y < 300; y += 2) {
        p.fillRect(QRect(0, y, 500, 1), Mix(kFace, kFaceHighlight, 0.08 + 0.04 * ((y / 2) % 3)));
    }
    p.fillRect(QRect(0, 0, 500, 1), kFaceHighlight);
    p.fillRect(QRect(0, 0, 1, 300), kFaceHighlight);
    p.fillRect(QRect(0, 299, 500, 1), kFaceShadow);
    p.fillRect(QRect(499, 0, 1, 300), kFaceShadow);
    for (const QPointF screw :
         {QPointF(8.5, 8.5), QPointF(491.5, 8.5), QPointF(8.5, 291.5), QPointF(491.5, 291.5)}) {
        DrawScrew(p, screw);
    }

    // The name. The line under it stays empty: the About box writes the program's version there,
    // so that the picture never shows another than the build's.
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont name(QString::fromLatin1(kLabelFamily));
    name.setPixelSize(34);
    name.setWeight(QFont::Bold);
    name.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(name);
    p.setPen(kFaceShadow);
    const QRect nameBox(0, 26, 500, 44);
    p.drawText(nameBox.translated(1, 1), Qt::AlignCenter, QStringLiteral("Orvantis Cantalo"));
    p.setPen(kLabel);
    p.drawText(nameBox, Qt::AlignCenter, QStringLiteral("Orvantis Cantalo"));

    // The screen: a voice comes in on the left and leaves as notes on the right.
    const QRect screen(40, 104, 420, 110);
    DrawRecess(p, screen, 2);
    p.fillRect(screen, kScreen);
    p.setPen(kScreenGrid);
    for (int x = screen.left() + 20; x < screen.right(); x += 20) {
        p.drawLine(x, screen.top(), x, screen.bottom());
    }
    for (int y = screen.top() + 22; y < screen.bottom(); y += 22) {
        p.drawLine(screen.left(), y, screen.right(), y);
    }
    p.save();
    p.setClipRect(screen);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kTrace, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(Voice(screen.left() + 6, 190, screen.center().y(), 40));
    // The notes it became, as lit bars of a piano roll with their pitch bends.
    struct Bar
    {
        double x, y, w;
    };
    for (const Bar& b : {Bar{250, 170, 38}, Bar{292, 148, 30}, Bar{326, 126, 52}, Bar{382, 148, 24},
                         Bar{410, 170, 40}}) {
        const QRectF bar(b.x, b.y, b.w, 9);
        QLinearGradient glow(bar.topLeft(), bar.bottomLeft());
        glow.setColorAt(0.0, kLitBright);
        glow.setColorAt(0.5, kLit);
        glow.setColorAt(1.0, kLitDeep);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(bar, 2, 2);
    }
    // Where the voice turns into notes.
    QLinearGradient fade(QPointF(226, 0), QPointF(252, 0));
    fade.setColorAt(0.0, QColor(255, 208, 64, 0));
    fade.setColorAt(1.0, QColor(255, 208, 64, 90));
    p.fillRect(QRectF(226, screen.top(), 26, screen.height()), fade);
    p.restore();
    DrawLabel(p, QRect(screen.left() + 6, screen.top() + 5, 60, 7), QStringLiteral("VOICE"), 7,
              kScreenLegend, Qt::AlignLeft | Qt::AlignTop);
    DrawLabel(p, QRect(screen.right() - 66, screen.top() + 5, 60, 7), QStringLiteral("MIDI"), 7,
              kScreenLegend, Qt::AlignRight | Qt::AlignTop);

    // A stretch of the panel's keyboard with the last note lit.
    const QRect keys(40, 232, 420, 25);
    DrawRecess(p, keys, 1);
    constexpr int kKey = layout::kWhiteKeyWidth;
    const QImage& strip = art.at(layout::kKeyboardPicture);
    // Keys from C1, with the A above the middle of the stretch lit.
    p.drawImage(keys.topLeft(), strip.copy(kKey * 2, 0, keys.width(), keys.height()));
    p.drawImage(keys.topLeft() + QPoint(kKey * 33, 0),
                art.at(layout::kLitKeyBlackBothPicture).copy(0, 0, kKey, layout::kLitKeyRows));

    DrawLabel(p, QRect(0, 272, 500, 8), QStringLiteral("VOICE TO MIDI IN REAL TIME"), 8, kLabelDim);
    p.end();
    art[kAboutPicture] = image;
}

} // namespace

void DrawDialogPictures(Artwork& art)
{
    DrawTipHeading(art);
    DrawAbout(art);
}

void DrawHandCursor(Artwork& art)
{
    // A white hand pointing up with a black rim, on transparency. The tip of the index finger
    // is the cursor's hot spot.
    QPainterPath hand;
    hand.addRoundedRect(QRectF(10.5, 1.5, 5, 16), 2.5, 2.5);   // index finger
    hand.addRoundedRect(QRectF(15.5, 9.5, 4.5, 9), 2.2, 2.2);  // middle finger
    hand.addRoundedRect(QRectF(20.0, 10.5, 4.5, 8), 2.2, 2.2); // ring finger
    hand.addRoundedRect(QRectF(24.5, 12.0, 4.0, 7), 2.0, 2.0); // little finger
    hand.addRoundedRect(QRectF(10.5, 15.0, 18, 11), 4, 4);     // palm
    QPainterPath thumb;
    thumb.moveTo(11.5, 22.0);
    thumb.lineTo(5.0, 16.5);
    thumb.cubicTo(3.2, 15.0, 5.2, 12.4, 7.2, 13.8);
    thumb.lineTo(12.0, 17.0);
    thumb.closeSubpath();
    hand.addPath(thumb);
    hand.addRect(QRectF(12.5, 24.0, 14, 6.5)); // cuff
    hand.setFillRule(Qt::WindingFill);
    hand = hand.simplified();

    QImage image = NewPicture(32, 32, true);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // Creases between the folded fingers and the cuff's edge.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    for (const int x : {15, 20, 24}) {
        p.drawLine(QPoint(x, 12), QPoint(x, 16));
    }
    p.drawLine(QPoint(13, 24), QPoint(26, 24));
    p.end();
    art[ui::kHandCursor] = image;
}

} // namespace cantalo::skin
