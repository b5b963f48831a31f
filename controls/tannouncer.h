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
//
// A press's sentence (announcePress) waits while presses come quicker than kQuickMs apart, and is
// told kSettleMs after the last: clicks that quick fill Orca's queue with the coins' own events,
// and Orca drops notifications while it is flooded; told once Orca has worked through most of
// them, the last press's sentence is the last thing heard.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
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
    // a coin click leaves about 7 there (the game built with AddressSanitizer: about 6 a click of
    // quick clicks, which Orca takes more slowly): eight clicks with no pause stay below it. Three
    // notifications keep the last three sentences until each is read.
    static constexpr std::size_t kNotifications = 3;

    // The pause after a press within which a next press makes its sentence wait: Orca tells a
    // click about 0.2 s after it (0.6 s with the game built with AddressSanitizer).
    static constexpr int kQuickMs = 250;
    // How long after the last of quick presses its sentence is told: once Orca has worked through
    // most of the coins' own events, so that the last press's sentence is the last thing heard.
    // With the game built with AddressSanitizer, eight clicks with no pause left at most 48 events
    // waiting.
    static constexpr int kSettleMs = 1000;

    explicit TAnnouncer(QWidget* parent = nullptr);

    // The sentence a screen reader was last told (empty before the first).
    QString announcement() const { return last_ ? last_->accessibleName() : QString(); }
    // Tells a sentence at once; a press's sentence waiting to be told is dropped, as this one is newer.
    void announce(const QString& sentence);
    // A press's sentence: told at once after a pause of kQuickMs since the press before, otherwise
    // once the settling time passes without another press, a later press's sentence taking its
    // place.
    void announcePress(const QString& sentence);
    bool pressWaiting() const { return quiet_.isActive(); }

private:
    void show(const QString& sentence);

    std::array<TAnnouncerNotification*, kNotifications> notifications_{};
    TAnnouncerNotification* last_ = nullptr;
    std::size_t next_ = 0;  // the notification the next sentence takes
    QElapsedTimer sincePress_;
    QTimer quiet_;
    QString waiting_;  // the sentence of the last of quick presses
};
