// TBitBtn: glyph transparency, Enter to press, and the focus rule on hiding.
#include "tbitbtn.h"

#include <QBitmap>
#include <QPixmapCache>
#include <QKeyEvent>

#include "palettecolour.h"
#include "picturefile.h"

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

QPixmap maskedByBottomLeftColour(const QPixmap& glyph) {
    const QImage image = glyph.toImage();
    QPixmap masked = glyph;
    masked.setMask(glyph.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    return masked;
}

}  // namespace

void TBitBtn::setGlyph(const QPixmap& glyph) {
    glyph_ = glyph;
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    setIcon(QIcon(maskedByBottomLeftColour(glyph)));
    setIconSize(glyph.deviceIndependentSize().toSize());
}

void TBitBtn::setGlyphFile(const QString& fileName) {
    glyphFile_ = fileName;
    const qreal ratio = devicePixelRatioF();
    const QPixmap glyph = loadPicture(fileName, ratio);
    glyph_ = glyph;
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    // Sixteen buttons share each picture: mask it once.
    const QString key = QStringLiteral("masked:%1@%2").arg(fileName).arg(ratio);
    QPixmap masked;
    if (!QPixmapCache::find(key, &masked)) {
        masked = maskedByBottomLeftColour(glyph);
        QPixmapCache::insert(key, masked);
    }
    setIcon(QIcon(masked));
    setIconSize(glyph.deviceIndependentSize().toSize());
}

void TBitBtn::setFontColor(const QColor& color) {
    if (color == fontColor()) return;
    setPaletteColour(this, QPalette::ButtonText, color);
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
