// SPDX-License-Identifier: MIT
// The control layer's promises: no event on an unchanged value, synchronous change events,
// no length limit, and the behaviours each control adds to its Qt widget.
// Catches a control that reports an unchanged value, reports a change late, cuts a long text,
// or loses what its Qt widget gives (undo, input methods, accessibility).
#include <QClipboard>
#include <QFontDatabase>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <random>

#include "sample_texts.h"
#include "startup.h"
#include "tbitbtn.h"
#include "tedit.h"
#include "texts/texts.h"
#include "tform.h"
#include "timage.h"
#include "tlabel.h"
#include "tmemo.h"

namespace {

// The windows' font, Tahoma at 11 px, with the fallbacks named for the glyphs it lacks (Hebrew,
// Chinese, Japanese, emoji), so that no other installed font package changes the lines.
QFont windowsFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(11);
    return font;
}

// The answer line's size and look, as the main window's description gives it.
constexpr QSize kAnswerLine(221, 29);
void lookLikeTheAnswerLine(QPlainTextEdit& edit) {
    edit.setFont(windowsFont());
    edit.setFrameShape(QFrame::NoFrame);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit.resize(kAnswerLine);
}

// Where each line of a text box stands and how tall it is, in the box's document.
QList<QRectF> lineRects(QPlainTextEdit& edit) {
    QList<QRectF> rects;
    qreal top = 0;
    for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next()) {
        const QRectF bounds = edit.document()->documentLayout()->blockBoundingRect(block);
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            rects << QRectF(line.x(), top + line.y(), line.naturalTextWidth(), line.height());
        }
        top += bounds.height();
    }
    return rects;
}

// Where each wrapped line of a text box starts, as offsets into its text.
QList<int> lineStarts(QPlainTextEdit& edit) {
    // Offsets count from the start of the whole document, with each paragraph break taking one
    // place, so they can index the text that was set. A box with one unwrapped line gives the list
    // 0. Two boxes with the same text wrap alike when their lists are equal.
    QList<int> starts;
    for (QTextBlock block = edit.document()->firstBlock(); block.isValid(); block = block.next()) {
        // QPlainTextEdit lays blocks out lazily. A block that has not been painted since its text
        // changed has a line count of 0 and would add no starts without this call.
        edit.document()->documentLayout()->blockBoundingRect(block);  // lays the block out
        for (int i = 0; i < block.layout()->lineCount(); ++i)
            starts << block.position() + block.layout()->lineAt(i).textStart();
    }
    return starts;
}

// A text for Qt's own box that gives its word wrap the one place to break that TMemo adds: after
// a comma that no space or mark follows ("1,12,7"), marked by a zero-width space. `original` gets,
// for each offset of the result, the offset of the same character in `text`.
QString withBreaksAfterCommas(const QString& text, QList<int>& original) {
    QString marked;
    original.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        marked += text.at(i);
        original << int(i);
        if (text.at(i) == QLatin1Char(',') && i + 1 < text.size() && !text.at(i + 1).isSpace() &&
            !text.at(i + 1).isMark()) {
            marked += QChar(0x200B);
            original << int(i + 1);
        }
    }
    original << int(text.size());
    return marked;
}

void select(QPlainTextEdit& edit, int anchor, int caret) {
    // Moves the caret to one end and then drags it to the other. The anchor may lie after the
    // caret: 5 and 0 select the first five characters backwards, with the caret at the start.
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the box's own selection changes here and not before.
    edit.setTextCursor(cursor);
}

// A PNG of one colour in `folder`; empty if it could not be written.
QString writePicture(const QTemporaryDir& folder, QSize size, const QColor& colour) {
    // Both a folder that could not be created and a failed save give an empty name, which callers
    // check before they use the file. The picture lasts as long as the folder object does.
    if (!folder.isValid()) return {};
    // A format without alpha, stored as PNG without loss, lets a test compare a painted pixel with
    // the colour exactly.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString file = folder.filePath(QStringLiteral("picture.png"));
    return picture.save(file) ? file : QString();
}

}  // namespace

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The program's font files: the free Tahoma of fonts-wine, which fontconfig does not
        // look for, and the fallbacks (scripts/deps.sh installs all three).
        for (const char* file :
             {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
              "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"})
            QVERIFY2(QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0, file);
        for (const QString& family : windowsFont().families())
            QCOMPARE(QFontInfo(QFont(family)).family(), family);
        // The program's style and palette, which draw the buttons' faces: without them Windows'
        // own style would draw every button in its theme's colours, whatever its palette.
        setUpLook(*qApp);
        QApplication::setFont(windowsFont());
    }

    void editFiresOnlyOnRealChangesBeforeReturning() {
        TEdit edit;  // never shown: hidden fields must behave the same
        // No text has a size of -1, so a handler that did not run cannot be mistaken for one that
        // saw an empty text.
        int seenInHandler = -1;
        // The handler reads the text back while the signal is being sent, which shows that the new
        // value is already stored by then. No event loop runs in this test, so a change reported
        // later would miss the checks that follow each setText.
        QObject::connect(&edit, &TEdit::changed, [&] { seenInHandler = edit.text().size(); });
        QSignalSpy spy(&edit, &TEdit::changed);
        edit.setText(QStringLiteral("12"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(seenInHandler, 2);
        edit.setText(QStringLiteral("12"));
        QCOMPARE(spy.count(), 1);
        edit.setText(QStringLiteral("12,3"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(seenInHandler, 4);
        // Clearing is a change like any other: going from "12,3" to nothing brings the count from
        // 2 to 3.
        edit.setText(QString());
        QCOMPARE(spy.count(), 3);
        QCOMPARE(edit.text(), QString());
    }

    void editKeepsTextPastTheLineEditLimit() {
        TEdit edit;
        // QLineEdit holds 32,767 characters by default, so this text is about three times as long
        // as the limit.
        const QString longText(100'000, QLatin1Char('7'));
        edit.setText(longText);
        QCOMPARE(edit.text().size(), longText.size());
        // A change past QLineEdit's limit still counts as a change.
        QSignalSpy spy(&edit, &TEdit::changed);
        // The old and new texts agree in their first 100,000 characters. Comparing them after
        // cutting both to the line edit's limit would find them equal and report nothing.
        edit.setText(longText + QLatin1Char('8'));
        QCOMPARE(spy.count(), 1);
        QVERIFY(edit.text().endsWith(QLatin1Char('8')));
    }

    void memoSameTextKeepsCursorSelectionAndScroll() {
        TMemo memo;
        // The box is kept small so that the 400 numbers overflow it and the scroll bar has a range
        // to move in.
        memo.resize(120, 40);
        memo.show();
        QString text;
        for (int i = 1; i <= 400; ++i) text += QString::number(i % 16 + 1) + QLatin1Char(',');
        QSignalSpy spy(&memo, &TMemo::textChanged);
        memo.setText(text);
        QCOMPARE(spy.count(), 1);
        // The anchor is at 40 and the caret at 45, so the later checks of selectionStart and
        // position cover both ends.
        select(memo, 40, 45);
        // A scroll bar clamps its value to its range, so pending layout has to be done before the
        // value 5 can be relied on to stay.
        QApplication::processEvents();
        memo.verticalScrollBar()->setValue(5);
        memo.setText(text);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(memo.textCursor().selectionStart(), 40);
        QCOMPARE(memo.textCursor().position(), 45);
        QCOMPARE(memo.verticalScrollBar()->value(), 5);
        // A different text starts again at the top.
        memo.setText(text + QLatin1Char('9'));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(memo.verticalScrollBar()->value(), 0);
        QCOMPARE(memo.textCursor().position(), 0);
    }

    // Anchor and caret are offsets into the "before" text. Equal values mean a bare caret, and a
    // larger anchor means a backward selection.
    void memoSetsADifferentText_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("caret");
        QTest::newRow("from empty") << QString() << QStringLiteral("1:") << 0 << 0;
        // The caret stands at 2, the end of "0:", a position that no longer exists once the text
        // is empty.
        QTest::newRow("to empty") << QStringLiteral("0:") << QString() << 2 << 2;
        QTest::newRow("count") << QStringLiteral("9:1,2,3,4,5,6,7,8,9")
                               << QStringLiteral("10:1,2,3,4,5,6,7,8,9") << 0 << 0;
        QTest::newRow("cell") << QStringLiteral("10:1,2,3,4,5,6,7,8,9")
                              << QStringLiteral("10:1,2,3,4,5,6,7,8,9,16") << 0 << 0;
        QTest::newRow("in front") << QStringLiteral("5") << QStringLiteral("15") << 1 << 1;
        // The old five characters are both the beginning and the end of the new seven, so a
        // comparison of the two texts finds a shared head and a shared tail that overlap. The
        // whole old text is selected backwards.
        QTest::newRow("repeated") << QStringLiteral("1,1,1") << QStringLiteral("1,1,1,1") << 5 << 0;
        QTest::newRow("reset") << QStringLiteral("7:2,4,7,10,11,12,13") << QStringLiteral("0:") << 3 << 9;
        // The old text has 13 characters including two line breaks, so the selection runs back
        // from its end to the start of "two".
        QTest::newRow("lines") << QStringLiteral("one\ntwo\nthree") << QStringLiteral("one\n2\nthree\n") << 13
                               << 4;
    }
    void memoSetsADifferentText() {
        // The caret ends at the start, the change is one event, and undo starts from the new
        // text, whatever the caret and selection were.
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, anchor);
        QFETCH(int, caret);
        TMemo memo;
        memo.resize(150, 60);
        memo.show();
        memo.setText(before);
        QApplication::processEvents();
        select(memo, anchor, caret);
        // The spy is created after the first setText and the selection, so its count covers the
        // second setText alone.
        QSignalSpy changes(&memo, &TMemo::textChanged);
        memo.setText(after);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(memo.text(), after);
        QCOMPARE(memo.textCursor().position(), 0);
        QVERIFY(!memo.textCursor().hasSelection());
        // With undo unavailable, a player cannot step back into a text that the program has
        // replaced.
        QVERIFY(!memo.document()->isUndoAvailable());
    }

    void memoBreaksEachChangeAsAFreshBoxWould_data() {
        QTest::addColumn<QStringList>("pieces");  // the text is made of these
        QTest::newRow("answer lines") << QStringList{"1", "12", ",", "7", ":", "16,"};
        QTest::newRow("words") << QStringList{"coin ", "tails ", " ", "turns", "x", "12,3", "çok "};
        QTest::newRow("words and line breaks")
            << QStringList{"coin ", "tails ", "\n", " ", "turns", "x", "12,3"};
    }
    void memoBreaksEachChangeAsAFreshBoxWould() {
        // Changes like a game's (a new text: count at the front, cells at the end) and like a
        // player's (an edit anywhere, which Qt lays out at once with its own wrapping), sometimes
        // several before a paint. Each time the box is compared with a box that gets the same
        // text from scratch: the same lines and scroll range.
        QFETCH(QStringList, pieces);
        const bool paragraphs = pieces.contains(QStringLiteral("\n"));
        std::mt19937 random(3);
        auto randomText = [&](int n) {
            QString t;
            for (int i = 0; i < n; ++i) t += pieces.at(int(random() % pieces.size()));
            return t;
        };
        QWidget window;
        auto* memo = new TMemo(&window);
        auto* coin = new QPushButton(QStringLiteral("coin"), &window);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // as every box of the windows
        memo->setGeometry(0, 0, 160, 60);
        coin->setGeometry(0, 70, 60, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        coin->setFocus();
        QString text = randomText(300);
        memo->setText(text);
        for (int round = 0; round < 300; ++round) {
            const int size = int(text.size());
            const int at = int(random() % (size + 1));
            const int removed = std::min(size - at, int(random() % 12));
            const QString inserted = randomText(int(random() % 3));
            switch (random() % 3) {
            case 0:
                text += randomText(1 + int(random() % 3));
                memo->setText(text);
                break;  // a cell added
            case 1:
                text.replace(0, std::min(size, int(random() % 4)), randomText(1));
                memo->setText(text);
                break;  // a new count
            default: {
                text.replace(at, removed, inserted);
                QTextCursor edit(memo->document());
                edit.setPosition(at);
                edit.setPosition(at + removed, QTextCursor::KeepAnchor);
                edit.insertText(inserted);
                break;  // typed or pasted over a selection
            }
            }
            if (random() % 2) continue;
            QApplication::processEvents();
            QCOMPARE(memo->text(), text);
            const int maximum = memo->verticalScrollBar()->maximum();
            const int page = memo->verticalScrollBar()->pageStep();
            TMemo fresh;  // laid out by Qt's view, as a box with the focus is
            fresh.setFrameShape(QFrame::NoFrame);
            fresh.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            fresh.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            fresh.resize(memo->size());
            fresh.show();
            fresh.setText(text);
            QVERIFY(QTest::qWaitForWindowExposed(&fresh));
            QCOMPARE(lineStarts(*memo), lineStarts(fresh));
            if (paragraphs) continue;
            // Qt's view counts a paragraph it has not laid out yet as one line, so only the
            // scroll range of one paragraph is exact.
            QCOMPARE(maximum, fresh.verticalScrollBar()->maximum());
            QCOMPARE(page, fresh.verticalScrollBar()->pageStep());
        }
    }

    void memoBreaksBetweenWordsAndNumbers_data() {
        QTest::addColumn<QString>("before");  // already in the box, the text is pasted after it
        QTest::addColumn<QString>("text");
        QString answer = QStringLiteral("3000:");
        std::mt19937 random(7);
        for (int i = 0; i < 3000; ++i) answer += QString::number(random() % 16 + 1) + QLatin1Char(',');
        answer.chop(1);
        const QString prose = QStringLiteral(
            "When you click any coin, all the coins at the row and column where the coin you \nclicked "
            "is located, turns to the other side, overflowing words included.");
        const QString url = QStringLiteral("https://example.org/") + QString(120, QLatin1Char('a'));
        QTest::newRow("long answer line") << QString() << answer;
        QTest::newRow("answer pasted after text") << QStringLiteral("abc") << answer;
        QTest::newRow("answer and typed words")
            << QString()
            << QStringLiteral(
                   "9:1,2,3,4,5,6,7,8,9 is my answer, typed after it with a few more words to wrap, "
                   "and then 10:1,2,3,4,5,6,7,8,9,16 as well");
        QTest::newRow("instructions") << QString() << prose;
        QTest::newRow("a link, then words") << QString() << url + QLatin1Char(' ') + prose;
        QTest::newRow("words pasted after a link") << url << QLatin1Char(' ') + prose;
        QTest::newRow("one long run") << QString() << QString(3000, QLatin1Char('7'));
    }
    void memoBreaksBetweenWordsAndNumbers() {
        // A line ends where Unicode allows a break or after a comma, unless the line before the
        // break holds no such place; pasted into a box that has text it breaks the same as set whole.
        QFETCH(QString, before);
        QFETCH(QString, text);
        TMemo memo;
        lookLikeTheAnswerLine(memo);
        memo.show();
        memo.setText(before);
        QApplication::processEvents();
        memo.moveCursor(QTextCursor::End);
        memo.insertPlainText(text);
        const QString all = before + text;
        QCOMPARE(memo.text(), all);
        const QList<int> lines = lineStarts(memo);
        QVERIFY(lines.size() > 2);
        QTextBoundaryFinder unicode(QTextBoundaryFinder::Line, all);
        auto mayEndAt = [&](int at) {
            unicode.setPosition(at);
            return unicode.isAtBoundary() || all.at(at - 1) == QLatin1Char(',');
        };
        const qreal width = memo.viewport()->width();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const int from = lines.at(i - 1), to = lines.at(i);
            if (all.at(to - 1) == QChar::ParagraphSeparator || all.at(to - 1) == QLatin1Char('\n')) continue;
            bool anyBreak = false;
            for (int at = from + 1; at < to; ++at) anyBreak = anyBreak || mayEndAt(at);
            QVERIFY2(mayEndAt(to) || !anyBreak, qPrintable(QStringLiteral("line split at %1: \"%2|%3\"")
                                                               .arg(to)
                                                               .arg(all.mid(to - 12, 12), all.mid(to, 12))));
        }
        for (QTextBlock block = memo.document()->firstBlock(); block.isValid(); block = block.next())
            for (int i = 0; i < block.layout()->lineCount(); ++i)
                QVERIFY(block.layout()->lineAt(i).naturalTextWidth() <= width);
        TMemo whole;
        lookLikeTheAnswerLine(whole);
        whole.show();
        whole.setText(all);
        QCOMPARE(lines, lineStarts(whole));
    }

    void memoBreaksProseAsQtsWordWrap_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("fallback");  // the windows' font without Tahoma: DejaVu Sans, narrowed
        for (const texts::Language* language : texts::languages()) {
            const QString text = QString::fromUtf8(language->instructionsText.data(),
                                                   qsizetype(language->instructionsText.size()));
            const std::string code(language->code);
            for (const bool fallback : {false, true}) {
                const char* font = fallback ? "DejaVu Sans at 90 %" : "Tahoma";
                for (const QSize size : {QSize(408, 208), QSize(410, 206), kAnswerLine})
                    QTest::addRow("%s instructions, %dx%d, %s", code.c_str(), size.width(), size.height(),
                                  font)
                        << text << size << fallback;
            }
        }
        const QString typed = QStringLiteral(
            "When you click any coin, all the coins at the row and column where the coin you \nclicked is "
            "located, turns to the other side, overflowing words included.");
        QTest::newRow("words typed into the answer line, Tahoma") << typed << kAnswerLine << false;
        QTest::newRow("words typed into the answer line, DejaVu Sans at 90 %")
            << typed << kAnswerLine << true;
    }
    void memoBreaksProseAsQtsWordWrap() {
        // The windows' texts in the windows' fonts, in the instructions boxes and the answer line:
        // every line ends where it ends in Qt's own box with its word wrap.
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QFETCH(bool, fallback);
        QFont font = windowsFont();
        if (fallback) {
            font.setFamilies(font.families().mid(1));
            font.setStretch(90);  // as the windows narrow a font other than Tahoma
        }
        TMemo memo;
        QPlainTextEdit plain;
        plain.document()->setDocumentMargin(1);
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&memo), &plain}) {
            lookLikeTheAnswerLine(*edit);
            edit->setFont(font);
            if (size != kAnswerLine) edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            edit->resize(size);
            edit->show();
        }
        memo.setText(text);
        plain.setPlainText(text);
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        QVERIFY(lineStarts(memo).size() > 2);
        QCOMPARE(lineStarts(memo), lineStarts(plain));
    }

    void memoBreaksALongRunAnywhere() {
        // Wrapping anywhere fills each line of a run with no break in it.
        TMemo memo;
        QPlainTextEdit anywhere;
        anywhere.setWordWrapMode(QTextOption::WrapAnywhere);
        // The run has 3,000 digits without a space or comma, so every line end in it is a forced
        // split.
        const QString run = QStringLiteral("1234567890").repeated(300);
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&memo), &anywhere}) {
            // The margin takes width away from the lines, so both boxes must have the same one for
            // their lines to hold the same number of digits.
            edit->document()->setDocumentMargin(1);
            edit->resize(221, 29);
            edit->show();
        }
        memo.setText(run);
        anywhere.setPlainText(run);
        QCOMPARE(lineStarts(memo), lineStarts(anywhere));
    }

    void memoRunsEachParagraphInItsOwnDirection_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("Hebrew") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd");
        // Digits have no strong direction, so the first letter, here Hebrew, makes the paragraph
        // run from right to left although it begins with 12.
        QTest::newRow("digits, then Hebrew") << QStringLiteral("12, 7 \u05e9\u05dc\u05d5\u05dd");
        QTest::newRow("Latin") << QStringLiteral("Heads and tails");
        QTest::newRow("digits and commas only") << QStringLiteral("1,12,7,16");
        // The second paragraph starts with a Latin letter and so runs from left to right, despite
        // the Hebrew later in it and in the paragraph above.
        QTest::newRow("Hebrew, then a Latin paragraph")
            << QStringLiteral("\u05e9\u05dc\u05d5\u05dd\nHeads, \u05e9\u05dc\u05d5\u05dd");
    }
    void memoRunsEachParagraphInItsOwnDirection() {
        // Each paragraph reads in the direction of its first letter, as in Qt's own box: the
        // caret at a paragraph's start stands where Qt's would.
        QFETCH(QString, text);
        TMemo memo;
        QPlainTextEdit plain;
        plain.setWordWrapMode(QTextOption::WrapAnywhere);
        plain.document()->setDocumentMargin(1);
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&memo), &plain}) {
            edit->resize(221, 60);
            edit->show();
        }
        memo.setText(text);
        plain.setPlainText(text);
        // Where a right-to-left paragraph starts depends on the width of the viewport, so the
        // positions are read once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        // Both documents hold the same text, so a block's position in one is also the start of the
        // same paragraph in the other.
        for (QTextBlock block = memo.document()->firstBlock(); block.isValid(); block = block.next()) {
            QTextCursor mine(memo.document());
            mine.setPosition(block.position());
            QTextCursor theirs(plain.document());
            theirs.setPosition(block.position());
            // The horizontal position is enough to tell the direction: the caret stands near the
            // left edge for a left-to-right paragraph and near the right edge for the other kind.
            QCOMPARE(memo.cursorRect(mine).x(), plain.cursorRect(theirs).x());
        }
    }

    void memoBreaksAndPlacesLinesInEveryScriptAsQtDoes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        const QSize answerLine(221, 29), instructions(408, 208);
        const QString hebrew = samples::hebrew();
        const QString arabic = samples::arabic();
        const QString chinese = QStringLiteral(
            "当你点击任何一枚硬币时，与该硬币同一行和同一列的所有硬币都会翻到另一面。让所有硬币都变成反面，"
            "游戏就结束了。你可以点击，再点击，一直点击，直到所有的硬币，无论在哪一行，哪一列，都是反面。");
        const QString japanese = QStringLiteral(
            "いずれかのコインをクリックすると、そのコインと同じ行と列にあるすべてのコインが裏返ります。"
            "すべてのコインを裏にしてください。何度でも、どのコインでも、クリックできます。一行目、二行目、"
            "三行目、四行目と、どの行のコインも、どの列のコインも、クリックすると裏返ります。");
        QTest::newRow("Hebrew, answer line") << hebrew << answerLine;
        QTest::newRow("Hebrew, instructions") << hebrew + QLatin1Char('\n') + hebrew << instructions;
        QTest::newRow("Arabic, answer line") << arabic << answerLine;
        QTest::newRow("Arabic, instructions") << arabic + QLatin1Char(' ') + arabic << instructions;
        QTest::newRow("English ending in Arabic")
            << QStringLiteral(
                   "Click any coin and the coins in its row and column turn over; the "
                   "coin you clicked is called العملة التي نقرت عليها هي in Arabic")
            << answerLine;
        QTest::newRow("Hebrew with English words")
            << QStringLiteral(
                   "המשחק נקרא Heads and Tails in English, וכל מטבע בשורה ובעמודה של "
                   "המטבע שלחצת עליו הופך לצד השני, in English: turns over.")
            << answerLine;
        QTest::newRow("Hebrew, then an answer")
            << hebrew + QStringLiteral(" 12:1,12,7,16,3,5,9,2,11") << answerLine;
        QTest::newRow("Chinese, answer line") << chinese << answerLine;
        QTest::newRow("Chinese, instructions") << chinese + chinese << instructions;
        QTest::newRow("Japanese, answer line") << japanese << answerLine;
        QTest::newRow("Japanese, instructions") << japanese + japanese << instructions;
        // Korean keeps its words whole, as Qt's box does, also where it follows Chinese.
        const QString korean = QStringLiteral("동전을 누르면 같은 줄과 같은 열의 동전이 모두 뒤집힙니다");
        QTest::newRow("Korean, answer line") << korean + QLatin1Char(' ') + korean << answerLine;
        QTest::newRow("Korean after Chinese, answer line") << chinese.left(4) + korean + korean << answerLine;
        QTest::newRow("Korean after Chinese, instructions")
            << chinese + korean + chinese + korean << instructions;
    }
    void memoBreaksAndPlacesLinesInEveryScriptAsQtDoes() {
        // Where every line ends and where it stands, against Qt's own box with its word wrap, of
        // the same size, font and margin, given TMemo's breaks after commas: right-to-left lines
        // whole and at the right edge, no line of Chinese or Japanese starting with closing
        // punctuation. Without those breaks an answer after other words would part from Qt's
        // lines whenever the fonts' widths put its numbers at a line's end.
        QFETCH(QString, text);
        QFETCH(QSize, size);
        TMemo memo;
        QPlainTextEdit plain;
        // DejaVu Sans, which has Hebrew and Arabic, with the same fallback for Chinese and Japanese.
        QFont font = windowsFont();
        font.setFamilies(font.families().mid(1));
        plain.document()->setDocumentMargin(1);
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&memo), &plain}) {
            edit->setFont(font);
            edit->setFrameShape(QFrame::NoFrame);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->resize(size);
            edit->show();
        }
        QList<int> original;
        memo.setText(text);
        plain.setPlainText(withBreaksAfterCommas(text, original));
        QVERIFY(QTest::qWaitForWindowExposed(&memo));
        QList<int> qtStarts;
        for (int start : lineStarts(plain)) qtStarts << original.at(start);
        QCOMPARE(lineStarts(memo), qtStarts);
        QVERIFY(lineStarts(memo).size() > 2);
        const QString closing = QStringLiteral("，。、）」");
        for (QTextBlock mine = memo.document()->firstBlock(), theirs = plain.document()->firstBlock();
             mine.isValid(); mine = mine.next(), theirs = theirs.next()) {
            for (int i = 0; i < mine.layout()->lineCount(); ++i) {
                const QTextLine line = mine.layout()->lineAt(i);
                const QRectF stands = line.naturalTextRect();
                const QRectF should = theirs.layout()->lineAt(i).naturalTextRect();
                const QString what = QStringLiteral("line %1 \"%2\": %3..%4, Qt's box %5..%6")
                                         .arg(i)
                                         .arg(mine.text().mid(line.textStart(), line.textLength()))
                                         .arg(stands.left())
                                         .arg(stands.right())
                                         .arg(should.left())
                                         .arg(should.right());
                QVERIFY2(
                    qAbs(stands.left() - should.left()) < 0.1 && qAbs(stands.right() - should.right()) < 0.1,
                    qPrintable(what));
                QVERIFY2(!closing.contains(mine.text().at(line.textStart())), qPrintable(what));
            }
        }
    }

    void memoScrollsAPasteAsQtsBoxDoes_data() {
        QTest::addColumn<QString>("before");  // in the box, the text is pasted at its start
        QTest::addColumn<QString>("pasted");
        const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString words = QStringLiteral("my answer is seven clicks and all the coins are tails");
        const QString marks = QStringLiteral("a\u0301\u0308\u0316\u0317 ");
        QTest::newRow("many emoji") << QStringLiteral("0:") << grin.repeated(60);
        QTest::newRow("combining marks") << words << marks.repeated(80);
        QTest::newRow("a game text") << words
                                     << QStringLiteral("Heads-Tails ") + grin +
                                            QStringLiteral(
                                                " all sixteen coins to tails, solved in seven clicks ") +
                                            grin.repeated(3) + QStringLiteral(" well done \u2714 ");
    }
    void memoScrollsAPasteAsQtsBoxDoes() {
        // Text in a taller font than the box's own (emoji, stacked marks) pasted with Ctrl+V
        // into the answer line, at the start: its lines, scroll range and caret as in Qt's own
        // box of the same size and font, and the same picture once the focus has moved on to a
        // coin. A paste that leaves as many lines, some taller, must still make the box scroll.
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QWidget window;
        auto* memo = new TMemo(&window);
        auto* plain = new QPlainTextEdit(&window);
        auto* coin = new QPushButton(QStringLiteral("coin"), &window);
        plain->document()->setDocumentMargin(1);
        lookLikeTheAnswerLine(*memo);
        lookLikeTheAnswerLine(*plain);
        plain->move(0, 40);
        coin->setGeometry(0, 80, 60, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        memo->setText(before);
        plain->setPlainText(before);
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(memo), plain}) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit->toPlainText(), pasted + before);
            QTRY_VERIFY2(edit->viewport()->rect().contains(edit->cursorRect()), "the caret is in sight");
        }
        QVERIFY(plain->verticalScrollBar()->maximum() > 0);
        QCOMPARE(lineRects(*memo), lineRects(*plain));
        QCOMPARE(memo->verticalScrollBar()->maximum(), plain->verticalScrollBar()->maximum());
        QCOMPARE(memo->verticalScrollBar()->value(), plain->verticalScrollBar()->value());
        coin->setFocus();
        for (int top : {0, 1}) {
            memo->verticalScrollBar()->setValue(top);
            plain->verticalScrollBar()->setValue(top);
            QVERIFY(memo->viewport()->grab().toImage() == plain->viewport()->grab().toImage());
        }
    }

    void memoScrollsAsFarWhenAPasteMakesItsLinesTaller() {
        // Every line pasted over is as long as before but taller (an emoji from the fallback
        // font): the scroll range follows the heights, as in Qt's own box given the text, though
        // the number of lines is the same, and the caret at the end is in sight, not clipped.
        QStringList lines, taller;
        for (int i = 1; i <= 25; ++i) {
            lines << QStringLiteral("line %1").arg(i);
            taller << lines.last() + QString::fromUtf8(" \xF0\x9F\x98\x80");
        }
        TMemo memo;
        QPlainTextEdit plain;
        plain.document()->setDocumentMargin(1);
        for (QPlainTextEdit* edit : {static_cast<QPlainTextEdit*>(&memo), &plain}) {
            lookLikeTheAnswerLine(*edit);
            edit->resize(408, 208);  // an instructions box
            edit->show();
            QVERIFY(QTest::qWaitForWindowExposed(edit));
        }
        plain.setPlainText(taller.join(QLatin1Char('\n')));
        memo.setText(lines.join(QLatin1Char('\n')));
        memo.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&memo));
        QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(taller.join(QLatin1Char('\n')));
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo.text(), plain.toPlainText());
        QCOMPARE(memo.document()->lineCount(), 25);
        QCOMPARE(lineRects(memo), lineRects(plain));
        QVERIFY(plain.verticalScrollBar()->maximum() > 0);
        QCOMPARE(memo.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
        QTRY_VERIFY2(memo.viewport()->rect().contains(memo.cursorRect()), "the caret is in sight");
    }

    void memoShowsItsColours() {
        TMemo memo;
        QPalette palette = memo.palette();
        palette.setColor(QPalette::Button, QColor(200, 100, 50));
        memo.setPalette(palette);
        QFont font = memo.font();
        // Large bold digits have strokes wide enough to contain pixels of the pure font colour.
        // Smoothed edges blend with the background and would not match exactly.
        font.setPixelSize(30);
        font.setBold(true);
        memo.setFont(font);
        // Selects the palette entry that was given the unusual colour above, so that finding it in
        // the picture shows the role is used for the background.
        memo.setColorRole(QPalette::Button);
        memo.resize(200, 60);
        memo.show();
        memo.setText(QStringLiteral("1111"));
        const QColor green(0, 128, 0);
        memo.setFontColor(green);
        QCOMPARE(memo.fontColor(), green);
        // Grabs the viewport instead of the whole control, which leaves the frame and scroll bars
        // out of the picture.
        const QImage image = memo.viewport()->grab().toImage();
        // The pixel lies just inside the bottom right corner, away from the four digits, so it
        // shows the background.
        QCOMPARE(image.pixelColor(image.width() - 2, image.height() - 2), QColor(200, 100, 50));
        int greenPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == green) ++greenPixels;
        QVERIFY(greenPixels > 20);
    }

    void memoUndoesAndDeletesWholeCharacters() {
        TMemo memo;
        memo.show();
        memo.setText(QStringLiteral("7:2,4"));
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
        // setText left the caret at the start, and the typing is meant to continue the answer.
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&memo, QStringLiteral(",7"));
        // The emoji travels as the text of a single key event. keyClicks sends one event for each
        // UTF-16 unit and would split the pair.
        QTest::sendKeyEvent(QTest::Click, &memo, Qt::Key_unknown, emoji, Qt::NoModifier);
        QCOMPARE(memo.text(), QStringLiteral("7:2,4,7") + emoji);
        // One press has to remove both units. Removing one would leave half a character behind,
        // and the text would not equal "7:2,4,7".
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QCOMPARE(memo.text(), QStringLiteral("7:2,4,7"));
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo.text(), QStringLiteral("7:2,4,7") + emoji);
        // The limit of ten ends the loop even if undo remains available. The check after it shows
        // that undo goes back to the text that was set and not to the empty box before it.
        for (int i = 0; i < 10 && memo.document()->isUndoAvailable(); ++i)
            QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(memo.text(), QStringLiteral("7:2,4"));
        // How much one redo brings back depends on how the typing was grouped into undo steps, so
        // the check asks just for the first typed character, the comma.
        QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(memo.text().startsWith(QStringLiteral("7:2,4,")));
    }

    void memoHoldsLongTextAndTakesTyping() {
        TMemo memo;
        memo.show();
        const QString longText(200'000, QLatin1Char('1'));
        memo.setText(longText);
        QCOMPARE(memo.text().size(), longText.size());
        memo.setFocus();
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&memo, QStringLiteral("x"));
        QCOMPARE(memo.text().size(), longText.size() + 1);
        QVERIFY(memo.text().endsWith(QLatin1Char('x')));
        // The caret's line is scrolled into view.
        QVERIFY(memo.verticalScrollBar()->maximum() > 1000);
        // Allows the last position or the one before it. With a maximum of 5,000 the value must be
        // 4,999 or 5,000.
        QVERIFY(memo.verticalScrollBar()->value() > memo.verticalScrollBar()->maximum() - 2);
        QVERIFY(memo.viewport()->rect().contains(memo.cursorRect()));
    }

    void labelKeepsItsRightEdge_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("shorter") << QStringLiteral("Cevap:");
        QTest::newRow("longer") << QStringLiteral("A much longer caption:");
        QTest::newRow("empty") << QString();
    }
    void labelKeepsItsRightEdge() {
        QFETCH(QString, caption);
        QWidget window;
        auto* label = new TLabel(&window);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The right edge is 6 + 69 = 75, and each caption set later must leave it there.
        label->setGeometry(6, 4, 69, 13);
        label->setCaption(QStringLiteral("The Answer:"));
        QCOMPARE(label->geometry().x() + label->width(), 75);
        label->setCaption(caption);
        // The edge is computed as x plus width because QRect::right() gives one less for
        // historical reasons. A caption 40 pixels wide has to start at 35.
        QCOMPARE(label->geometry().x() + label->width(), 75);
        // The label shrinks or grows to its caption exactly, so an empty one has width 0 and
        // stands at 75.
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(caption));
    }

    void hidingTheFocusedButtonLeavesFocusOnTheWindow() {
        TForm form;
        auto* first = new TBitBtn(&form);
        auto* second = new TBitBtn(&form);
        auto* third = new TBitBtn(&form);
        // The chain first, second, third makes the third button the one Qt would normally pass the
        // focus to when the second is hidden.
        QWidget::setTabOrder(first, second);
        QWidget::setTabOrder(second, third);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        second->setFocus();
        QSignalSpy thirdClicks(third, &QPushButton::clicked);
        // If the focus moved on to the third button, a player who kept pressing Space would press
        // a control they had not chosen. The Space press below checks for that.
        second->hide();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&form));
        QTest::keyClick(&form, Qt::Key_Space);
        QCOMPARE(thirdClicks.count(), 0);
        // Tab starts again from the first control.
        QTest::keyClick(&form, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(first));
    }

    void glyphButtonsWithAnotherPaletteDrawTheirOwnFace() {
        // Glyph buttons share a cached picture of their face; the cache must tell palettes apart.
        QTemporaryDir folder;
        const QString glyphFile = writePicture(folder, QSize(9, 9), Qt::darkBlue);
        QVERIFY(!glyphFile.isEmpty());
        TForm form;
        auto* plain = new TBitBtn(&form);
        auto* tinted = new TBitBtn(&form);
        QPalette palette = tinted->palette();
        palette.setColor(QPalette::Button, QColor(200, 40, 40));
        tinted->setPalette(palette);
        // Glyph and size are the same for both buttons, so the palette is the one thing that can
        // separate their cached faces.
        for (TBitBtn* button : {plain, tinted}) {
            button->setGlyphFile(glyphFile);
            button->resize(40, 40);
        }
        tinted->move(50, 0);
        // At mid height and 8 pixels from the left, the point is clear of the border and of a
        // 9-pixel glyph in the middle, which would span about 15 to 24.
        const QPoint faceInside(8, 20);
        // The plain button is drawn first, so its face is there to be wrongly reused when the
        // tinted one is drawn.
        const QColor plainFace = plain->grab().toImage().pixelColor(faceInside);
        const QColor tintedFace = tinted->grab().toImage().pixelColor(faceInside);
        // The tinted button colour has a green value of 40 and the plain face is light. The
        // thresholds of 150 and 120 leave room for shading by the style.
        QCOMPARE_GT(plainFace.green(), 150);
        QCOMPARE_LT(tintedFace.green(), 120);  // drawn with its own red button colour
        QCOMPARE_GT(tintedFace.red(), 150);
    }

    void aNamedPictureSizesItsControlWhenFirstPainted() {
        TForm form;
        auto* image = new TImage(&form);
        image->setGeometry(4, 4, 10, 10);  // as the window description places it
        // The folder deletes its contents when it is destroyed. It lives to the end of the test,
        // past the first painting of the picture.
        QTemporaryDir folder;
        const QString pictureFile = writePicture(folder, QSize(30, 20), Qt::darkGreen);
        QVERIFY(!pictureFile.isEmpty());
        image->setPictureFile(pictureFile);
        // Until it is painted the control stays as placed.
        QCOMPARE(image->size(), QSize(10, 10));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The control takes its new size as it is painted, which can come after the window is
        // exposed, so the check is retried while events run.
        QTRY_COMPARE(image->size(), QSize(30, 20));
        // The control grows to the right and downwards from its top left corner.
        QCOMPARE(image->pos(), QPoint(4, 4));
        QCOMPARE(image->grab().toImage().pixelColor(15, 10), QColor(Qt::darkGreen));
    }

    void enterAndSpacePressAButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    // A plain QPushButton answers Space, but takes Return and Enter only when it is a default or
    // auto-default button. The three rows show that each key presses this one, and exactly once.
    void enterAndSpacePressAButton() {
        QFETCH(int, key);
        TForm form;
        auto* button = new TBitBtn(&form);
        form.show();
        // The button can receive the keyboard focus only once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        button->setFocus();
        QSignalSpy clicks(button, &QPushButton::clicked);
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(clicks.count(), 1);
    }

    void centredOnTheDesktop_data() {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QPoint>("expected");
        // Half the space left over on each side: (1280 - 434) / 2 = 423 and (1024 - 515) / 2 =
        // 254.5, rounded down to 254.
        QTest::newRow("fits") << QRect(0, 0, 1280, 1024) << QSize(434, 515) << QPoint(423, 254);
        // Centring would give negative offsets, -17 across and about -107 down, and put the title
        // bar off the screen. The window goes to the desktop's top left corner instead.
        QTest::newRow("too big") << QRect(0, 0, 400, 300) << QSize(434, 515) << QPoint(0, 0);
        // The desktop's own origin has to be added: 1280 + (1000 - 400) / 2 = 1580 across and (800
        // - 200) / 2 = 300 down.
        QTest::newRow("second screen") << QRect(1280, 0, 1000, 800) << QSize(400, 200) << QPoint(1580, 300);
    }
    void centredOnTheDesktop() {
        QFETCH(QRect, desktop);
        QFETCH(QSize, frame);
        QFETCH(QPoint, expected);
        // The calculation takes the desktop and frame as arguments, so these cases need neither a
        // real second screen nor a window.
        QCOMPARE(TForm::centredOn(desktop, frame), expected);
    }
};

// Supplies a main function that creates the QApplication the widgets need and runs the slots. The
// moc output is included after it because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestControls)
#include "test_controls.moc"
