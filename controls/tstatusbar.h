// SPDX-License-Identifier: MIT
// TStatusBar: a status bar showing one simple text across its whole width.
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
