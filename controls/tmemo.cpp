// SPDX-License-Identifier: MIT
// TMemo: a new text set without laying it out, the line breaking, the colours.
#include "tmemo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

#include "palettecolour.h"

namespace {

// Whether a line may end at `at`: after white space or a comma, never before a mark that
// belongs to the character in front.
bool mayBreakAt(const QString& text, int at) {
    const QChar before = text.at(at - 1);
    if (!before.isSpace() && before != QLatin1Char(',')) return false;
    return at == text.size() || !text.at(at).isMark();
}

// Qt's plain-text layout with its own line breaking. QPlainTextDocumentLayout lays a block out
// in a private function with the document's wrap mode; blockBoundingRect, which every view and
// cursor asks before it uses a block's lines, is virtual, so blocks are laid out here first.
class BreakingLayout final : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

    QRectF blockBoundingRect(const QTextBlock& block) const override {
        if (block.isValid() && block.layout()->lineCount() == 0)
            const_cast<BreakingLayout*>(this)->layOut(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override {
        // Qt lays a block out at once, with its own breaking, when an edit stays inside it;
        // an edit said to reach into the next block (or past the end) has the blocks' layouts
        // cleared instead, and they are laid out here when next asked for.
        const QTextBlock next = document()->findBlock(from).next();
        const int reach = next.isValid() ? next.position() + 1 : document()->characterCount() + 1;
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved,
                                                  std::max(charsAdded, reach - from - charsRemoved));
    }

private:
    // Wraps anywhere, which costs the same per line whatever the text, then moves each break
    // back to the last place a line may end, if the line holds one.
    void layOut(const QTextBlock& block) {
        QTextDocument* doc = document();
        const qreal margin = doc->documentMargin();
        QTextOption option = doc->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAnywhere);
        // The direction its first letter gives the block, found once: left to Qt ("auto"), it
        // is looked for again at each line placed, through the whole text when the block has
        // no letter (a long answer line of digits and commas), which made the layout quadratic.
        // An empty block keeps "auto", where the caret follows the keyboard's direction.
        if (block.length() > 1) option.setTextDirection(block.textDirection());
        QTextLayout* layout = block.layout();
        layout->setTextOption(option);
        // The view's width (textWidth() is private); the widest line, which may make this
        // wider, never is here, as no line is wider than the width.
        const qreal viewWidth = frameBoundingRect(nullptr).width();
        const qreal width = (viewWidth > 0 ? viewWidth : qreal(INT_MAX)) - 2 * margin;
        const QString text = block.text();
        qreal y = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            const int start = line.textStart();
            const int end = start + line.textLength();
            if (end < text.size()) {
                int at = end;
                while (at > start && !mayBreakAt(text, at)) --at;
                // Narrowed to end where the character at `at` starts, the line ends there
                // (setNumColumns counts glyphs, not characters).
                if (at > start && at < end) line.setLineWidth(line.cursorToX(at) + 0.25);
            }
            line.setPosition(QPointF(margin, y));
            y += line.height();
            if (line.leading() < 0) y += qCeil(line.leading());
        }
        layout->endLayout();
        const int lines = doc->lineCount();
        const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
        if (doc->lineCount() != lines) emit documentSizeChanged(documentSize());
    }
};

}  // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // What Qt's own layout would use if it ever laid a block out: as fast as this breaking.
    setWordWrapMode(QTextOption::WrapAnywhere);
    auto* doc = new QTextDocument(this);
    doc->setDocumentLayout(new BreakingLayout(doc));
    doc->setDocumentMargin(1);
    doc->setDefaultFont(font());  // as Qt's own document had it; later changes reach it anyway
    setDocument(doc);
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
