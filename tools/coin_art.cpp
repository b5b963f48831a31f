// SPDX-License-Identifier: MIT
// Paints the bimetallic coin: a silver ring with a legend round a gold centre bearing a portrait or a "1".
#include "coin_art.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace art {
namespace {

constexpr qreal kPi = std::numbers::pi_v<qreal>;

// Proportions of the coin, as fractions of its radius.
constexpr qreal kRimInner = 0.915;    // inside edge of the raised outer rim
constexpr qreal kFieldOuter = 0.895;  // the ring's flat field starts below the rim's inner wall
constexpr qreal kCoreOuter = 0.625;   // the gold centre, including its own thin raised lip
constexpr qreal kCoreField = 0.575;   // the gold centre's flat field inside the lip

struct Metal {
    QColor light, mid, dark;
};
const Metal kSilver{QColor(250, 251, 253), QColor(194, 198, 205), QColor(112, 116, 124)};
const Metal kGold{QColor(255, 241, 178), QColor(224, 181, 82), QColor(142, 98, 28)};

QPainterPath disc(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath annulus(QPointF centre, qreal outer, qreal inner) {
    QPainterPath path = disc(centre, outer);
    path.addEllipse(centre, inner, inner);  // the default odd-even fill leaves the middle out
    return path;
}

// Light falls from the top left: raised edges are bright there, sunken walls are bright below right.
QLinearGradient slope(QPointF centre, qreal radius, const Metal& metal, bool raised) {
    QLinearGradient g(centre + QPointF(-radius, -radius) * 0.72, centre + QPointF(radius, radius) * 0.72);
    g.setColorAt(0.0, raised ? metal.light : metal.dark);
    g.setColorAt(0.5, metal.mid);
    g.setColorAt(1.0, raised ? metal.dark : metal.light);
    return g;
}

// A flat field: a broad highlight towards the top left fading to a darker edge.
QRadialGradient field(QPointF centre, qreal radius, const Metal& metal, qreal lift) {
    QRadialGradient g(centre + QPointF(-0.32, -0.38) * radius, radius * 1.55);
    g.setColorAt(0.0, metal.light.lighter(static_cast<int>(100 + 4 * lift)));
    g.setColorAt(0.45, metal.mid.lighter(static_cast<int>(100 + 10 * lift)));
    g.setColorAt(1.0, metal.dark);
    return g;
}

// A raised motif: a bright edge up-left, a shadow down-right, then the motif in a lighter metal.
void emboss(QPainter& p, const QPainterPath& shape, qreal depth, const QBrush& body, const Metal& metal) {
    QColor shadow = metal.dark.darker(170);
    shadow.setAlpha(170);
    QColor highlight = QColor(255, 255, 250);
    highlight.setAlpha(200);
    p.fillPath(shape.translated(depth, depth * 1.15), shadow);
    p.fillPath(shape.translated(-depth * 0.8, -depth * 0.9), highlight);
    p.fillPath(shape, body);
}

// A line cut into a raised motif: dark in the groove, a light lip on the far side.
void engrave(QPainter& p, const QPainterPath& line, qreal width, const Metal& metal) {
    QColor groove = metal.dark.darker(130);
    groove.setAlpha(210);
    QColor lip = metal.light;
    lip.setAlpha(150);
    p.strokePath(line.translated(width * 0.45, width * 0.45),
                 QPen(lip, width * 0.8, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(line, QPen(groove, width, Qt::SolidLine, Qt::RoundCap));
}

// Glyph outlines of `text` laid on a baseline from x = 0, scaled so capitals are `capHeight` tall.
struct Glyphs {
    QList<QPainterPath> paths;  // each at the origin
    QList<qreal> advances;
    qreal width = 0;
};

Glyphs glyphs(const QRawFont& font, const QString& text, qreal capHeight) {
    Glyphs out;
    const qreal scale = capHeight / font.capHeight();
    const QList<quint32> indexes = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        out.paths.append(QTransform::fromScale(scale, scale).map(font.pathForGlyph(indexes[i])));
        out.advances.append(advances[i].x() * scale);
        out.width += out.advances.last();
    }
    return out;
}

// Text centred on `centre`'s x with its baseline at `centre`'s y.
QPainterPath straightText(const QRawFont& font, const QString& text, qreal capHeight, QPointF centre) {
    const Glyphs g = glyphs(font, text, capHeight);
    QPainterPath path;
    qreal x = centre.x() - g.width / 2;
    for (qsizetype i = 0; i < g.paths.size(); ++i) {
        path.addPath(g.paths[i].translated(x, centre.y()));
        x += g.advances[i];
    }
    return path;
}

// Text round the coin: along the top it reads clockwise with the letters' feet inwards, along the
// bottom it reads left to right with the feet outwards, both upright as on a real coin.
QPainterPath arcText(const QRawFont& font, const QString& text, qreal capHeight, QPointF centre,
                     qreal innerRadius, bool top, qreal tracking) {
    const Glyphs g = glyphs(font, text, capHeight);
    const qreal middle = innerRadius + capHeight / 2;  // letters are spaced along their middle
    qreal total = 0;
    for (qreal a : g.advances) total += a + tracking;
    total -= tracking;
    qreal along = -total / 2;
    QPainterPath path;
    for (qsizetype i = 0; i < g.paths.size(); ++i) {
        const qreal angle = (along + g.advances[i] / 2) / middle;  // radians from the top or bottom
        QTransform t;
        t.translate(centre.x(), centre.y());
        if (top) {
            t.rotateRadians(angle);
            t.translate(0, -innerRadius);
        } else {
            t.rotateRadians(-angle);
            t.translate(0, innerRadius + capHeight);
        }
        t.translate(-g.advances[i] / 2, 0);
        path.addPath(t.map(g.paths[i]));
        along += g.advances[i] + tracking;
    }
    return path;
}

QPainterPath star(QPointF centre, qreal outer, qreal rotation) {
    const qreal inner = outer * 0.382;  // the regular five-pointed star's inner radius
    QPolygonF points;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? outer : inner;
        const qreal a = rotation + i * kPi / 5;
        points << centre + QPointF(std::sin(a), -std::cos(a)) * r;
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// The crescent opens to the right, with the star in its mouth, one point towards the crescent.
QPainterPath crescentAndStar(QPointF centre, qreal size) {
    const QPointF outerC = centre + QPointF(-0.30, 0) * size;
    QPainterPath crescent = disc(outerC, 0.50 * size);
    crescent = crescent.subtracted(disc(outerC + QPointF(0.13, 0) * size, 0.40 * size));
    QPainterPath path = crescent;
    path.addPath(star(centre + QPointF(0.42, 0) * size, 0.26 * size, -kPi / 2));
    return path.simplified();
}

// A stylised head-and-shoulders profile looking left, in units of the gold field's radius.
QPainterPath portraitOutline() {
    QPainterPath p;
    p.moveTo(-0.56, 0.66);
    p.cubicTo(-0.56, 0.50, -0.44, 0.40, -0.25, 0.37);       // front shoulder up to the collar
    p.cubicTo(-0.20, 0.33, -0.18, 0.27, -0.175, 0.21);      // front of the neck
    p.cubicTo(-0.20, 0.16, -0.28, 0.14, -0.345, 0.125);     // under the jaw
    p.cubicTo(-0.38, 0.115, -0.395, 0.085, -0.385, 0.055);  // chin
    p.cubicTo(-0.38, 0.035, -0.365, 0.03, -0.37, 0.015);
    p.cubicTo(-0.40, 0.005, -0.405, -0.015, -0.385, -0.025);  // lower lip
    p.cubicTo(-0.40, -0.035, -0.41, -0.05, -0.39, -0.065);    // upper lip
    p.cubicTo(-0.385, -0.075, -0.395, -0.085, -0.415, -0.085);
    p.cubicTo(-0.44, -0.085, -0.475, -0.09, -0.47, -0.115);  // tip of the nose
    p.cubicTo(-0.45, -0.17, -0.38, -0.22, -0.365, -0.26);    // bridge of the nose
    p.cubicTo(-0.36, -0.28, -0.385, -0.29, -0.385, -0.315);  // brow
    p.cubicTo(-0.39, -0.40, -0.36, -0.50, -0.30, -0.57);     // forehead
    p.cubicTo(-0.22, -0.68, -0.08, -0.73, 0.04, -0.72);
    p.cubicTo(0.24, -0.70, 0.38, -0.55, 0.38, -0.35);  // crown
    p.cubicTo(0.38, -0.18, 0.30, -0.07, 0.22, 0.02);   // back of the head to the nape
    p.cubicTo(0.20, 0.14, 0.24, 0.28, 0.38, 0.34);     // back of the neck
    p.cubicTo(0.50, 0.39, 0.58, 0.50, 0.57, 0.66);     // back shoulder
    p.cubicTo(0.22, 0.61, -0.22, 0.61, -0.56, 0.66);   // the bust's curved cut
    p.closeSubpath();
    return p;
}

// The hair, raised a little above the head so it reads as a mass of its own.
QPainterPath portraitHair() {
    QPainterPath p;
    p.moveTo(-0.31, -0.53);
    p.cubicTo(-0.24, -0.665, -0.08, -0.735, 0.05, -0.725);
    p.cubicTo(0.25, -0.71, 0.395, -0.55, 0.39, -0.35);
    p.cubicTo(0.385, -0.18, 0.31, -0.06, 0.22, 0.03);
    p.cubicTo(0.17, -0.02, 0.16, -0.08, 0.17, -0.13);
    p.cubicTo(0.17, -0.24, 0.12, -0.30, 0.04, -0.32);
    p.cubicTo(-0.04, -0.34, -0.10, -0.38, -0.12, -0.42);
    p.cubicTo(-0.16, -0.47, -0.24, -0.46, -0.31, -0.53);
    p.closeSubpath();
    return p;
}

// Lines engraved into the portrait: strands of hair, ear, eye, nostril, mouth and coat.
QPainterPath portraitDetails() {
    QPainterPath p;
    p.moveTo(-0.24, -0.585);
    p.cubicTo(-0.10, -0.66, 0.12, -0.64, 0.30, -0.46);
    p.moveTo(-0.16, -0.50);
    p.cubicTo(-0.02, -0.58, 0.20, -0.52, 0.32, -0.30);
    p.moveTo(-0.05, -0.42);
    p.cubicTo(0.08, -0.47, 0.25, -0.38, 0.30, -0.15);
    p.moveTo(0.09, -0.35);
    p.cubicTo(0.20, -0.34, 0.26, -0.20, 0.24, -0.04);
    p.addEllipse(QPointF(0.085, -0.17), 0.05, 0.09);  // ear
    p.moveTo(0.075, -0.22);
    p.cubicTo(0.055, -0.18, 0.06, -0.14, 0.085, -0.12);
    p.moveTo(-0.335, -0.235);
    p.cubicTo(-0.31, -0.25, -0.29, -0.245, -0.275, -0.235);  // eye
    p.moveTo(-0.35, -0.29);
    p.cubicTo(-0.32, -0.305, -0.28, -0.305, -0.25, -0.29);  // eyebrow
    p.moveTo(-0.425, -0.105);
    p.cubicTo(-0.41, -0.115, -0.395, -0.105, -0.40, -0.09);  // nostril
    p.moveTo(-0.39, -0.025);
    p.lineTo(-0.355, -0.02);  // mouth
    p.moveTo(0.06, 0.03);
    p.cubicTo(-0.05, 0.08, -0.18, 0.11, -0.30, 0.115);  // jaw
    p.moveTo(-0.25, 0.37);
    p.cubicTo(-0.12, 0.45, 0.10, 0.44, 0.24, 0.33);  // collar
    p.moveTo(-0.14, 0.43);
    p.cubicTo(-0.16, 0.50, -0.12, 0.58, -0.08, 0.63);  // lapels
    p.moveTo(0.12, 0.42);
    p.cubicTo(0.18, 0.48, 0.24, 0.55, 0.26, 0.625);
    return p;
}

void paintHeads(QPainter& p, QPointF c, qreal core, qreal depth, bool detailed) {
    QTransform unit;
    unit.translate(c.x() + 0.02 * core, c.y() - 0.02 * core);
    unit.scale(core * 1.04, core * 1.04);
    const Metal relief{kGold.light, kGold.mid.lighter(108), kGold.dark};
    emboss(p, unit.map(portraitOutline()), depth,
           field(c + QPointF(-0.1, -0.15) * core, core * 0.9, kGold, 1.5), kGold);
    emboss(p, unit.map(portraitHair()), depth * 0.8,
           field(c + QPointF(0.0, -0.5) * core, core * 0.9, relief, 2.5), kGold);
    if (detailed) engrave(p, unit.map(portraitDetails()), std::max(0.45, core * 0.02), kGold);
}

void paintTails(QPainter& p, QPointF c, qreal core, qreal depth, const Fonts& fonts, bool detailed) {
    const QBrush body = field(c, core, kGold, 0.8);
    const QPainterPath numeral =
        straightText(fonts.serifBold, QStringLiteral("1"), core * 0.76, c + QPointF(0.03, 0.42) * core);
    if (!detailed) {
        // On a small icon the numeral is all there is, and soft relief would not read: strike it dark.
        p.fillPath(numeral.translated(0.5, 0.5), QColor(255, 248, 210, 170));
        p.fillPath(numeral, kGold.dark);
        return;
    }
    emboss(p, numeral, depth * 1.2, body, kGold);
    emboss(p, crescentAndStar(c + QPointF(0.0, -0.60) * core, core * 0.28), depth * 0.8, body, kGold);
    emboss(p,
           straightText(fonts.sansBold, QStringLiteral("2007"), core * 0.16, c + QPointF(0.0, 0.72) * core),
           depth * 0.7, body, kGold);
}

}  // namespace

void paintCoin(QPainter& p, QPointF c, qreal radius, Face face, const Fonts& fonts) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal depth = std::max(0.5, radius * 0.018);  // relief height in pixels
    const bool legend = radius >= 20;                   // below this the letters would be only noise
    const bool detailed = radius >= 12;

    // The outer rim: a raised band, then its inner wall sloping down to the ring's field.
    p.fillPath(disc(c, radius), slope(c, radius, kSilver, true));
    p.fillPath(disc(c, radius * kRimInner), slope(c, radius, kSilver, false));
    p.fillPath(disc(c, radius * kFieldOuter), field(c, radius, kSilver, 0));

    // A brushed sheen across the silver ring.
    QConicalGradient sheen(c, 45);
    for (int i = 0; i <= 8; ++i) sheen.setColorAt(i / 8.0, QColor(255, 255, 255, i % 2 == 0 ? 40 : 0));
    p.fillPath(annulus(c, radius * kFieldOuter, radius * kCoreOuter), sheen);

    if (legend) {
        const qreal cap = radius * 0.135;
        const qreal band = (kFieldOuter - kCoreOuter) * radius;
        const qreal inner = kCoreOuter * radius + (band - cap) / 2;
        const QString topText =
            face == Face::Heads ? QStringLiteral("HEADS \u00B7 TAILS") : QStringLiteral("B\u0130R L\u0130RA");
        const QString bottomText =
            face == Face::Heads ? QStringLiteral("PUZZLE") : QStringLiteral("YAZI \u00B7 TURA");
        QPainterPath text = arcText(fonts.sansBold, topText, cap, c, inner, true, cap * 0.12);
        text.addPath(arcText(fonts.sansBold, bottomText, cap, c, inner, false, cap * 0.12));
        const qreal side = kPi * 0.36;  // stars where the two legends meet
        for (int s : {-1, 1}) {
            const QPointF at = c + QPointF(s * std::sin(side), std::cos(side)) * (inner + cap / 2);
            text.addPath(star(at, cap * 0.55, 0));
        }
        emboss(p, text, depth, field(c, radius, kSilver, 2), kSilver);
    }

    // The groove where the silver ring holds the gold centre.
    p.fillPath(disc(c, radius * (kCoreOuter + 0.018)), QColor(70, 62, 50, 160));
    p.fillPath(disc(c, radius * kCoreOuter), slope(c, radius * kCoreOuter, kGold, true));
    p.fillPath(disc(c, radius * (kCoreField + 0.02)), slope(c, radius * kCoreOuter, kGold, false));
    const qreal core = radius * kCoreField;
    p.fillPath(disc(c, core), field(c, core, kGold, 0));

    if (face == Face::Heads)
        paintHeads(p, c, core, depth, detailed);
    else
        paintTails(p, c, core, depth, fonts, detailed);

    // A thin bright line along the rim's crest catches the light at the top left.
    QConicalGradient crest(c, 135);
    crest.setColorAt(0.0, QColor(255, 255, 255, 190));
    crest.setColorAt(0.25, QColor(255, 255, 255, 0));
    crest.setColorAt(0.75, QColor(255, 255, 255, 0));
    crest.setColorAt(1.0, QColor(255, 255, 255, 190));
    p.fillPath(annulus(c, radius * 0.975, radius * 0.94), crest);
    p.restore();
}

qreal glyphCoinRadius(int side) { return side * (49.0 / 101.0); }

QImage coinGlyph(int side, Face face, const Fonts& fonts) {
    QImage coin(side, side, QImage::Format_ARGB32_Premultiplied);
    coin.fill(Qt::transparent);
    {
        QPainter p(&coin);
        paintCoin(p, QPointF(side, side) / 2.0, glyphCoinRadius(side), face, fonts);
    }
    // Composite over the background grey so the rim's anti-aliasing blends into it.
    QImage glyph(side, side, QImage::Format_RGB888);
    glyph.fill(QColor::fromRgb(kGlyphBackground));
    {
        QPainter p(&glyph);
        p.drawImage(0, 0, coin);
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (qAlpha(coin.pixel(x, y)) != 0 && glyph.pixel(x, y) == kGlyphBackground)
                glyph.setPixel(x, y, qRgb(244, 244, 245));  // visually the same, but not a hole
        }
    }
    return glyph;
}

}  // namespace art
