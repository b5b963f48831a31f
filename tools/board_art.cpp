// SPDX-License-Identifier: MIT
// Builds the solved-board picture and the application icon from the coin drawing.
#include "board_art.h"

#include <QPainter>

namespace art {
namespace {

// The board's geometry at 1x, in picture pixels: the picture's origin lies at window (7, 42),
// buttons step by 104 and are 105 wide so neighbours share an edge line.
constexpr int kBoardSide = 419;
constexpr int kButtonStep = 104;
constexpr int kButtonSide = 105;
constexpr int kGlyphSide = 101;
constexpr QPoint kFirstButton(1, -1);
constexpr QPoint kFirstGlyph(3, 1);

// The grey tones of a classic raised button.
constexpr QRgb kFace = qRgb(240, 240, 240);
constexpr QRgb kHighlight = qRgb(255, 255, 255);
constexpr QRgb kLight = qRgb(227, 227, 227);
constexpr QRgb kShadow = qRgb(160, 160, 160);
constexpr QRgb kDarkShadow = qRgb(105, 105, 105);

// A raised button: two lines of bevel each side, light above and left, dark below and right.
void paintButton(QPainter& p, QRect r, int line) {
    p.fillRect(r, QColor::fromRgb(kFace));
    const auto edges = [&](QRect box, QRgb topLeft, QRgb bottomRight) {
        p.fillRect(QRect(box.left(), box.top(), box.width(), line), QColor::fromRgb(topLeft));
        p.fillRect(QRect(box.left(), box.top(), line, box.height()), QColor::fromRgb(topLeft));
        p.fillRect(QRect(box.left(), box.bottom() - line + 1, box.width(), line),
                   QColor::fromRgb(bottomRight));
        p.fillRect(QRect(box.right() - line + 1, box.top(), line, box.height()),
                   QColor::fromRgb(bottomRight));
    };
    edges(r, kHighlight, kDarkShadow);
    edges(r.adjusted(line, line, -line, -line), kLight, kShadow);
}

// The glyph as the game shows it: its background colour left out, so the button shows through.
QImage keyedOut(const QImage& glyph) {
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if ((out.pixel(x, y) & 0xFFFFFF) == (kGlyphBackground & 0xFFFFFF)) out.setPixel(x, y, 0);
    return out;
}

QImage toGrey(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const int g = qGray(out.pixel(x, y));
            out.setPixel(x, y, qRgb(g, g, g));
        }
    }
    return out;
}

}  // namespace

QImage solvedBoard(int scale, const Fonts& fonts) {
    QImage board(kBoardSide * scale, kBoardSide * scale, QImage::Format_RGB32);
    board.fill(QColor::fromRgb(kFace));
    const QImage glyph = keyedOut(coinGlyph(kGlyphSide * scale, Face::Tails, fonts));
    QPainter p(&board);
    // Later buttons are drawn over earlier ones where they overlap, as sibling widgets stack.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QPoint step(column * kButtonStep, row * kButtonStep);
            paintButton(p, QRect((kFirstButton + step) * scale, QSize(kButtonSide, kButtonSide) * scale),
                        scale);
            p.drawImage((kFirstGlyph + step) * scale, glyph);
        }
    }
    p.end();
    return toGrey(board);
}

QImage appIcon(int size, const Fonts& fonts) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    if (size < 48) {
        // Too small for two coins: one tails coin filling the square.
        paintCoin(p, QPointF(size, size) / 2.0, size / 2.0 - 0.5, Face::Tails, fonts);
        return icon;
    }
    // Heads behind at the top left, tails in front at the bottom right, casting a soft shadow.
    const qreal r = size * 0.34;
    const QPointF back(size * 0.375, size * 0.375);
    const QPointF front(size * 0.625, size * 0.625);
    paintCoin(p, back, r, Face::Heads, fonts);
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 28));
        p.drawEllipse(front + QPointF(size * 0.01, size * 0.015), r + i * size * 0.006, r + i * size * 0.006);
    }
    paintCoin(p, front, r, Face::Tails, fonts);
    return icon;
}

}  // namespace art
