// SPDX-License-Identifier: MIT
// TStatusBar: a status bar showing one simple text across its whole width.
//
// Where it departs from QStatusBar: it has no message stack and no child widgets; a screen
// reader meets it as a status bar named by its text (QStatusBar exposes none).
#pragma once

#include <QString>
#include <QWidget>

class TStatusBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString simpleText READ simpleText WRITE setSimpleText)

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    QString simpleText() const { return simpleText_; }
    void setSimpleText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString simpleText_;
};
