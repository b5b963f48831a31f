// SPDX-License-Identifier: MIT
// TPanel: a container with the window's background.
#include "tpanel.h"

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
}
