// SPDX-License-Identifier: MIT
// TLabel: sizing to the caption around a fixed edge.
#include "tlabel.h"

#include <QEvent>

#include "palettecolour.h"

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::setCaption(const QString& caption) {
    if (caption == text()) return;
    setText(caption);
    fitToText();
}

QColor TLabel::fontColor() const { return palette().color(QPalette::WindowText); }

void TLabel::setFontColor(const QColor& color) {
    if (color == fontColor()) return;
    setPaletteColour(this, QPalette::WindowText, color);
}

void TLabel::changeEvent(QEvent* event) {
    // An empty label keeps its designed bounds until its first caption fixes the edge.
    if (event->type() == QEvent::FontChange && !text().isEmpty()) fitToText();
    QLabel::changeEvent(event);
}

void TLabel::fitToText() {
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(text());
    const int height = metrics.height();
    const QRect old = geometry();
    const int left = (alignment() & Qt::AlignRight) ? old.x() + old.width() - width : old.x();
    setGeometry(left, old.y(), width, height);
}
