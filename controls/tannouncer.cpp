// SPDX-License-Identifier: MIT
// TAnnouncer: a notification a screen reader speaks each time it is shown.
#include "tannouncer.h"

#include <QAccessibleWidget>

#include "accessibility.h"

namespace {

class TAnnouncerAccessible : public QAccessibleWidget {
public:
    explicit TAnnouncerAccessible(TAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
};

}  // namespace

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
    installAccessibleInterface<TAnnouncer, TAnnouncerAccessible>();
    // Hidden until the first announcement: a screen reader speaks a notification as it appears.
    setVisible(false);
}

void TAnnouncer::announce(const QString& sentence) {
    setAccessibleName(sentence);
    // Shown again even when the sentence repeats: the player pressed again and is told so.
    setVisible(false);
    setVisible(true);
}
