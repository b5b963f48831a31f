// SPDX-License-Identifier: MIT
// TAnnouncer: notifications a screen reader speaks each time one is shown.
#include "tannouncer.h"

#include <QAccessibleWidget>

#include "accessibility.h"

namespace {

class TAnnouncerNotificationAccessible : public QAccessibleWidget {
public:
    explicit TAnnouncerNotificationAccessible(TAnnouncerNotification* notification)
        : QAccessibleWidget(notification, QAccessible::Notification) {}
};

}  // namespace

TAnnouncerNotification::TAnnouncerNotification(QWidget* parent) : QWidget(parent) {
    installAccessibleInterface<TAnnouncerNotification, TAnnouncerNotificationAccessible>();
    resize(0, 0);
    // Hidden until its first sentence: a screen reader speaks a notification as it appears.
    setVisible(false);
}

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
    for (TAnnouncerNotification*& notification : notifications_)
        notification = new TAnnouncerNotification(this);
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, [this] { show(waiting_); });
}

void TAnnouncer::announce(const QString& sentence) {
    quiet_.stop();
    show(sentence);
}

void TAnnouncer::announcePress(const QString& sentence) {
    const bool quick = sincePress_.isValid() && sincePress_.elapsed() < kQuickMs;
    sincePress_.start();
    if (!quick && !quiet_.isActive()) {
        show(sentence);
        return;
    }
    waiting_ = sentence;
    quiet_.start(kSettleMs);
}

void TAnnouncer::show(const QString& sentence) {
    last_ = notifications_[next_];
    next_ = (next_ + 1) % kNotifications;
    last_->setAccessibleName(sentence);
    // Shown again even when the sentence repeats: the player pressed again and is told so.
    last_->setVisible(false);
    last_->setVisible(true);
}
