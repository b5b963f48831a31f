// SPDX-License-Identifier: MIT
// TStatusBar: the simple text, drawn in one recessed panel.
#include "tstatusbar.h"

#include <qdrawutil.h>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>

#include "accessibility.h"

namespace {

// Draws one line of text in a sunken panel and gives the same text, trimmed, to a screen reader as
// the bar's name. A new text is stored before the repaint is scheduled and the change of name
// announced, so a reader that asks back at once gets the new one.
class TStatusBarAccessible : public QAccessibleWidget {
public:
    explicit TStatusBarAccessible(TStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        // The leading spaces only place the text on the bar.
        if (t == QAccessible::Name) return static_cast<TStatusBar*>(widget())->simpleText().trimmed();
        return QAccessibleWidget::text(t);
    }
};

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
    installAccessibleInterface<TStatusBar, TStatusBarAccessible>();
}

void TStatusBar::setSimpleText(const QString& text) {
    if (text == simpleText_) return;
    simpleText_ = text;
    update();
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The top two pixel rows stay outside the panel: a bar 20 high has a panel of 18, in which the
    // text is centred.
    const QRect panel = rect().adjusted(0, 2, 0, 0);
    qDrawShadePanel(&painter, panel, palette(), true, 1);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(panel.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     simpleText_);
}
