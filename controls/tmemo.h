// SPDX-License-Identifier: MIT
// TMemo: a multi-line text box, Qt's own, as the program's answer line and instructions boxes.
//
// Where it departs from QPlainTextEdit:
//  - setText with the text it already shows does nothing: no textChanged(), and the caret,
//    selection and scroll position stay; a different text puts the caret at the start, scrolls
//    to the top and emits textChanged() once, before it returns;
//  - lines break where Unicode's line-breaking rules allow and also after a comma, so that
//    neither a word nor a number of the answer line is split; only a run with no such break
//    that is longer than a line breaks anywhere. Qt's word wrap finds no break inside "1,12,7"
//    and is quadratic in a long run's length; this breaking costs what wrapping anywhere costs.
//    In the windows' fonts and boxes, prose (the instructions, words typed into the answer line)
//    breaks where Qt's word wrap breaks it, Korean words stay whole, and right-to-left and mixed
//    lines stay whole and stand where Qt's box puts them;
//  - a document margin of 1 px, as a Windows edit has, so the text lines up with the labels;
//  - Tab moves the focus on instead of typing a tab, as in a Windows memo;
//  - fontColor is the text colour and colorRole picks the background from the palette.
#pragma once

#include <QColor>
#include <QPlainTextEdit>

class TMemo : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QPalette::ColorRole colorRole READ colorRole WRITE setColorRole)

public:
    explicit TMemo(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    QColor fontColor() const { return palette().color(QPalette::Text); }
    void setFontColor(const QColor& color);

    QPalette::ColorRole colorRole() const { return viewport()->backgroundRole(); }
    void setColorRole(QPalette::ColorRole role) { viewport()->setBackgroundRole(role); }
};
