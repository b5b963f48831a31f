// TMemo: a multi-line, editable text box that stays fast with very long lines.
//
// Where it departs from QPlainTextEdit:
//  - setText with the text it already shows does nothing: no changed(), and the cursor,
//    selection and scroll position stay where they are; a different text puts the cursor at
//    the start and scrolls to the top, as a new text does in a Windows memo;
//  - it lays out its text itself, one character advance after another, and after a change
//    lays out again only the lines around it: QTextDocument lays out a long paragraph of
//    digits and commas in quadratic time (seconds for an answer of 100,000 characters);
//  - breakAnywhere wraps at any character (an answer line has no spaces); otherwise lines
//    wrap after the last space that fits, or anywhere when a word is wider than the box;
//  - fontColor is the text colour and colorRole picks the background from the palette.
// It keeps what a person uses: caret, selection by mouse and keyboard, typing, the clipboard,
// the scroll bar and the wheel, a context menu, and an accessible text for screen readers.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QString>
#include <array>
#include <vector>

class TMemo : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(bool breakAnywhere READ breakAnywhere WRITE setBreakAnywhere)
    Q_PROPERTY(QPalette::ColorRole colorRole READ colorRole WRITE setColorRole)

public:
    explicit TMemo(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);

    bool breakAnywhere() const { return breakAnywhere_; }
    void setBreakAnywhere(bool anywhere);

    QPalette::ColorRole colorRole() const { return colorRole_; }
    void setColorRole(QPalette::ColorRole role);

    // The caret and the selection, as character offsets into text().
    int cursorPosition() const { return cursor_; }
    int selectionStart() const { return std::min(anchor_, cursor_); }
    int selectionEnd() const { return std::max(anchor_, cursor_); }
    QString selectedText() const;
    void setSelection(int anchor, int cursor);
    void selectAll() { setSelection(0, static_cast<int>(text_.size())); }

    // Lines after wrapping, and the first one shown.
    int lineCount() const;
    int lineStart(int line) const;
    int firstVisibleLine() const;

    void copy() const;
    void cut();
    void paste();
    // Replaces the selection with `text` as if typed.
    void insert(const QString& text);

signals:
    // The text changed, set by the program or edited by the user.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ensureLayout() const;
    void invalidateLayout();
    void relayoutAfterChange(const QString& before);
    // Lays out from the start of the last line in lineStarts_ to the end of the text, taking
    // the old layout over once the new one falls in step with it.
    void layOutFrom(const std::vector<int>* oldStarts, int unchangedFrom, int shift,
                    const std::vector<int>* oldReads = nullptr) const;
    void updateScrollBar() const;
    qreal advance(QChar c) const;
    int lineOf(int position) const;
    int lineEnd(int line) const;  // end of the line's visible text (before a line break)
    int positionAt(const QPoint& viewportPoint) const;
    QPoint pointOf(int position) const;
    int lineHeight() const;
    int visibleLines() const;
    int textWidth() const;
    void moveCursor(int position, bool keepAnchor);
    void ensureCursorVisible();
    void replaceSelection(const QString& text);
    void restartBlink();
    void notifyTextChanged();
    static void installAccessibility();

    QString text_;
    QColor fontColor_;
    QPalette::ColorRole colorRole_ = QPalette::Base;
    bool breakAnywhere_ = false;
    int cursor_ = 0;
    int anchor_ = 0;
    int preferredX_ = -1;  // kept while moving up and down
    bool caretOn_ = false;
    bool dragging_ = false;
    QBasicTimer blink_;

    // Layout cache: start offset of each wrapped line. Rebuilt lazily after a change.
    mutable std::vector<int> lineStarts_;
    // For each line, the last character its layout looked at (the one that did not fit, or
    // the line break); the last line's is the text's length.
    mutable std::vector<int> lineReads_;
    mutable bool layoutValid_ = false;
    mutable int layoutWidth_ = -1;
    mutable std::array<qreal, 128> asciiAdvance_{};
    mutable bool advancesValid_ = false;
};
