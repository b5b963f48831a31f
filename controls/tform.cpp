// SPDX-License-Identifier: MIT
// TForm: window flags, first-show centring, the show event, and Tab from the window.
#include "tform.h"

#include <QAccessibleWidget>
#include <QFontInfo>
#include <QScreen>
#include <QShowEvent>

#include "accessibility.h"
#include "wmframe.h"

namespace {

// A plain top-level QWidget is exposed as a client area (a "filler"); a screen reader looks for
// a window (frame) to read its title and to find its status bar.
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Window) {}
};

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    installAccessibleInterface<TForm, TFormAccessible>();
    setTitleButtons(titleButtons_);
}

void TForm::setCaption(const QString& caption) {
    if (caption != windowTitle()) setWindowTitle(caption);
}

void TForm::setTitleButtons(TitleButtons buttons) {
    titleButtons_ = buttons;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (buttons & SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (buttons & Minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (buttons & Maximize) flags |= Qt::WindowMaximizeButtonHint;
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    if (wasVisible) show();
}

void TForm::setFontPixelHeight(int pixels) {
    QFont f = font();
    f.setPixelSize(pixels);
    // Without the designed family the system's fallback (DejaVu Sans, say) is about a tenth
    // wider: narrowed by that much, captions still fit the controls designed for it.
    if (QFontInfo(f).family() != f.family()) f.setStretch(90);
    setFont(f);
}

QPoint TForm::centredOn(const QRect& desktop, const QSize& frameSize) {
    return {desktop.x() + std::max(0, (desktop.width() - frameSize.width()) / 2),
            desktop.y() + std::max(0, (desktop.height() - frameSize.height()) / 2)};
}

void TForm::centreWith(const QMargins& frame) {
    const QScreen* screen = this->screen();
    if (!screen) return;
    centredWith_ = frame;
    const QPoint frameAt = centredOn(screen->geometry(), size().grownBy(frame));
    // Placed by its client area: move() would place the frame as Qt knows it, which may be
    // older than the one reported.
    const QRect client(frameAt + QPoint(frame.left(), frame.top()), size());
    if (geometry() != client) setGeometry(client);
}

// The frame as Qt knows it, where the window manager does not report it (Windows, offscreen):
// trusted only while its client part has the window's real size and lies inside it.
std::optional<QMargins> TForm::framePerQt() const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    if (client.size() != minimumSize() || !frame.contains(client)) return std::nullopt;
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

void TForm::frameReported(const std::optional<QMargins>& frame) {
    if (!frame || *frame == centredWith_) return;
    // Once more, and only once: after that the window's place is its own (the player may move it).
    settling_ = false;
    centreWith(*frame);
}

void TForm::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        // Fixed border: the client area stays exactly as designed.
        setFixedSize(size());
        if (position_ == DesktopCenter) {
            settling_ = true;
            // Not yet mapped: the frame the window manager will give it places it right at once.
            const std::optional<QMargins> frame = wmframe::ask(windowHandle(), 250);
            centreWith(frame ? *frame : framePerQt().value_or(QMargins()));
        }
    }
    QWidget::showEvent(event);
    if (!event->spontaneous()) emit shown();
}

void TForm::hideEvent(QHideEvent* event) {
    settling_ = false;
    QWidget::hideEvent(event);
}

bool TForm::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (settling_ && wmframe::isReport(eventType, message)) frameReported(wmframe::reported(windowHandle()));
    return QWidget::nativeEvent(eventType, message, result);
}

bool TForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::WindowActivate:
    case QEvent::ActivationChange:
        // Where no window manager reports the frame, Qt's frame is news when the window moves
        // or is activated.
        if (settling_ && !wmframe::reportsFrames()) frameReported(framePerQt());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool TForm::focusNextPrevChild(bool next) {
    if (focusWidget() == nullptr || focusWidget() == this) {
        // Walk the tab chain from the window itself: its neighbours are the first and last.
        QWidget* candidate = next ? nextInFocusChain() : previousInFocusChain();
        while (candidate && candidate != this) {
            if (candidate->isVisibleTo(this) && candidate->isEnabled() &&
                (candidate->focusPolicy() & Qt::TabFocus) && isAncestorOf(candidate)) {
                candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
            candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        }
        return false;
    }
    return QWidget::focusNextPrevChild(next);
}
