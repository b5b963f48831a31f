// Whether a click could reach a control now: a screen reader's press action does only what a
// click does, and Qt's own press actions ignore a window blocked by an application-modal one.
#pragma once

#include <QApplication>
#include <QWidget>

inline bool clickWouldReach(const QWidget* control) {
    const QWidget* modal = QApplication::activeModalWidget();
    return control->isEnabled() && (!modal || modal == control->window());
}
