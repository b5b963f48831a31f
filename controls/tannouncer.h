// SPDX-License-Identifier: MIT
// TAnnouncer: an invisible control through which a window tells a screen reader what happened.
//
// Qt 6.8 tells a screen reader such a sentence with QAccessibleAnnouncementEvent; Debian 12's Qt
// 6.4 has no such event, so the announcer has notifications of its own. It never paints and takes
// no input; announce() names one of its notifications with the sentence and shows it again, and a
// screen reader speaks a notification when it is shown (Orca speaks the shown notification's
// name, and only that: it drops Qt's name and description changes). The keyboard focus stays
// where it was.
//
// Sentences take the notifications in turn, so that the last few are each kept by their own:
// Orca reads a notification's name only when it comes to the "shown" event, which on a busy
// machine, or after quick presses, is after the next announcement has been made; and it skips a
// "shown" event when a later one from the same notification is waiting. With one notification,
// a sentence followed too soon by another was never spoken.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

// One of an announcer's notifications: nothing but a name a screen reader speaks as it appears.
class TAnnouncerNotification : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncerNotification(QWidget* parent);
};

class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    // Orca 43 drops notifications' "shown" events once more than 50 events wait in its queue, and
    // a coin press leaves about 17 there: no more than three presses' sentences can be waiting to
    // be read, and three notifications keep each until it is.
    static constexpr std::size_t kNotifications = 3;

    explicit TAnnouncer(QWidget* parent = nullptr);

    // The sentence a screen reader was last told (empty before the first).
    QString announcement() const { return last_ ? last_->accessibleName() : QString(); }
    void announce(const QString& sentence);

private:
    std::array<TAnnouncerNotification*, kNotifications> notifications_{};
    TAnnouncerNotification* last_ = nullptr;
    std::size_t next_ = 0;  // the notification the next sentence takes
};
