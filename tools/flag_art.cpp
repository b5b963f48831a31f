// SPDX-License-Identifier: MIT
// Draws the flags from their construction sheets, scaled to the picture, so small sizes stay true.
#include "flag_art.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <utility>

namespace art {
namespace {

const QColor kUnionBlue(1, 33, 105);
const QColor kUnionRed(200, 16, 46);
const QColor kTurkishRed(227, 10, 23);

// A band along the line from a to b, between `from` and `to` measured sideways from that line.
QPainterPath band(QPointF a, QPointF b, qreal from, qreal to) {
    const QPointF d = b - a;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF normal(-d.y() / length, d.x() / length);
    QPolygonF poly;
    poly << a + normal * from << b + normal * from << b + normal * to << a + normal * to;
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

}  // namespace

QImage unionFlag(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn in units where the flag is 30 high: the crosses keep their standard widths and the
    // diagonals run corner to corner whatever the width.
    const qreal h = 30;
    const qreal w = h * size.width() / size.height();
    p.scale(size.width() / w, size.height() / h);
    p.fillRect(QRectF(0, 0, w, h), kUnionBlue);
    const QPointF centre(w / 2, h / 2);
    const QPointF corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (const QPointF& corner : corners) {
        // Each arm of the saltire within its own quarter: broad white, and red on the side
        // reached turning anticlockwise from the arm, which gives the flag its pinwheel.
        p.save();
        p.setClipRect(QRectF(QPointF(std::min(corner.x(), centre.x()), std::min(corner.y(), centre.y())),
                             QSizeF(w / 2, h / 2)));
        p.fillPath(band(centre, corner, -3, 3), Qt::white);
        p.fillPath(band(centre, corner, -2, 0), kUnionRed);
        p.restore();
    }
    // The upright cross is snapped to whole pixels: at 16 px high a blurred red bar reads as pink.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    const qreal unit = size.height() / h;
    const auto cross = [&](qreal halfUnits, const QColor& colour) {
        const int half = std::max(1, qRound(halfUnits * unit));
        p.fillRect(size.width() / 2 - half, 0, 2 * half, size.height(), colour);
        p.fillRect(0, size.height() / 2 - half, size.width(), 2 * half, colour);
    };
    cross(5, Qt::white);
    cross(3, kUnionRed);
    return image;
}

QImage turkishFlag(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Units of the flag's height G, after the flag law's construction table.
    const qreal g = size.height();
    p.scale(size.width() / (1.5 * g), 1);
    p.fillRect(QRectF(0, 0, 1.5 * g, g), kTurkishRed);
    const qreal cy = g / 2;
    const QPointF outer(g / 2, cy);
    const QPointF inner(g / 2 + g / 16, cy);
    QPainterPath crescent;
    crescent.addEllipse(outer, g / 4, g / 4);
    QPainterPath bite;
    bite.addEllipse(inner, g / 5, g / 5);
    crescent = crescent.subtracted(bite);
    // The star's circle lies a third of G beyond the inner circle's near side; one point faces the hoist.
    const qreal starRadius = g / 8;
    const QPointF starCentre(inner.x() - g / 5 + g / 3 + starRadius, cy);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? starRadius : starRadius * 0.382;
        const qreal a = std::numbers::pi / 5 * i;
        star << starCentre + QPointF(-std::cos(a), std::sin(a)) * r;
    }
    p.fillPath(crescent, Qt::white);
    QPainterPath starPath;
    starPath.addPolygon(star);
    p.fillPath(starPath, Qt::white);
    return image;
}

// A new language's flag is a drawing above and its row here.
FlagDrawing flagOf(std::string_view code) {
    static constexpr std::pair<std::string_view, FlagDrawing> kFlags[] = {
        {"en", &unionFlag},
        {"tr", &turkishFlag},
    };
    for (const auto& [tag, drawing] : kFlags)
        if (tag == code) return drawing;
    return nullptr;
}

}  // namespace art
