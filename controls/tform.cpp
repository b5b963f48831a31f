// TForm: window flags, first-show centring, the show and close events, and Tab from the window.
#include "tform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QScreen>

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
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

void TForm::centreOnDesktop() {
    const QScreen* screen = this->screen();
    if (!screen) return;
    // Before the window manager has framed the window, the frame is estimated as none; the
    // window is centred again once, as soon as the real frame is known.
    const QRect frame = frameGeometry();
    const QPoint target = centredOn(screen->geometry(), frame.size());
    if (frame.topLeft() != target) move(target);
}

void TForm::showEvent(QShowEvent* event) {
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        // Fixed border: the client area stays exactly as designed.
        setFixedSize(size());
        if (position_ == DesktopCenter) centreOnDesktop();
    }
    QWidget::showEvent(event);
    if (!event->spontaneous()) emit shown();
}

bool TForm::event(QEvent* event) {
    // The window manager's frame becomes known after the window is mapped (with static
    // gravity the window need not even move): centre once more, frame included.
    const bool frameNews = event->type() == QEvent::Move || event->type() == QEvent::WindowActivate ||
                           event->type() == QEvent::ActivationChange;
    if (frameNews && position_ == DesktopCenter && placed_ && !frameKnown_ &&
        frameGeometry().size() != size()) {
        frameKnown_ = true;
        centreOnDesktop();
    }
    return QWidget::event(event);
}

void TForm::setInputEnabled(bool enabled) {
    if (enabled == inputEnabled_) return;
    inputEnabled_ = enabled;
    // Input reaches the window's controls directly, so it is held back at the application.
    if (enabled)
        qApp->removeEventFilter(this);
    else
        qApp->installEventFilter(this);
}

namespace {
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}
}  // namespace

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (!inputEnabled_ && isInput(event->type()) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm::closeEvent(QCloseEvent* event) {
    if (!inputEnabled_) {
        event->ignore();
        return;
    }
    emit closing();
    QWidget::closeEvent(event);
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
