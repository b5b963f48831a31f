// SPDX-License-Identifier: MIT
// TLabel: a caption that sizes itself to its text.
//
// Where it departs from QLabel: setting the caption resizes the label to the text; a
// right-aligned label keeps its right edge where it was and moves its left edge instead
// (QWidget::adjustSize keeps the left edge).
#pragma once

#include <QColor>
#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ text WRITE setCaption)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit TLabel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);

    QColor fontColor() const;
    void setFontColor(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
};
