// TBitBtn: glyph transparency, Enter to press, and the focus rule on hiding.
#include "tbitbtn.h"

#include <QBitmap>
#include <QKeyEvent>

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TBitBtn::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    const QImage image = glyph.toImage();
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    QPixmap masked = glyph;
    masked.setMask(glyph.createMaskFromColor(transparent, Qt::MaskInColor));
    setIcon(QIcon(masked));
    setIconSize(glyph.deviceIndependentSize().toSize());
}

void TBitBtn::setFontColor(const QColor& color) {
    if (color == fontColor()) return;
    QPalette p = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::ButtonText, color);
    setPalette(p);
}

void TBitBtn::setVisible(bool visible) {
    if (!visible && hasFocus() && window() != this) {
        // Park the focus on the window first; Qt would otherwise hand it to the next control.
        window()->setFocus(Qt::OtherFocusReason);
    }
    QPushButton::setVisible(visible);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
