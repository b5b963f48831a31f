// SPDX-License-Identifier: MIT
// TAnnouncer: an invisible control through which a window tells a screen reader what happened.
//
// It has no Qt counterpart. It never paints and takes no input; announce() names it with the
// sentence and shows it again, and a screen reader speaks a notification when it is shown
// (Orca speaks the shown notification's name, and only that: it drops Qt's name and
// description changes). The keyboard focus stays where it was.
#pragma once

#include <QString>
#include <QWidget>

class TAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit TAnnouncer(QWidget* parent = nullptr);

    // The sentence a screen reader was last told (empty before the first).
    QString announcement() const { return accessibleName(); }
    void announce(const QString& sentence);
};
