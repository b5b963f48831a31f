// SPDX-License-Identifier: MIT
// What our controls share in telling a screen reader about themselves.
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QWidget>

// Whether a click could reach a control now: a screen reader's press action does only what a
// click does, and Qt's own press actions ignore a window blocked by an application-modal one.
inline bool clickWouldReach(const QWidget* control) {
    const QWidget* modal = QApplication::activeModalWidget();
    return control->isEnabled() && (!modal || modal == control->window());
}

// Gives every widget of class Control the accessible interface Interface (once per program).
template <typename Control, typename Interface>
void installAccessibleInterface() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className == QLatin1String(Control::staticMetaObject.className()) && object &&
                object->isWidgetType())
                return new Interface(static_cast<Control*>(object));
            return nullptr;
        });
        return true;
    }();
    (void)installed;
}
