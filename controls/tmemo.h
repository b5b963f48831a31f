// SPDX-License-Identifier: MIT
// TMemo: a multi-line text box, Qt's own, as the program's answer line and instructions boxes.
//
// Where it departs from QPlainTextEdit:
//  - setText with the text it already shows does nothing: no textChanged(), and the caret,
//    selection and scroll position stay; a different text puts the caret at the start, scrolls
//    to the top and emits textChanged() once, before it returns. It is laid out once, when
//    painted, however often it was set before: a coin click writes the answer line twice, and
//    setPlainText would lay it out twice each time;
//  - it wraps at word boundaries unless the text holds a run of more than kLongRun characters
//    with no white space, then anywhere: Qt's word wrap scans a whole run for every line it
//    breaks, quadratic in the run's length. An answer line is one run of digits and commas
//    with no break opportunity in it, which word wrap too breaks anywhere: the same lines;
//  - each block keeps its shaped glyphs once laid out (QTextLayout::setCacheEnabled): by
//    default a repaint, the caret's blinking too, shapes the whole answer line again;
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
    // Runs of non-space characters up to this long are wrapped at word boundaries; Qt's word
    // wrap then costs about what wrapping anywhere does.
    static constexpr qsizetype kLongRun = 64;

    explicit TMemo(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    QColor fontColor() const { return palette().color(QPalette::Text); }
    void setFontColor(const QColor& color);

    QPalette::ColorRole colorRole() const { return viewport()->backgroundRole(); }
    void setColorRole(QPalette::ColorRole role) { viewport()->setBackgroundRole(role); }

private:
    // After any change: the wrapping for the new text, and the glyph cache of new blocks.
    void prepareLayout();
};
