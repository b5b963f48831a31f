// SPDX-License-Identifier: MIT
// TBitBtn: glyph transparency, Enter to press, the focus rule on hiding, and the press action.
#include "tbitbtn.h"

#include <QAccessibleWidget>
#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "accessibility.h"
#include "palettecolour.h"
#include "picturefile.h"

namespace {

// Qt's own button interface is private; this one tells the same (a button named by its
// caption unless given a name, pressed while held down) and presses only where a click could.
class TBitBtnAccessible : public QAccessibleWidget {
public:
    explicit TBitBtnAccessible(TBitBtn* button) : QAccessibleWidget(button, QAccessible::Button) {}

    // Only the name is replaced, and only when no accessible name was set; other texts come from
    // the base class.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    // animateClick() shows the button down and clicks a moment later from a timer, so the click's
    // effects come after this call has returned.
    void doAction(const QString& action) override {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        if (clickWouldReach(button())) button()->animateClick();
    }

private:
    // The cast holds because the constructor accepts nothing but a TBitBtn.
    TBitBtn* button() const { return static_cast<TBitBtn*>(widget()); }
};

}  // namespace

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    installAccessibleInterface<TBitBtn, TBitBtnAccessible>();
}

namespace {

// The glyph must not be null, as it would have no corner pixel to read. For a 32x32 image that
// pixel is (0, 31). Each pixel of exactly its colour turns transparent, inside the picture as well
// as around it.
QPixmap maskedByBottomLeftColour(const QPixmap& glyph) {
    const QImage image = glyph.toImage();
    QPixmap masked = glyph;
    masked.setMask(glyph.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    return masked;
}

}  // namespace

void TBitBtn::setGlyphFile(const QString& fileName) {
    glyphFile_ = fileName;
    const qreal ratio = devicePixelRatioF();
    const QPixmap glyph = loadPicture(fileName, ratio);
    // The unmasked picture is kept for paintEvent(), which tests it for null and puts its
    // cacheKey() into the key of the finished face; what gets drawn is the masked icon.
    glyph_ = glyph;
    // A file that could not be loaded also clears the previous icon, and paintEvent() then leaves
    // the drawing to QPushButton.
    if (glyph.isNull()) {
        setIcon(QIcon());
        return;
    }
    // Sixteen buttons share each picture: mask it once.
    const QString key = QStringLiteral("masked:%1@%2").arg(fileName).arg(ratio);
    QPixmap masked;
    // QPixmapCache may drop entries at any time, so a miss is normal and the mask is simply made
    // again. The ratio is in the key because loadPicture() can return a different picture for a
    // denser screen.
    if (!QPixmapCache::find(key, &masked)) {
        masked = maskedByBottomLeftColour(glyph);
        QPixmapCache::insert(key, masked);
    }
    setIcon(QIcon(masked));
    // In device-independent units: a 64x64 picture with ratio 2 gives an icon size of 32x32, so
    // the glyph is not scaled to the style's default icon size.
    setIconSize(glyph.deviceIndependentSize().toSize());
}

void TBitBtn::setFontColor(const QColor& color) {
    if (color == fontColor()) return;
    setPaletteColour(this, QPalette::ButtonText, color);
}

void TBitBtn::setVisible(bool visible) {
    if (!visible && (hasFocus() || clickingByMouse_) && window() != this) {
        // Park the focus on the window first; Qt would otherwise hand it to the next control.
        // A button hidden by its own mouse click parks it there too, as if the press had given
        // it the focus.
        window()->setFocus(clickingByMouse_ ? Qt::MouseFocusReason : Qt::OtherFocusReason);
    }
    QPushButton::setVisible(visible);
}

void TBitBtn::mouseReleaseEvent(QMouseEvent* event) {
    if (focusPolicy() & Qt::ClickFocus || event->button() != Qt::LeftButton) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    clickingByMouse_ = true;
    QPushButton::mouseReleaseEvent(event);
    clickingByMouse_ = false;
    // Still shown: the focus the press would have given it.
    if (isVisible() && focusPolicy() & Qt::TabFocus) setFocus(Qt::MouseFocusReason);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // A held key clicks once; its repeats are still accepted below, so they go no further.
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TBitBtn::paintEvent(QPaintEvent* event) {
    // Only a glyph without a caption takes the cached path below.
    if (glyph_.isNull() || !text().isEmpty()) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    // Focus is taken out of the state before the key is built, so focused and unfocused buttons
    // share one face; the focus frame is drawn over the copy at the end.
    const bool focused = option.state & QStyle::State_HasFocus;
    option.state &= ~QStyle::State_HasFocus;
    const qreal ratio = devicePixelRatioF();
    // Everything the picture is drawn from: another palette or style draws another bevel.
    const QString key = QStringLiteral("button:%1:%2x%3:%4:%5:%6:%7")
                            .arg(glyph_.cacheKey())
                            .arg(width())
                            .arg(height())
                            .arg(uint(option.state))
                            .arg(ratio)
                            .arg(palette().cacheKey())
                            .arg(style()->name());
    QPixmap face;
    if (!QPixmapCache::find(key, &face)) {
        // Sized in physical pixels: a 40x40 button at ratio 1.5 needs a 60x60 face. Setting the
        // ratio afterwards lets the painting below use the button's own coordinates.
        face = QPixmap((QSizeF(size()) * ratio).toSize());
        face.setDevicePixelRatio(ratio);
        // A new pixmap's contents are undefined, so parts the style leaves unpainted need a
        // background.
        face.fill(palette().color(QPalette::Button));
        QStylePainter painter(&face, this);
        option.rect = QRect(QPoint(0, 0), size());
        painter.drawControl(QStyle::CE_PushButton, option);
        // Painting has to end before the pixmap is copied into the cache.
        painter.end();
        QPixmapCache::insert(key, face);
    }
    QStylePainter painter(this);
    painter.drawPixmap(0, 0, face);
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
