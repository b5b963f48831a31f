// SPDX-License-Identifier: MIT
// TMemo: the line breaking, a new text set in one edit, the colours.
#include "tmemo.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <climits>

#include "palettecolour.h"

namespace {

// Where a line may end: where Unicode's line-breaking rules allow (the rules Qt's word wrap
// follows: never inside a word, never before closing punctuation), and also after a comma that
// is not followed by white space or a mark, so that the numbers of an answer line ("1,12,7") part.
class Breaks {
public:
    explicit Breaks(const QString& text)
        : text_(text), unicode_(QTextBoundaryFinder::Line, text.constData(), text.size()) {}

    // The last place a line starting at `start` may end at or before `end`, or `start` if none.
    int lastAtOrBefore(int start, int end) {
        for (int at = end; at > start; --at)
            if (mayEndAt(at)) return at;
        return start;
    }

private:
    bool mayEndAt(int at) {
        if (text_.at(at - 1) == QLatin1Char(',') && at < text_.size() && !text_.at(at).isSpace() &&
            !text_.at(at).isMark())
            return true;
        // Qt's word wrap (checked against Qt 6.4.2) keeps a Korean word whole, as Korean puts
        // spaces between words; Unicode's rules alone would allow a break between its syllables.
        if (at < text_.size() && text_.at(at - 1).script() == QChar::Script_Hangul &&
            text_.at(at).script() == QChar::Script_Hangul)
            return false;
        unicode_.setPosition(at);
        return unicode_.isAtBoundary();
    }

    const QString& text_;
    QTextBoundaryFinder unicode_;
};

// Whether a line of `text` reads the same left to right as in its logical order: no character
// in it is written right to left, nor starts a right-to-left run.
bool leftToRightOnly(const QString& text, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i) {
        switch (text.at(i).direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirFSI:
            return false;
        default:
            break;
        }
    }
    return true;
}

// The share of the width a narrowed line lost by which it is moved over, so that it stands where
// it would in the whole width. Qt aligns a line as the option says, whatever its direction
// (leading, the default, is the left).
qreal shiftShareOf(const QTextOption& option, Qt::LayoutDirection direction) {
    const Qt::Alignment aligned = option.alignment();
    if (aligned & Qt::AlignRight || (aligned & Qt::AlignJustify && direction == Qt::RightToLeft)) return 1;
    if (aligned & Qt::AlignHCenter) return 0.5;
    return 0;
}

// Narrows `line` (laid out from `start`, wider than that) so that it ends at `at`: to the
// width of its text up to there, in logical order (setNumColumns counts glyphs, not
// characters). Returns the width it was given.
qreal endLineAt(QTextLine& line, const QString& text, int start, int at, qreal width,
                const QTextOption& option, const QFont& font, bool alignedLeft) {
    // Read left to right, the text up to `at` ends where the character at `at` starts (the
    // line, not yet placed, starts at 0 when aligned left, as it is unless the option says
    // otherwise); otherwise its width is measured on its own (the line may be mixed, its
    // pieces apart). Each cursorToX lays the whole line out again: once is enough.
    qreal narrow = 0;
    if (!leftToRightOnly(text, start, at))
        narrow = QFontMetricsF(font).horizontalAdvance(text.mid(start, at - start), option);
    else if (alignedLeft)
        narrow = line.cursorToX(at);
    else
        narrow = line.cursorToX(at) - line.cursorToX(start);
    narrow += 0.25;
    // The measure may differ from the line's by a glyph's overhang: a few steps mend it.
    for (int step = 0; step < 8; ++step) {
        line.setLineWidth(std::min(narrow, width));
        const int ends = start + line.textLength();
        if (ends == at || narrow >= width) break;
        narrow += ends < at ? 0.5 : -0.5;
    }
    return line.width();
}

// Breaks `line`, laid out in `width` wrapping anywhere, back to the last place a line may end
// (unless it ends the paragraph, or holds no such place). Wrapping anywhere costs the same per
// line whatever the text; Qt's word wrap scans a whole run without a break for every line it
// breaks: quadratic on an answer line, which has none ("1,12,7" is one run to it). Returns how
// far to move the line over (see shiftShareOf).
qreal breakBack(QTextLine& line, const QString& text, Breaks& breaks, qreal width, const QTextOption& option,
                const QFont& font, qreal shiftShare) {
    const int start = line.textStart();
    const int end = start + line.textLength();
    if (end >= text.size()) return 0;
    const int at = breaks.lastAtOrBefore(start, end);
    if (at <= start || at >= end) return 0;
    return (width - endLineAt(line, text, start, at, width, option, font, shiftShare == 0)) * shiftShare;
}

}  // namespace

// Qt's plain-text layout with this breaking. QPlainTextEdit takes only a
// QPlainTextDocumentLayout, which lays a block out in a private function with the document's
// wrap mode; but every view and cursor asks blockBoundingRect, which is virtual, before it uses
// a block's lines (checked against Qt 6.4.2), so a block with no lines is laid out here, and a
// block Qt has just laid out with its own wrapping is laid out again.
class BreakingLayout final : public QPlainTextDocumentLayout {
public:
    BreakingLayout(QTextDocument* document, const QPlainTextEdit* view)
        : QPlainTextDocumentLayout(document), view_(view) {}

    QRectF blockBoundingRect(const QTextBlock& block) const override {
        if (block.isValid() && block.layout()->lineCount() == 0)
            const_cast<BreakingLayout*>(this)->layOut(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override {
        // Qt 6.4.2 lays the block out at once, with its own wrapping, when an edit stays inside
        // one block (typing, a paste), and clears the layouts of the blocks an edit reaches past
        // (a whole text replaced, as setText does): those are laid out here when next asked for,
        // and a block that has lines after the edit has Qt's, so it is laid out again here.
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        const QTextBlock last = document()->findBlock(from + charsAdded);
        for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
            if (block.layout()->lineCount() > 0) {
                layOut(block);
                emit update();  // all of it: the view was told to repaint only what Qt's lines covered
            }
            if (block == last) break;
        }
    }

private:
    void layOut(const QTextBlock& block) {
        QTextDocument* doc = document();
        const qreal margin = doc->documentMargin();
        QTextOption option = doc->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAnywhere);
        // The direction its first letter gives the block, found once: left to Qt ("auto"), it
        // is looked for again at each line placed, through the whole text when the block has
        // no letter (a long answer line of digits and commas), which made the layout quadratic.
        // An empty block keeps "auto", where the caret follows the keyboard's direction.
        const Qt::LayoutDirection direction = block.textDirection();
        if (block.length() > 1) option.setTextDirection(direction);
        const qreal shiftShare = shiftShareOf(option, direction);
        QTextLayout* layout = block.layout();
        layout->setTextOption(option);
        // The width Qt's view gives its layout (textWidth() is private, and the frame's width
        // grows with the widest line Qt itself laid out): the viewport's, unless not wrapping.
        const qreal viewWidth =
            view_->lineWrapMode() == QPlainTextEdit::NoWrap ? 0 : view_->viewport()->width();
        const qreal width = (viewWidth > 0 ? viewWidth : qreal(INT_MAX)) - 2 * margin;
        const QString text = block.text();
        const QFont font = doc->defaultFont();
        Breaks breaks(text);
        qreal y = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            const qreal shift = breakBack(line, text, breaks, width, option, font, shiftShare);
            line.setPosition(QPointF(margin + shift, y));
            y += line.height();
            if (line.leading() < 0) y += qCeil(line.leading());
        }
        layout->endLayout();
        const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
        // The view sets its scroll range from the lines' heights as well as their number: a block
        // that takes as many lines as before, some of them taller (a glyph from a taller fallback
        // font, an emoji), needs a new range too. Qt's own layout tells the view only of a new
        // number of lines or a new widest line.
        emit documentSizeChanged(documentSize());
    }

    const QPlainTextEdit* view_;
};

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // What Qt's own layout uses when it lays a changed block out, before it is laid out again
    // here: as fast as this breaking.
    setWordWrapMode(QTextOption::WrapAnywhere);
    auto* doc = new QTextDocument(this);
    doc->setDocumentLayout(new BreakingLayout(doc, this));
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

    // One edit replaces the whole text, as setPlainText does, which would lay it out twice (it
    // clears the document, then inserts the text into its one empty block, which Qt lays out at
    // once). The new text goes in after the old one, which is then removed, so that a caret at
    // the start stays there; and it stays there unmoved, so that a screen reader is told of no
    // caret move: the old text is selected from its end back to the start (Qt moves a caret at
    // the start of a removal made from the start forwards, if only to where it was), and into
    // an empty box the text goes in after a caret that keeps its place for that insertion.
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);  // like setPlainText: a new text starts a new undo history
    if (old.isEmpty()) {
        QTextCursor caret = textCursor();
        caret.setKeepPositionOnInsert(true);
        setTextCursor(caret);
    }
    QTextCursor edit(doc);
    edit.beginEditBlock();
    edit.setPosition(int(old.size()));
    edit.insertText(text);
    edit.setPosition(int(old.size()));
    edit.setPosition(0, QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    edit.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    // The anchor moved with the insertion all the same; a new caret at the start has none, and
    // moves on with the player's own typing.
    if (old.isEmpty()) setTextCursor(QTextCursor(doc));
}

void TMemo::setFontColor(const QColor& color) {
    if (color == fontColor()) return;
    setPaletteColour(this, QPalette::Text, color);
}
