// SPDX-License-Identifier: MIT
// The coin faces, described once in terms of the coin's radius so every size comes from one drawing.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRawFont>

class QPainter;

namespace art {

enum class Face { Heads, Tails };

// Fonts loaded from fixed files, so the letters have the same outlines on every machine.
struct Fonts {
    QRawFont sansBold;   // the legends and the year
    QRawFont serifBold;  // the large numeral
};

// The colour the game treats as transparent around a coin glyph.
inline constexpr QRgb kGlyphBackground = qRgb(244, 244, 244);

// Paints a coin of radius `radius` centred at `centre` over whatever is already there.
void paintCoin(QPainter& painter, QPointF centre, qreal radius, Face face, const Fonts& fonts);

// The button glyph: the coin centred on a kGlyphBackground square (101 px at 1x), RGB888.
// No pixel inside the coin has the background colour, so transparency by colour leaves no holes.
QImage coinGlyph(int side, Face face, const Fonts& fonts);

// The coin's radius on a glyph of the given side: a margin keeps the anti-aliased rim inside.
qreal glyphCoinRadius(int side);

}  // namespace art
