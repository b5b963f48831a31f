// TMemo: its own line layout, painting, caret, selection, keyboard, mouse and clipboard.
#include "tmemo.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {
constexpr int kLeftMargin = 2;
constexpr int kRightMargin = 2;
constexpr int kTopMargin = 1;
}  // namespace

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    installAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    fontColor_ = palette().color(QPalette::Text);
    // Drawn glyph by glyph widths as laid out: kerning would move them off the layout.
    QFont f = font();
    f.setKerning(false);
    setFont(f);
}

void TMemo::setText(const QString& text) {
    if (text == text_) return;
    const QString before = std::exchange(text_, text);
    cursor_ = anchor_ = 0;
    preferredX_ = -1;
    relayoutAfterChange(before);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    notifyTextChanged();
    emit changed();
}

void TMemo::setFontColor(const QColor& color) {
    if (color == fontColor_) return;
    fontColor_ = color;
    viewport()->update();
}

void TMemo::setBreakAnywhere(bool anywhere) {
    if (anywhere == breakAnywhere_) return;
    breakAnywhere_ = anywhere;
    invalidateLayout();
    viewport()->update();
}

void TMemo::setColorRole(QPalette::ColorRole role) {
    if (role == colorRole_) return;
    colorRole_ = role;
    viewport()->update();
}

QString TMemo::selectedText() const { return text_.mid(selectionStart(), selectionEnd() - selectionStart()); }

void TMemo::setSelection(int anchor, int cursor) {
    const int size = static_cast<int>(text_.size());
    anchor_ = std::clamp(anchor, 0, size);
    cursor_ = std::clamp(cursor, 0, size);
    preferredX_ = -1;
    ensureCursorVisible();
    viewport()->update();
}

// --- layout -------------------------------------------------------------------------------

qreal TMemo::advance(QChar c) const {
    if (!advancesValid_) {
        const QFontMetricsF metrics(font());
        for (int i = 0; i < 128; ++i) asciiAdvance_[static_cast<std::size_t>(i)] = metrics.horizontalAdvance(QChar(i));
        advancesValid_ = true;
    }
    if (c.unicode() < 128) return asciiAdvance_[c.unicode()];
    return QFontMetricsF(font()).horizontalAdvance(c);
}

int TMemo::lineHeight() const { return std::max(1, fontMetrics().height()); }

int TMemo::textWidth() const { return std::max(1, viewport()->width() - kLeftMargin - kRightMargin); }

int TMemo::visibleLines() const { return std::max(1, (viewport()->height() - kTopMargin) / lineHeight()); }

void TMemo::invalidateLayout() { layoutValid_ = false; }

namespace {

// Lengths of the common start and the common end of two texts, compared block by block with
// memcmp: an answer line of 100,000 clicks is compared in microseconds.
qsizetype commonPrefix(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    constexpr qsizetype kBlock = 512;
    qsizetype i = 0;
    while (i + kBlock <= n && std::memcmp(x + i, y + i, kBlock * sizeof(QChar)) == 0) i += kBlock;
    while (i < n && x[i] == y[i]) ++i;
    return i;
}

qsizetype commonSuffix(const QString& a, const QString& b, qsizetype limit) {
    const QChar* x = a.constData() + a.size();
    const QChar* y = b.constData() + b.size();
    constexpr qsizetype kBlock = 512;
    qsizetype i = 0;
    while (i + kBlock <= limit && std::memcmp(x - i - kBlock, y - i - kBlock, kBlock * sizeof(QChar)) == 0)
        i += kBlock;
    while (i < limit && x[-i - 1] == y[-i - 1]) ++i;
    return i;
}

}  // namespace

void TMemo::ensureLayout() const {
    const int width = textWidth();
    if (layoutValid_ && layoutWidth_ == width) return;
    layoutValid_ = true;
    layoutWidth_ = width;
    lineStarts_.assign(1, 0);
    lineReads_.clear();
    layOutFrom(nullptr, 0, 0);
    updateScrollBar();
}

void TMemo::relayoutAfterChange(const QString& before) {
    if (!layoutValid_ || layoutWidth_ != textWidth()) {
        invalidateLayout();
        return;
    }
    // A line's place depends only on where it starts and on the characters up to the one that
    // ended it; the lines that read nothing at or after the first change stay as they are.
    // From there the text is laid out again until a line starts where an old line started,
    // within the unchanged end of the text: the rest is the old layout, moved.
    const qsizetype prefix = commonPrefix(before, text_);
    const qsizetype suffix = commonSuffix(before, text_, std::min(before.size(), text_.size()) - prefix);
    const auto firstChanged = std::lower_bound(lineReads_.begin(), lineReads_.end(), int(prefix)) - lineReads_.begin();
    std::vector<int> oldStarts = std::move(lineStarts_);
    std::vector<int> oldReads = std::move(lineReads_);
    lineStarts_.assign(oldStarts.begin(), oldStarts.begin() + firstChanged + 1);
    lineReads_.assign(oldReads.begin(), oldReads.begin() + firstChanged);
    layOutFrom(&oldStarts, int(text_.size() - suffix), int(text_.size() - before.size()), &oldReads);
    updateScrollBar();
}

void TMemo::layOutFrom(const std::vector<int>* oldStarts, int unchangedFrom, int shift,
                       const std::vector<int>* oldReads) const {
    if (!advancesValid_) advance(QLatin1Char(' '));
    const std::array<qreal, 128>& ascii = asciiAdvance_;
    const int width = layoutWidth_;
    const QChar* chars = text_.constData();
    const int size = static_cast<int>(text_.size());
    // Ends the current line at `read` (the last character it looked at) and starts the next at
    // `start`; true when the old layout can be taken over from there.
    auto nextLine = [&](int read, int start) {
        lineReads_.push_back(read);
        lineStarts_.push_back(start);
        if (!oldStarts || start < unchangedFrom) return false;
        const auto it = std::lower_bound(oldStarts->begin(), oldStarts->end(), start - shift);
        if (it == oldStarts->end() || *it != start - shift) return false;
        const auto index = it - oldStarts->begin();
        for (auto rest = it + 1; rest != oldStarts->end(); ++rest) lineStarts_.push_back(*rest + shift);
        for (auto rest = oldReads->begin() + index; rest != oldReads->end(); ++rest) lineReads_.push_back(*rest + shift);
        return true;
    };
    int lineStart = lineStarts_.back();
    qreal x = 0;
    int lastSpaceEnd = -1;  // where a line may break in word mode
    for (int i = lineStart; i < size; ++i) {
        const QChar c = chars[i];
        if (c == QLatin1Char('\n')) {
            if (nextLine(i, i + 1)) return;
            lineStart = i + 1;
            x = 0;
            lastSpaceEnd = -1;
            continue;
        }
        const bool space = c == QLatin1Char(' ') || c == QLatin1Char('\t');
        const qreal w = c.unicode() < 128 ? ascii[c.unicode()] : advance(c);
        // Spaces may hang past the right edge; anything else that would cross it starts a line.
        if (!space && x + w > width && i > lineStart) {
            int breakAt = i;
            if (!breakAnywhere_ && lastSpaceEnd > lineStart) breakAt = lastSpaceEnd;
            if (nextLine(i, breakAt)) return;
            lineStart = breakAt;
            lastSpaceEnd = -1;
            x = 0;
            for (int j = breakAt; j < i; ++j) x += advance(chars[j]);
        }
        x += w;
        if (space) lastSpaceEnd = i + 1;
    }
    // The last line reads to the end of the text.
    lineReads_.push_back(size);
}

void TMemo::updateScrollBar() const {
    QScrollBar* bar = verticalScrollBar();
    const int lines = static_cast<int>(lineStarts_.size());
    const int page = visibleLines();
    const QSignalBlocker block(bar);
    bar->setRange(0, std::max(0, lines - page));
    bar->setPageStep(page);
}

int TMemo::lineCount() const {
    ensureLayout();
    return static_cast<int>(lineStarts_.size());
}

int TMemo::lineStart(int line) const {
    ensureLayout();
    return lineStarts_.at(static_cast<std::size_t>(line));
}

int TMemo::firstVisibleLine() const { return verticalScrollBar()->value(); }

int TMemo::lineOf(int position) const {
    ensureLayout();
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    int line = static_cast<int>(it - lineStarts_.begin()) - 1;
    // A position at a wrap point belongs to the start of the next line.
    return std::max(0, line);
}

int TMemo::lineEnd(int line) const {
    ensureLayout();
    const int lines = static_cast<int>(lineStarts_.size());
    int end = line + 1 < lines ? lineStarts_[static_cast<std::size_t>(line + 1)] : static_cast<int>(text_.size());
    if (end > lineStarts_[static_cast<std::size_t>(line)] && end <= text_.size() &&
        text_.at(end - 1) == QLatin1Char('\n'))
        --end;
    return end;
}

QPoint TMemo::pointOf(int position) const {
    const int line = lineOf(position);
    qreal x = kLeftMargin;
    for (int i = lineStarts_[static_cast<std::size_t>(line)]; i < position; ++i) x += advance(text_.at(i));
    return {qRound(x), kTopMargin + (line - firstVisibleLine()) * lineHeight()};
}

int TMemo::positionAt(const QPoint& point) const {
    ensureLayout();
    const int lines = static_cast<int>(lineStarts_.size());
    const int line = std::clamp(firstVisibleLine() + (point.y() - kTopMargin) / lineHeight() -
                                    (point.y() < kTopMargin ? 1 : 0),
                                0, lines - 1);
    const int start = lineStarts_[static_cast<std::size_t>(line)];
    const int end = lineEnd(line);
    qreal x = kLeftMargin;
    for (int i = start; i < end; ++i) {
        const qreal w = advance(text_.at(i));
        if (point.x() < x + w / 2) return i;
        x += w;
    }
    return end;
}

// --- painting -----------------------------------------------------------------------------

void TMemo::paintEvent(QPaintEvent*) {
    ensureLayout();
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(colorRole_));
    painter.setFont(font());
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    const int first = firstVisibleLine();
    const int last = std::min(static_cast<int>(lineStarts_.size()) - 1, first + visibleLines());
    const bool showSelection = hasFocus() && anchor_ != cursor_;
    for (int line = first; line <= last; ++line) {
        const int start = lineStarts_[static_cast<std::size_t>(line)];
        const int end = lineEnd(line);
        const int y = kTopMargin + (line - first) * height;
        qreal x = kLeftMargin;
        if (showSelection && selectionEnd() > start && selectionStart() <= end) {
            // Three runs: before, inside and after the selection.
            const int a = std::max(start, selectionStart());
            const int b = std::min(end, selectionEnd());
            qreal xa = x;
            for (int i = start; i < a; ++i) xa += advance(text_.at(i));
            qreal xb = xa;
            for (int i = a; i < b; ++i) xb += advance(text_.at(i));
            if (b == end && selectionEnd() > end) xb += advance(QLatin1Char(' '));
            painter.fillRect(QRectF(xa, y, xb - xa, height), palette().color(QPalette::Highlight));
            painter.setPen(fontColor_);
            painter.drawText(QPointF(x, y + ascent), text_.mid(start, a - start));
            painter.setPen(palette().color(QPalette::HighlightedText));
            painter.drawText(QPointF(xa, y + ascent), text_.mid(a, b - a));
            painter.setPen(fontColor_);
            painter.drawText(QPointF(xb, y + ascent), text_.mid(b, end - b));
        } else {
            painter.setPen(fontColor_);
            painter.drawText(QPointF(x, y + ascent), text_.mid(start, end - start));
        }
    }
    if (caretOn_ && hasFocus()) {
        const QPoint caret = pointOf(cursor_);
        painter.fillRect(QRect(caret.x(), caret.y(), 1, height), fontColor_);
    }
}

void TMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    invalidateLayout();
    ensureLayout();
}

void TMemo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        advancesValid_ = false;
        invalidateLayout();
    }
    QAbstractScrollArea::changeEvent(event);
}

void TMemo::scrollContentsBy(int, int) { viewport()->update(); }

// --- caret and editing --------------------------------------------------------------------

void TMemo::restartBlink() {
    caretOn_ = true;
    const int interval = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (interval > 0 && hasFocus())
        blink_.start(interval, this);
    else
        blink_.stop();
    viewport()->update();
}

void TMemo::timerEvent(QTimerEvent* event) {
    if (event->timerId() != blink_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    caretOn_ = !caretOn_;
    viewport()->update();
}

void TMemo::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    restartBlink();
}

void TMemo::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blink_.stop();
    caretOn_ = false;
    viewport()->update();
}

void TMemo::ensureCursorVisible() {
    const int line = lineOf(cursor_);
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + visibleLines())
        bar->setValue(line - visibleLines() + 1);
}

void TMemo::moveCursor(int position, bool keepAnchor) {
    cursor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    if (!keepAnchor) anchor_ = cursor_;
    ensureCursorVisible();
    restartBlink();
}

void TMemo::replaceSelection(const QString& text) {
    const int start = selectionStart();
    const int length = selectionEnd() - start;
    if (length == 0 && text.isEmpty()) return;
    const QString before = text_;
    text_.replace(start, length, text);
    cursor_ = anchor_ = start + static_cast<int>(text.size());
    preferredX_ = -1;
    relayoutAfterChange(before);
    ensureCursorVisible();
    restartBlink();
    notifyTextChanged();
    emit changed();
}

void TMemo::insert(const QString& text) {
    QString clean = text;
    clean.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    clean.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    replaceSelection(clean);
}

void TMemo::copy() const {
    if (cursor_ != anchor_) QGuiApplication::clipboard()->setText(selectedText());
}

void TMemo::cut() {
    if (cursor_ == anchor_) return;
    copy();
    replaceSelection(QString());
}

void TMemo::paste() { insert(QGuiApplication::clipboard()->text()); }

void TMemo::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::Cut)) return cut();
    if (event->matches(QKeySequence::Paste)) return paste();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();

    ensureLayout();
    const int line = lineOf(cursor_);
    const int lines = static_cast<int>(lineStarts_.size());
    auto verticalMove = [&](int targetLine) {
        if (preferredX_ < 0) preferredX_ = pointOf(cursor_).x();
        const int keepX = preferredX_;
        targetLine = std::clamp(targetLine, 0, lines - 1);
        const int y = kTopMargin + (targetLine - firstVisibleLine()) * lineHeight();
        moveCursor(positionAt(QPoint(keepX, y)), shift);
        preferredX_ = keepX;
    };
    switch (event->key()) {
    case Qt::Key_Left:
        if (!shift && cursor_ != anchor_) return moveCursor(selectionStart(), false);
        return moveCursor(cursor_ - 1, shift);
    case Qt::Key_Right:
        if (!shift && cursor_ != anchor_) return moveCursor(selectionEnd(), false);
        return moveCursor(cursor_ + 1, shift);
    case Qt::Key_Up:
        return verticalMove(line - 1);
    case Qt::Key_Down:
        return verticalMove(line + 1);
    case Qt::Key_PageUp:
        return verticalMove(line - visibleLines());
    case Qt::Key_PageDown:
        return verticalMove(line + visibleLines());
    case Qt::Key_Home:
        return moveCursor(event->modifiers() & Qt::ControlModifier ? 0 : lineStarts_[static_cast<std::size_t>(line)], shift);
    case Qt::Key_End:
        return moveCursor(event->modifiers() & Qt::ControlModifier ? static_cast<int>(text_.size()) : lineEnd(line), shift);
    case Qt::Key_Backspace:
        if (cursor_ == anchor_ && cursor_ > 0) anchor_ = cursor_ - 1;
        return replaceSelection(QString());
    case Qt::Key_Delete:
        if (cursor_ == anchor_ && cursor_ < text_.size()) anchor_ = cursor_ + 1;
        return replaceSelection(QString());
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return replaceSelection(QStringLiteral("\n"));
    default:
        break;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        typed.at(0).isPrint()) {
        return replaceSelection(typed);
    }
    event->ignore();
}

void TMemo::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) replaceSelection(event->commitString());
    event->accept();
}

QVariant TMemo::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImCursorRectangle: {
        const QPoint p = pointOf(cursor_);
        return QRect(p.x(), p.y(), 1, lineHeight());
    }
    case Qt::ImCursorPosition:
        return cursor_;
    case Qt::ImAnchorPosition:
        return anchor_;
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImEnabled:
        return true;
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// --- mouse --------------------------------------------------------------------------------

void TMemo::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    dragging_ = true;
    moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    preferredX_ = -1;
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint p = event->position().toPoint();
    QScrollBar* bar = verticalScrollBar();
    if (p.y() < 0) bar->setValue(bar->value() - 1);
    if (p.y() > viewport()->height()) bar->setValue(bar->value() + 1);
    moveCursor(positionAt(p), true);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A word: a run of letters and digits around the clicked place.
    const int at = positionAt(event->position().toPoint());
    auto isWord = [this](int i) { return i >= 0 && i < text_.size() && text_.at(i).isLetterOrNumber(); };
    int start = at;
    int end = at;
    while (isWord(start - 1)) --start;
    while (isWord(end)) ++end;
    anchor_ = start;
    moveCursor(end, true);
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool selection = cursor_ != anchor_;
    menu.addAction(tr("Cu&t"), this, &TMemo::cut)->setEnabled(selection);
    menu.addAction(tr("&Copy"), this, &TMemo::copy)->setEnabled(selection);
    menu.addAction(tr("&Paste"), this, &TMemo::paste)->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu.addAction(tr("&Delete"), this, [this] { replaceSelection(QString()); })->setEnabled(selection);
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &TMemo::selectAll)->setEnabled(!text_.isEmpty());
    menu.exec(event->globalPos());
}

// --- accessibility --------------------------------------------------------------------------

void TMemo::notifyTextChanged() {
    // Only while a screen reader listens: the event carries the whole text.
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent event(this, text_);
    QAccessible::updateAccessibility(&event);
}

namespace {

// What a screen reader sees of a TMemo: an editable text, named by its buddy label, with its
// caret and selection.
class TMemoAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TMemoAccessible(TMemo* memo) : QAccessibleWidget(memo, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return memo()->text();
        return QAccessibleWidget::text(t);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && memo()->selectionStart() != memo()->selectionEnd()) {
            *startOffset = memo()->selectionStart();
            *endOffset = memo()->selectionEnd();
        }
    }
    int selectionCount() const override { return memo()->selectionStart() != memo()->selectionEnd() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { memo()->setSelection(startOffset, endOffset); }
    void removeSelection(int) override { memo()->setSelection(memo()->cursorPosition(), memo()->cursorPosition()); }
    void setSelection(int, int startOffset, int endOffset) override { memo()->setSelection(startOffset, endOffset); }
    int cursorPosition() const override { return memo()->cursorPosition(); }
    void setCursorPosition(int position) override { memo()->setSelection(position, position); }
    QString text(int startOffset, int endOffset) const override {
        return memo()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(memo()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int startIndex, int) override { memo()->setSelection(startIndex, startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    TMemo* memo() const { return static_cast<TMemo*>(widget()); }
};

QAccessibleInterface* memoAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TMemo") && object && object->isWidgetType())
        return new TMemoAccessible(static_cast<TMemo*>(object));
    return nullptr;
}

}  // namespace

void TMemo::installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(memoAccessible);
        return true;
    }();
    (void)installed;
}
