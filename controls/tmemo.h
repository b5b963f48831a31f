// SPDX-License-Identifier: MIT
// TMemo: a multi-line text box, Qt's own, as the program's answer line and instructions boxes.
//
// Where it departs from QPlainTextEdit:
//  - setText with the text it already shows does nothing: no textChanged(), and the caret,
//    selection and scroll position stay; a different text puts the caret at the start, scrolls
//    to the top and emits textChanged() once, before it returns. Only the part of the text that
//    differs is replaced (a coin click changes the count at the front and adds a cell at the
//    end), and text() answers without reading the document again;
//  - lines break where Unicode's line-breaking rules allow, as Qt's word wrap breaks them, and
//    also after a comma, so that neither a word nor a number of the answer line is split; only
//    a run with no such break that is longer than a line breaks anywhere. Qt's word wrap finds
//    no break inside "1,12,7" and is quadratic in a long run's length; this breaking costs what
//    wrapping anywhere costs, and lays out right-to-left and mixed text as Qt's box does;
//  - a box that shows one left-to-right paragraph and does not have the focus keeps its lines
//    up to date edit by edit, breaking again only the lines an edit reaches, and paints the lines
//    it shows by itself: Qt would shape and break the whole paragraph again after any change to
//    it, so a click would cost more the longer the game. Anything that needs Qt's own lines (the
//    caret, a selection, a click or a key in the box, scrolling, a screen reader's questions)
//    has the paragraph laid out whole as before, with the same lines;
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

    QString text() const;
    void setText(const QString& text);

    QColor fontColor() const { return palette().color(QPalette::Text); }
    void setFontColor(const QColor& color);

    QPalette::ColorRole colorRole() const { return viewport()->backgroundRole(); }
    void setColorRole(QPalette::ColorRole role) { viewport()->setBackgroundRole(role); }

    // Whether the box paints its own lines now, without Qt's layout of the paragraph (see above).
    bool paintsItsOwnLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void adjustScrollBarToKnownLines();

    class Layout;
    Layout* layout_;
    // The text as toPlainText() gives it, while known; set whole by setText, forgotten by any
    // other edit. textAsIs_: the document holds it character for character, as set.
    mutable QString text_;
    mutable bool textKnown_ = false;
    bool textAsIs_ = false;
};
