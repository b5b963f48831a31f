// SPDX-License-Identifier: MIT
// TStatusBar: the simple text, drawn in one recessed panel.
#include "tstatusbar.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyle>

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

void TStatusBar::setSimpleText(const QString& text) {
    if (text == simpleText_) return;
    simpleText_ = text;
    update();
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect panel = rect().adjusted(0, 2, 0, 0);
    qDrawShadePanel(&painter, panel, palette(), true, 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(panel.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     simpleText_);
}
