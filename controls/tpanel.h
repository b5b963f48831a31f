// SPDX-License-Identifier: MIT
// TPanel: a plain container that can be shown, hidden, and moved to the top or the bottom of
// its siblings' stacking order. Without a bevel it draws nothing but its children and its
// background.
#pragma once

#include <QFrame>

class TPanel : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);

    void bringToFront() { raise(); }
    void sendToBack() { lower(); }
};
