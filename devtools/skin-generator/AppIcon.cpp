// The application icon: a dark tile in the panel's colours on which a voice's waveform turns
// into a glowing eighth note. One drawing of filled and stroked outlines on a 256-unit square
// is painted at every pixel size and written out as SVG; the small sizes leave the waveform
// out and show a larger note, which stays readable at 16 pixels.

#include "AppIcon.h"

#include "Look.h"

#include <QPainter>
#include <QTextStream>

#include <cmath>
#include <numbers>
#include <vector>

namespace cantalo::skin {
namespace {

constexpr double kUnits = 256.0;
// Sizes up to this one get the simple drawing.
constexpr int kLargestSimple = 24;

struct Shape
{
    QPainterPath path;
    QColor fill;       // no fill when invalid
    QColor fillBottom; // a top-to-bottom gradient from fill when valid
    QColor stroke;     // no outline when invalid
    double strokeWidth = 0;
};

QPainterPath RoundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// An eighth note whose head is centred on head, with the head's half axes rx and ry.
QPainterPath EighthNote(QPointF head, double rx, double ry, double stemHeight)
{
    QPainterPath oval;
    oval.addEllipse(QPointF(0, 0), rx, ry);
    QTransform turn;
    turn.translate(head.x(), head.y());
    turn.rotate(-24);
    QPainterPath note = turn.map(oval);

    const double stemWidth = rx * 0.36;
    const double stemRight = head.x() + rx * 0.93;
    const double stemTop = head.y() - stemHeight;
    QPainterPath stem;
    stem.addRect(QRectF(stemRight - stemWidth, stemTop, stemWidth, stemHeight - ry * 0.2));
    note = note.united(stem);

    // The flag sweeps out from the top of the stem and hooks back down.
    QPainterPath flag;
    flag.moveTo(stemRight - stemWidth, stemTop);
    flag.lineTo(stemRight, stemTop);
    flag.cubicTo(stemRight + rx * 0.1, stemTop + rx * 0.55, stemRight + rx * 1.3,
                 stemTop + rx * 0.75, stemRight + rx * 0.95, stemTop + rx * 1.9);
    flag.cubicTo(stemRight + rx * 1.05, stemTop + rx * 1.15, stemRight + rx * 0.35,
                 stemTop + rx * 0.95, stemRight - stemWidth * 0.5, stemTop + rx * 0.95);
    flag.closeSubpath();
    return note.united(flag).simplified();
}

QPainterPath Waveform(double left, double right, double y, double height)
{
    QPainterPath path;
    const int steps = 64;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double envelope = height * (0.2 + 0.8 * std::sin(t * std::numbers::pi * 0.5));
        const QPointF pt(left + t * (right - left),
                         y - envelope * std::sin(t * std::numbers::pi * 5.0));
        if (i == 0) {
            path.moveTo(pt);
        } else {
            path.lineTo(pt);
        }
    }
    return path;
}

std::vector<Shape> Drawing(bool simple)
{
    std::vector<Shape> shapes;
    shapes.push_back({RoundedRect(QRectF(12, 12, 232, 232), 44), QColor(92, 96, 102),
                      QColor(38, 40, 44), kCapEdge, 6});
    if (simple) {
        shapes.push_back({EighthNote(QPointF(104, 184), 52, 38, 156), kLit, {}, kLitDeep, 6});
        return shapes;
    }
    shapes.push_back({RoundedRect(QRectF(36, 52, 184, 152), 14), kScreen, {}, kFaceShadow, 4});
    shapes.push_back({Waveform(50, 126, 128, 46), {}, {}, kTrace, 7});
    shapes.push_back({EighthNote(QPointF(152, 166), 30, 22, 100), kLit, {}, kLitDeep, 4});
    return shapes;
}

QString SvgColour(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

QString SvgPath(const QPainterPath& path)
{
    QString d;
    QTextStream out(&d);
    out.setRealNumberPrecision(5);
    // A subpath that ends where it began is closed, so that its outline joins there too.
    QPointF start;
    QPointF last;
    const auto close = [&] {
        if (last == start) {
            out << " Z";
        }
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0) {
                close();
                out << ' ';
            }
            out << 'M' << e.x << ' ' << e.y;
            start = QPointF(e.x, e.y);
        } else if (e.isLineTo()) {
            out << " L" << e.x << ' ' << e.y;
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out << " C" << e.x << ' ' << e.y << ' ' << c2.x << ' ' << c2.y << ' ' << end.x << ' '
                << end.y;
            i += 2;
        }
        const QPainterPath::Element at = path.elementAt(i);
        last = QPointF(at.x, at.y);
    }
    close();
    return d;
}

} // namespace

QImage DrawAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / kUnits, size / kUnits);
    for (const Shape& s : Drawing(size <= kLargestSimple)) {
        if (s.stroke.isValid()) {
            p.setPen(QPen(s.stroke, s.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            p.setPen(Qt::NoPen);
        }
        if (s.fillBottom.isValid()) {
            const QRectF box = s.path.boundingRect();
            QLinearGradient gradient(box.topLeft(), box.bottomLeft());
            gradient.setColorAt(0, s.fill);
            gradient.setColorAt(1, s.fillBottom);
            p.setBrush(gradient);
        } else if (s.fill.isValid()) {
            p.setBrush(s.fill);
        } else {
            p.setBrush(Qt::NoBrush);
        }
        p.drawPath(s.path);
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString AppIconSvg()
{
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Written by orc-skin-generator. -->\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n";
    int gradients = 0;
    for (const Shape& s : Drawing(false)) {
        QString fill = QStringLiteral("none");
        if (s.fillBottom.isValid()) {
            const QString id = QStringLiteral("fill%1").arg(gradients++);
            out << "  <defs><linearGradient id=\"" << id
                << "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                << "<stop offset=\"0\" stop-color=\"" << SvgColour(s.fill) << "\"/>"
                << "<stop offset=\"1\" stop-color=\"" << SvgColour(s.fillBottom) << "\"/>"
                << "</linearGradient></defs>\n";
            fill = QStringLiteral("url(#%1)").arg(id);
        } else if (s.fill.isValid()) {
            fill = SvgColour(s.fill);
        }
        out << "  <path fill=\"" << fill << "\"";
        if (s.stroke.isValid()) {
            out << " stroke=\"" << SvgColour(s.stroke) << "\" stroke-width=\"" << s.strokeWidth
                << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        }
        out << " d=\"" << SvgPath(s.path) << "\"/>\n";
    }
    out << "</svg>\n";
    return svg;
}

} // namespace cantalo::skin
