// SPDX-License-Identifier: MIT
// TMemo: a new text set without laying it out, the choice of wrapping, the colours.
#include "tmemo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "palettecolour.h"

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChanged, this, &TMemo::prepareLayout);
}

void TMemo::setText(const QString& text) {
    const QString old = toPlainText();
    if (text == old) return;
    // Caret and view go to the start while the old text's lines are still laid out, so neither
    // lays anything out.
    if (textCursor().position() != 0 || textCursor().hasSelection()) setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);

    // One edit replaces the whole text, as setPlainText does, but without laying it out: the
    // document layout lays a changed block out at once (setPlainText, twice) unless the change
    // reaches past the document's new end, which a whole old text of two or more characters
    // does; the block is then laid out when it is painted. The new text goes in after the old
    // one, which is then removed, so that a caret at the start stays there.
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);  // like setPlainText: a new text starts a new undo history
    QTextCursor edit(doc);
    edit.beginEditBlock();
    edit.setPosition(int(old.size()));
    edit.insertText(text);
    edit.setPosition(0);
    edit.setPosition(int(old.size()), QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    edit.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    // Only when the box was empty did the caret move with the insertion.
    if (textCursor().position() != 0) setTextCursor(QTextCursor(doc));
}

void TMemo::setFontColor(const QColor& color) {
    if (color == fontColor()) return;
    setPaletteColour(this, QPalette::Text, color);
}

void TMemo::prepareLayout() {
    const QString text = document()->toRawText();
    qsizetype run = 0;
    bool longRun = false;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > kLongRun) {
            longRun = true;
            break;
        }
    }
    setWordWrapMode(longRun ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
}
