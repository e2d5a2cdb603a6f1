/*
 * Holds the emblem as one list of strokes on a 65-unit square and turns it into pixels or SVG
 * text. PaintEmblem scales the list to the wanted size, EmblemImage supplies a clear image for it,
 * and EmblemSvg writes the same units unscaled. Both outputs follow the list order, so later
 * strokes cover earlier ones. A new kind of stroke or a change of line ends has to be made in
 * both.
 */
#include "mainwindow/emblem.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

#include "platform/designcolours.h"

namespace vorbex {

namespace {

// The emblem is laid out on a 65-unit square, the size the About box shows it at.
constexpr double kUnits = 65;

struct Stroke {
    enum Kind { kRing, kPath } kind;
    std::vector<QPointF> points;  // kRing: centre and (radius, 0)
    QColor colour;
    double width;
    bool filled;  // a ring filled with the panel colour
};

const QColor& kMaroon = platform::kDesignMaroon;
const QColor& kPanel = platform::kDesignPanel;
const QColor& kInk = platform::kDesignInk;

const std::vector<Stroke>& Strokes() {
    // Built on the first call, so the shared colours are not copied during static initialisation.
    // The filled ring must come first, or it would cover the other strokes. Its outer edge is 29.5
    // + 1.5 = 31 units from the centre, which leaves a margin of 1.5.
    static const std::vector<Stroke> strokes = {
        {Stroke::kRing, {{32.5, 32.5}, {29.5, 0}}, kMaroon, 3, true},
        {Stroke::kPath, {{19, 14}, {32.5, 38}, {46, 14}}, kInk, 4, false},
        {Stroke::kPath, {{22, 45}, {43, 45}}, kMaroon, 3, false},
        {Stroke::kPath, {{22, 52}, {43, 52}}, kMaroon, 3, false},
    };
    return strokes;
}

// Six significant digits with a point in any locale, as SVG needs: 32.5 gives "32.5" and 65 gives
// "65".
QString Number(double value) { return QString::number(value, 'g', 6); }

QString SvgColour(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

void PaintEmblem(QPainter& painter, int size) {
    // Paired with restore() below, so the caller gets back its own pen, brush and scale.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // kUnits is a double, so small sizes do not divide to 0. Pen widths scale too: at size 130 the
    // factor is 2 and a width of 3 becomes 6.
    painter.scale(size / kUnits, size / kUnits);
    for (const Stroke& stroke : Strokes()) {
        painter.setPen(QPen(stroke.colour, stroke.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (stroke.kind == Stroke::kRing) {
            painter.setBrush(stroke.filled ? QBrush(kPanel) : Qt::NoBrush);
            const double radius = stroke.points[1].x();
            painter.drawEllipse(stroke.points[0], radius, radius);
        } else {
            // The ring's brush is still set, and drawPath would use it to fill the area between
            // the arms of the "V".
            painter.setBrush(Qt::NoBrush);
            QPainterPath path(stroke.points.front());
            for (size_t i = 1; i < stroke.points.size(); ++i) path.lineTo(stroke.points[i]);
            painter.drawPath(path);
        }
    }
    painter.restore();
}

QImage EmblemImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintEmblem(painter, size);
    return image;
}

QString EmblemSvg() {
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n"
                      "  <title>Vorbex Calculator</title>\n")
                      .arg(Number(kUnits));
    for (const Stroke& stroke : Strokes()) {
        const QString pen =
            QStringLiteral("stroke=\"%1\" stroke-width=\"%2\"").arg(SvgColour(stroke.colour), Number(stroke.width));
        if (stroke.kind == Stroke::kRing) {
            svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\" %5/>\n")
                       .arg(Number(stroke.points[0].x()), Number(stroke.points[0].y()), Number(stroke.points[1].x()),
                            stroke.filled ? SvgColour(kPanel) : QStringLiteral("none"), pen);
        } else {
            // Builds pairs parted by spaces, such as "19,14 32.5,38 46,14" for the "V".
            QString points;
            for (const QPointF& point : stroke.points) {
                if (!points.isEmpty()) points += QLatin1Char(' ');
                points += Number(point.x()) + QLatin1Char(',') + Number(point.y());
            }
            svg += QStringLiteral(
                       "  <polyline points=\"%1\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
                       "%2/>\n")
                       .arg(points, pen);
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg;
}

}  // namespace vorbex
