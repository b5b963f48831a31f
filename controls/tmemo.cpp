// SPDX-License-Identifier: MIT
// TMemo: a new text set as the part that differs, the line breaking, the lines known edit by
// edit and their painting, the colours.
#include "tmemo.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "palettecolour.h"

namespace {

// Where a line may end: where Unicode's line-breaking rules allow (as Qt's word wrap breaks:
// never inside a word, never before closing punctuation), and also after a comma that is not
// followed by white space or a mark, so that the numbers of an answer line ("1,12,7") part.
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

// Whether toPlainText() gives `text` back as it went in: no line or paragraph separator other
// than "\n", no carriage return, no no-break space (which it turns into a space).
bool plainAsIs(const QString& text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\r':
        case QChar::Nbsp:
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xfdd0:  // a frame's start and end in a document
        case 0xfdd1:
            return false;
        default:
            break;
        }
    }
    return true;
}

// How much two texts share at their start, and at their end after `skip` characters of the start.
qsizetype commonStart(const QString& a, const QString& b) {
    const qsizetype most = std::min(a.size(), b.size());
    constexpr qsizetype kChunk = 512;  // compared with memcmp first, then character by character
    qsizetype same = 0;
    while (same + kChunk <= most && std::memcmp(a.constData() + same, b.constData() + same, kChunk * 2) == 0)
        same += kChunk;
    while (same < most && a.at(same) == b.at(same)) ++same;
    return same;
}
qsizetype commonEnd(const QString& a, const QString& b, qsizetype skip) {
    const qsizetype most = std::min(a.size(), b.size()) - skip;
    constexpr qsizetype kChunk = 512;
    qsizetype same = 0;
    while (same + kChunk <= most && std::memcmp(a.constData() + a.size() - same - kChunk,
                                                b.constData() + b.size() - same - kChunk, kChunk * 2) == 0)
        same += kChunk;
    while (same < most && a.at(a.size() - same - 1) == b.at(b.size() - same - 1)) ++same;
    return same;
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
// line whatever the text; Qt's word wrap finds the same lines, but scans a whole run without a
// break for every line it breaks: quadratic on an answer line, which has none ("1,12,7" is one
// run to it). Returns how far to move the line over (see shiftShareOf).
qreal breakBack(QTextLine& line, const QString& text, Breaks& breaks, qreal width, const QTextOption& option,
                const QFont& font, qreal shiftShare) {
    const int start = line.textStart();
    const int end = start + line.textLength();
    if (end >= text.size()) return 0;
    const int at = breaks.lastAtOrBefore(start, end);
    if (at <= start || at >= end) return 0;
    return (width - endLineAt(line, text, start, at, width, option, font, shiftShare == 0)) * shiftShare;
}

// One line of a paragraph whose lines are known without Qt's layout of the paragraph.
struct KnownLine {
    int start = 0;
    int length = 0;
    qreal height = 0;   // as QTextLine::height(), leading included
    qreal advance = 0;  // to the next line's top
};

}  // namespace

// Qt's plain-text layout with its own line breaking, and with the lines of a one-paragraph,
// left-to-right text kept edit by edit. QPlainTextDocumentLayout lays a block out in a private
// function with the document's wrap mode; blockBoundingRect, which every view and cursor asks
// before it uses a block's lines, is virtual, so blocks are laid out here first.
class TMemo::Layout final : public QPlainTextDocumentLayout {
    // The most characters an edit followed line by line adds, and the most lines it breaks again.
    static constexpr int kMostFollowed = 512;
    static constexpr int kMostLinesFollowed = 32;
    // The longest paragraph whose lines are kept (with a copy of its text): a game's answer line
    // reaches it after about 90,000 clicks; a longer paste is laid out whole, as in Qt's box.
    static constexpr qsizetype kLongestKept = 1 << 18;

public:
    Layout(QTextDocument* document, TMemo* memo) : QPlainTextDocumentLayout(document), memo_(memo) {}

    QRectF blockBoundingRect(const QTextBlock& block) const override {
        if (block.isValid() && block.layout()->lineCount() == 0) const_cast<Layout*>(this)->layOut(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

    // The lines of the document's one paragraph, known without Qt's layout of it; null when not
    // known (more than one paragraph, right-to-left text, lines aligned other than left, a width
    // or font changed since they were found).
    const std::vector<KnownLine>* knownLines() const {
        const QTextDocument* doc = document();
        if (!known_ || doc->blockCount() != 1 || textWidth() != width_ || doc->defaultFont() != font_)
            return nullptr;
        return &lines_;
    }

    // Draws known line `index` with its top-left corner (margin included) at `at`, as Qt's
    // layout of the whole paragraph would draw it there.
    void drawLine(QPainter& painter, std::size_t index, QPointF at) {
        const KnownLine& known = lines_[index];
        const QString text = text_.mid(known.start, known.length);
        auto shown =
            std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) { return s.text == text; });
        if (shown == shown_.end()) {
            auto layout = std::make_unique<QTextLayout>(text, font_, paintDevice());
            layout->setTextOption(option_);
            layout->setCacheEnabled(true);
            layout->beginLayout();
            QTextLine line = layout->createLine();
            line.setLeadingIncluded(true);
            line.setLineWidth(width_);
            line.setPosition(QPointF(document()->documentMargin(), 0));
            layout->endLayout();
            shown_.push_back({text, std::move(layout), 0});
            shown = shown_.end() - 1;
        }
        shown->layout->draw(&painter, at);
        shown->paint = paints_;
    }
    // After a paint: the lines not painted in it are let go.
    void paintDone() {
        std::erase_if(shown_, [&](const Shown& s) { return s.paint != paints_; });
        ++paints_;
    }

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override {
        if (known_) known_ = follow(from, charsRemoved, charsAdded);
        // Qt lays a block out at once, with its own breaking, when an edit stays inside it;
        // an edit said to reach into the next block (or past the end) has the blocks' layouts
        // cleared instead, and they are laid out here when next asked for.
        const QTextBlock next = document()->findBlock(from).next();
        const int reach = next.isValid() ? next.position() + 1 : document()->characterCount() + 1;
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved,
                                                  std::max(charsAdded, reach - from - charsRemoved));
        if (!knownLines()) return;
        // The lines are known, so the view's line count and scroll range follow them now, without
        // the paragraph laid out (Qt's view would lay it out to find its last lines).
        QTextBlock block = document()->firstBlock();
        block.setLineCount(int(lines_.size()));
        memo_->adjustScrollBarToKnownLines();
    }

private:
    struct Shown {
        QString text;
        std::unique_ptr<QTextLayout> layout;
        unsigned paint;
    };

    qreal textWidth() const { return frameBoundingRect(nullptr).width(); }

    // The option a block is laid out with, in the direction its first letter gives it.
    QTextOption optionFor(const QTextBlock& block, Qt::LayoutDirection direction) const {
        QTextOption option = document()->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAnywhere);
        // Left to Qt ("auto"), the direction is looked for again at each line placed, through the
        // whole text when the block has no letter (a long answer line of digits and commas),
        // which made the layout quadratic. An empty block keeps "auto", where the caret follows
        // the keyboard's direction.
        if (block.length() > 1) option.setTextDirection(direction);
        return option;
    }

    void layOut(const QTextBlock& block) {
        QTextDocument* doc = document();
        const qreal margin = doc->documentMargin();
        const Qt::LayoutDirection direction = block.textDirection();
        const QTextOption option = optionFor(block, direction);
        const qreal shiftShare = shiftShareOf(option, direction);
        QTextLayout* layout = block.layout();
        layout->setTextOption(option);
        // The view's width (textWidth() is private); the widest line, which may make this
        // wider, never is here, as no line is wider than the width.
        const qreal viewWidth = textWidth();
        const qreal width = (viewWidth > 0 ? viewWidth : qreal(INT_MAX)) - 2 * margin;
        const QString text = block.text();
        const QFont font = doc->defaultFont();
        // A lone left-to-right paragraph aligned left: its lines are kept from here on.
        known_ = doc->blockCount() == 1 && direction == Qt::LeftToRight && shiftShare == 0 &&
                 text.size() <= kLongestKept && leftToRightOnly(text, 0, text.size());
        lines_.clear();
        Breaks breaks(text);
        qreal y = 0;
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            const qreal shift = breakBack(line, text, breaks, width, option, font, shiftShare);
            line.setPosition(QPointF(margin + shift, y));
            const qreal advance = line.height() + (line.leading() < 0 ? qCeil(line.leading()) : 0);
            y += advance;
            if (known_) lines_.push_back({line.textStart(), line.textLength(), line.height(), advance});
            longest_ = std::max(longest_, line.textLength());
        }
        layout->endLayout();
        if (known_) {
            text_ = text;
            width_ = viewWidth;
            font_ = font;
            option_ = option;
            option_.setTextDirection(Qt::LeftToRight);
        }
        const int lines = doc->lineCount();
        const_cast<QTextBlock&>(block).setLineCount(block.isVisible() ? layout->lineCount() : 0);
        if (doc->lineCount() != lines) emit documentSizeChanged(documentSize());
    }

    // Follows an edit of the one paragraph with the known lines: the text's copy takes it, and
    // the lines are broken again from the one before the edit until a line starts where one
    // started before, past the edit; the rest are moved along. False when the lines can no
    // longer be known this way.
    bool follow(int from, int removed, int added) {
        const QTextDocument* doc = document();
        const qsizetype size = doc->characterCount() - 1;
        if (doc->blockCount() != 1 || textWidth() != width_ || doc->defaultFont() != font_) return false;
        if (from < 0 || removed < 0 || added < 0 || from + removed > text_.size() || from + added > size)
            return false;
        // An edit bigger than a few lines (a paste, a new text) is laid out whole when shown,
        // which finds the lines faster than line by line; an edit that moves the breaks of many
        // lines after it is given up below for the same reason.
        if (added > kMostFollowed) return false;
        // Read without a cursor, which would lay the block out to know the caret's place.
        QString inserted;
        inserted.reserve(added);
        for (int at = from; at < from + added; ++at) inserted += doc->characterAt(at);
        if (inserted.size() != added || !leftToRightOnly(inserted, 0, added)) return false;
        text_.replace(from, removed, inserted);
        if (text_.size() != size || size > kLongestKept) return false;

        const int delta = added - removed;
        const int changedEnd = from + added;
        // The first line that starts after `from`; the edit lies in the one before it, and the
        // one before that may now take the start of the edited line.
        auto after = std::upper_bound(lines_.begin(), lines_.end(), from,
                                      [](int at, const KnownLine& line) { return at < line.start; });
        std::size_t first = std::size_t(after - lines_.begin());
        first = first >= 2 ? first - 2 : 0;
        std::vector<KnownLine> lines(lines_.begin(), lines_.begin() + qsizetype(first));
        int start = first < lines_.size() ? lines_[first].start : 0;
        std::size_t old = first + 1;
        for (int broken = 0;; ++broken) {
            if (broken == kMostLinesFollowed) return false;
            const KnownLine line = lineFrom(start);
            lines.push_back(line);
            start += line.length;
            if (start >= text_.size()) break;
            if (line.length <= 0) return false;
            while (old < lines_.size() && lines_[old].start + delta < start) ++old;
            if (start > changedEnd && old < lines_.size() && lines_[old].start >= from + removed &&
                lines_[old].start + delta == start) {
                for (; old < lines_.size(); ++old) {
                    KnownLine moved = lines_[old];
                    moved.start += delta;
                    lines.push_back(moved);
                }
                break;
            }
        }
        lines_ = std::move(lines);
        return true;
    }

    // The line that starts at `start` of the known text, laid out on its own: a piece of the
    // text long enough to hold it, with a few characters more for the line-breaking rules to
    // look at, breaks as the whole paragraph does.
    KnownLine lineFrom(int start) {
        constexpr int kLookAhead = 16;
        const int remaining = int(text_.size()) - start;
        const qreal margin = document()->documentMargin();
        const qreal width = (width_ > 0 ? width_ : qreal(INT_MAX)) - 2 * margin;
        int window = std::clamp(2 * longest_, 64, 1024);  // grown below when a line is longer
        for (;;) {
            const int take = std::min(remaining, window + kLookAhead);
            const QString piece = text_.mid(start, take);
            QTextLayout layout(piece, font_, paintDevice());
            layout.setTextOption(option_);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            if (line.textLength() > window && take < remaining) {
                layout.endLayout();
                window *= 2;
                continue;
            }
            Breaks breaks(piece);
            breakBack(line, piece, breaks, width, option_, font_, 0);
            longest_ = std::max(longest_, line.textLength());
            const KnownLine known{start, line.textLength(), line.height(),
                                  line.height() + (line.leading() < 0 ? qCeil(line.leading()) : 0)};
            layout.endLayout();
            return known;
        }
    }

    TMemo* memo_;
    bool known_ = false;
    QString text_;  // the paragraph, while its lines are known
    std::vector<KnownLine> lines_;
    int longest_ = 0;  // the most characters a line has held: how much text a line is looked for in
    qreal width_ = 0;
    QFont font_;
    QTextOption option_;
    // The lines painted last, each laid out on its own.
    std::vector<Shown> shown_;
    unsigned paints_ = 0;
};

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    // What Qt's own layout would use if it ever laid a block out: as fast as this breaking.
    setWordWrapMode(QTextOption::WrapAnywhere);
    auto* doc = new QTextDocument(this);
    layout_ = new Layout(doc, this);
    doc->setDocumentLayout(layout_);
    doc->setDocumentMargin(1);
    doc->setDefaultFont(font());  // as Qt's own document had it; later changes reach it anyway
    setDocument(doc);
    connect(doc, &QTextDocument::contentsChange, this, [this] { textKnown_ = textAsIs_ = false; });
}

QString TMemo::text() const {
    if (document()->documentLayout() != layout_) return toPlainText();  // another document was set
    if (!textKnown_) {
        text_ = toPlainText();
        textKnown_ = true;
    }
    return text_;
}

void TMemo::setText(const QString& text) {
    const QString old = this->text();
    if (text == old) return;
    // Caret and view go to the start while the old text's lines are still laid out, so neither
    // lays anything out.
    if (textCursor().position() != 0 || textCursor().hasSelection()) setTextCursor(QTextCursor(document()));
    verticalScrollBar()->setValue(0);

    // One edit replaces what differs (the whole text, unless the document holds only characters
    // that toPlainText gives back as they are), as setPlainText replaces all of it, but without
    // laying it out: the document layout lays a changed block out at once (setPlainText, twice)
    // unless the change reaches past the block, which the layout makes every change do. The new
    // part goes in after the old one, which is then removed, so that a caret at the start stays.
    // Whether the document holds the old text character for character: known after a text set
    // here, looked for in the whole text otherwise.
    const bool asIs = textAsIs_ || plainAsIs(old);
    const qsizetype same = asIs ? commonStart(old, text) : 0;
    qsizetype sameEnd = asIs ? commonEnd(old, text, same) : 0;
    // Something of the old text is replaced, so that the new part never goes in at the caret.
    if (same == 0 && sameEnd == old.size() && sameEnd > 0) --sameEnd;
    const QString middle = text.mid(same, text.size() - same - sameEnd);
    QTextDocument* doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);  // like setPlainText: a new text starts a new undo history
    QTextCursor edit(doc);
    edit.beginEditBlock();
    edit.setPosition(int(old.size() - sameEnd));
    edit.insertText(middle);
    edit.setPosition(int(same));
    edit.setPosition(int(old.size() - sameEnd), QTextCursor::KeepAnchor);
    edit.removeSelectedText();
    edit.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    // Only when the box was empty did the caret move with the insertion.
    if (textCursor().position() != 0) setTextCursor(QTextCursor(doc));
    if (asIs && plainAsIs(middle)) {
        text_ = text;
        textKnown_ = textAsIs_ = true;
    }
}

void TMemo::setFontColor(const QColor& color) {
    if (color == fontColor()) return;
    setPaletteColour(this, QPalette::Text, color);
}

bool TMemo::paintsItsOwnLines() const {
    // Only where Qt's view would draw nothing but the lines: no caret, selection or extra
    // selection, no placeholder, the view at its top-left.
    return document()->documentLayout() == layout_ && layout_->knownLines() &&
           document()->firstBlock().layout()->lineCount() == 0 && !hasFocus() &&
           verticalScrollBar()->value() == 0 && horizontalScrollBar()->value() == 0 &&
           !textCursor().hasSelection() && extraSelections().isEmpty() &&
           (placeholderText().isEmpty() || !document()->isEmpty());
}

void TMemo::paintEvent(QPaintEvent* event) {
    if (!paintsItsOwnLines()) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    // As Qt's view paints a paragraph's lines: the text colour of the view's palette, clipped
    // to the area to paint (and to the text's width, to keep the right margin clean).
    QPainter painter(viewport());
    const QPointF offset = contentOffset();
    QRect area = event->rect();
    const qreal margin = document()->documentMargin();
    area.setRight(std::min(area.right(), int(offset.x() + viewport()->width() - margin)));
    painter.setClipRect(area);
    painter.setPen(getPaintContext().palette.text().color());
    const std::vector<KnownLine>& lines = *layout_->knownLines();
    qreal y = offset.y();
    for (std::size_t i = 0; i < lines.size() && y <= viewport()->height(); ++i) {
        if (y + lines[i].height >= area.top() && y <= area.bottom())
            layout_->drawLine(painter, i, {offset.x(), y});
        y += lines[i].advance;
    }
    layout_->paintDone();
}

// The scroll range Qt's view gives a paragraph, from its known lines: as many steps as lines,
// less those of the last page.
void TMemo::adjustScrollBarToKnownLines() {
    const std::vector<KnownLine>* lines = layout_->knownLines();
    if (!lines) return;
    const int count = int(lines->size());
    int maximum = std::max(0, count - 1);
    int page = 0;
    if (!centerOnScroll() && isVisible()) {
        const qreal margin = document()->documentMargin();
        std::vector<qreal> tops;
        tops.reserve(lines->size());
        qreal y = 0, bottom = 0;
        for (const KnownLine& line : *lines) {
            tops.push_back(y);
            bottom = std::max(bottom, y + line.height);
            y += line.advance;
        }
        const qreal height = bottom + margin;
        const qreal visible = viewport()->rect().height() - margin - 1;
        int fromBottom = count;
        if (height > visible) {
            const auto firstShown = std::lower_bound(tops.begin(), tops.end(), height - visible);
            fromBottom = count - int(firstShown - tops.begin());
        }
        maximum = std::max(0, count - fromBottom);
        page = fromBottom;
    } else {
        const int spacing = fontMetrics().lineSpacing();
        page = spacing != 0 ? viewport()->height() / spacing : 0;
    }
    verticalScrollBar()->setRange(0, maximum);
    verticalScrollBar()->setPageStep(page);
}
