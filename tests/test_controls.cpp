// The control layer's promises: no event on an unchanged value, synchronous change events,
// no length limit, and the behaviours each control adds to its Qt widget.
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <random>

#include "tbitbtn.h"
#include "tedit.h"
#include "tform.h"
#include "tlabel.h"
#include "tmemo.h"

class TestControls : public QObject {
    Q_OBJECT

private slots:
    void editFiresOnlyOnRealChangesBeforeReturning() {
        TEdit edit;  // never shown: hidden fields must behave the same
        int seenInHandler = -1;
        QObject::connect(&edit, &TEdit::changed, [&] { seenInHandler = edit.text().size(); });
        QSignalSpy spy(&edit, &TEdit::changed);
        edit.setText(QStringLiteral("12"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(seenInHandler, 2);
        edit.setText(QStringLiteral("12"));
        QCOMPARE(spy.count(), 1);
        edit.append(u",3");
        QCOMPARE(spy.count(), 2);
        QCOMPARE(seenInHandler, 4);
        edit.append(u"");
        QCOMPARE(spy.count(), 2);
        edit.setText(QString());
        QCOMPARE(spy.count(), 3);
        QCOMPARE(edit.text(), QString());
    }

    void editKeepsTextPastTheLineEditLimit() {
        TEdit edit;
        edit.show();
        const QString longText(100'000, QLatin1Char('7'));
        edit.setText(longText);
        QCOMPARE(edit.text().size(), longText.size());
        QCOMPARE(edit.editor()->text().size(), longText.size());
        // A change past the old limit still counts as a change.
        QSignalSpy spy(&edit, &TEdit::changed);
        edit.setText(longText + QLatin1Char('8'));
        QCOMPARE(spy.count(), 1);
        QVERIFY(edit.text().endsWith(QLatin1Char('8')));
    }

    void editShowsWhatItHeldWhileHiddenAndTakesTyping() {
        QWidget window;
        auto* edit = new TEdit(&window);
        edit->hide();
        window.show();
        edit->setText(QStringLiteral("abc"));
        edit->show();
        QVERIFY(edit->editor());
        QCOMPARE(edit->editor()->text(), QStringLiteral("abc"));
        QSignalSpy spy(edit, &TEdit::changed);
        edit->editor()->setFocus();
        edit->editor()->end(false);
        QTest::keyClicks(edit->editor(), QStringLiteral("d"));
        QCOMPARE(edit->text(), QStringLiteral("abcd"));
        QCOMPARE(spy.count(), 1);
    }

    void memoSameTextKeepsCursorSelectionAndScroll() {
        TMemo memo;
        memo.setBreakAnywhere(true);
        memo.resize(120, 40);
        memo.show();
        QString text;
        for (int i = 1; i <= 400; ++i) text += QString::number(i % 16 + 1) + QLatin1Char(',');
        QSignalSpy spy(&memo, &TMemo::changed);
        memo.setText(text);
        QCOMPARE(spy.count(), 1);
        memo.setSelection(40, 45);
        memo.verticalScrollBar()->setValue(5);
        memo.setText(text);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(memo.selectionStart(), 40);
        QCOMPARE(memo.cursorPosition(), 45);
        QCOMPARE(memo.verticalScrollBar()->value(), 5);
        // A different text starts again at the top.
        memo.setText(text + QLatin1Char('9'));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(memo.verticalScrollBar()->value(), 0);
        QCOMPARE(memo.cursorPosition(), 0);
    }

    void memoWrapsLikeItsWidth_data() {
        QTest::addColumn<bool>("anywhere");
        QTest::addColumn<QString>("text");
        QTest::newRow("answer line") << true << QStringLiteral("123:") + QStringLiteral("1,12,").repeated(300);
        QTest::newRow("words") << false << QStringLiteral("When you click any coin, all the coins turn. ").repeated(40);
    }
    void memoWrapsLikeItsWidth() {
        // Every wrapped line fits the box, and the next character would not have fitted.
        QFETCH(bool, anywhere);
        QFETCH(QString, text);
        TMemo memo;
        memo.setBreakAnywhere(anywhere);
        memo.resize(200, 60);
        memo.show();
        memo.setText(text);
        const int width = memo.viewport()->width() - 4;
        const QFontMetricsF metrics(memo.font());
        QVERIFY(memo.lineCount() > 10);
        // Walk the lines through the caret: Home and End of each line.
        memo.setFocus();
        int joined = 0;
        QString rebuilt;
        for (int line = 0; line < memo.lineCount(); ++line) {
            memo.setSelection(0, 0);
            for (int i = 0; i < line; ++i) QTest::keyClick(&memo, Qt::Key_Down);
            QTest::keyClick(&memo, Qt::Key_Home);
            const int start = memo.cursorPosition();
            QTest::keyClick(&memo, Qt::Key_End);
            const int end = memo.cursorPosition();
            QCOMPARE(start, joined);
            const QString piece = text.mid(start, end - start);
            qreal used = 0;
            for (QChar c : piece) used += metrics.horizontalAdvance(c);
            qreal trailingSpace = 0;
            for (int i = static_cast<int>(piece.size()) - 1; i >= 0 && piece.at(i) == QLatin1Char(' '); --i)
                trailingSpace += metrics.horizontalAdvance(piece.at(i));
            QVERIFY2(used - trailingSpace <= width, qPrintable(piece));
            if (anywhere && end < text.size()) QVERIFY(used + metrics.horizontalAdvance(text.at(end)) > width);
            rebuilt += piece;
            joined = end;
        }
        QCOMPARE(rebuilt, text);
    }

    void memoRelaysOutOnlyWhatChangedYetAgreesWithAFreshLayout_data() {
        QTest::addColumn<bool>("anywhere");
        QTest::newRow("answer lines") << true;
        QTest::newRow("words and line breaks") << false;
    }
    void memoRelaysOutOnlyWhatChangedYetAgreesWithAFreshLayout() {
        // Changes like a game's (count at the front, cells at the end) and like a player's
        // (anywhere), each compared with a memo that lays the same text out from scratch.
        QFETCH(bool, anywhere);
        std::mt19937 random(anywhere ? 3 : 4);
        const QStringList pieces = anywhere ? QStringList{"1", "12", ",", "7", ":", "16,"}
                                            : QStringList{"coin ", "tails ", "\n", " ", "turns", "x", "12,3"};
        auto randomText = [&](int n) {
            QString t;
            for (int i = 0; i < n; ++i) t += pieces.at(int(random() % pieces.size()));
            return t;
        };
        TMemo memo;
        memo.setBreakAnywhere(anywhere);
        memo.resize(160, 60);
        memo.show();
        QString text = randomText(300);
        memo.setText(text);
        for (int round = 0; round < 400; ++round) {
            const int size = int(text.size());
            const int at = int(random() % (size + 1));
            const int removed = std::min(size - at, int(random() % 12));
            switch (random() % 4) {
            case 0: text += randomText(1 + int(random() % 3)); break;               // append
            case 1: text.replace(0, std::min(size, int(random() % 4)), randomText(1)); break;  // front
            case 2: text.replace(at, removed, randomText(int(random() % 3))); break;  // anywhere
            default: text.insert(at, randomText(1)); break;
            }
            memo.setText(text);
            TMemo fresh;
            fresh.setBreakAnywhere(anywhere);
            fresh.resize(memo.size());
            fresh.show();
            fresh.setText(text);
            QCOMPARE(memo.lineCount(), fresh.lineCount());
            for (int line = 0; line < fresh.lineCount(); ++line)
                QCOMPARE(memo.lineStart(line), fresh.lineStart(line));
        }
    }

    void memoEditing() {
        TMemo memo;
        memo.resize(200, 60);
        memo.show();
        memo.setText(QStringLiteral("3:1,2,3"));
        memo.setFocus();
        QSignalSpy spy(&memo, &TMemo::changed);
        QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(&memo, QStringLiteral(",4"));
        QCOMPARE(memo.text(), QStringLiteral("3:1,2,3,4"));
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QCOMPARE(memo.text(), QStringLiteral("3:1,2,3,"));
        QTest::keyClick(&memo, Qt::Key_Home);
        QTest::keyClick(&memo, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&memo, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(memo.selectedText(), QStringLiteral("3:"));
        QTest::keyClick(&memo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3:"));
        QTest::keyClick(&memo, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(memo.selectedText(), memo.text());
        QTest::keyClicks(&memo, QStringLiteral("x"));
        QCOMPARE(memo.text(), QStringLiteral("x"));
        QVERIFY(spy.count() >= 3);
    }

    void memoSelectsWithTheMouse() {
        TMemo memo;
        memo.resize(300, 40);
        memo.show();
        memo.setText(QStringLiteral("7:2,4,7,10,11,12,13"));
        QTest::mousePress(memo.viewport(), Qt::LeftButton, {}, QPoint(1, 5));
        QTest::mouseMove(memo.viewport(), QPoint(290, 5));
        QTest::mouseRelease(memo.viewport(), Qt::LeftButton, {}, QPoint(290, 5));
        QCOMPARE(memo.selectedText(), memo.text());
    }

    void memoTakesTypingAndHoldsLongText() {
        TMemo memo;
        memo.setBreakAnywhere(true);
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
        QCOMPARE(memo.firstVisibleLine(), memo.verticalScrollBar()->maximum());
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
        label->setGeometry(6, 4, 69, 13);
        label->setCaption(QStringLiteral("The Answer:"));
        QCOMPARE(label->geometry().x() + label->width(), 75);
        label->setCaption(caption);
        QCOMPARE(label->geometry().x() + label->width(), 75);
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(caption));
    }

    void hidingTheFocusedButtonLeavesFocusOnTheWindow() {
        TForm form;
        auto* first = new TBitBtn(&form);
        auto* second = new TBitBtn(&form);
        auto* third = new TBitBtn(&form);
        QWidget::setTabOrder(first, second);
        QWidget::setTabOrder(second, third);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        second->setFocus();
        QSignalSpy thirdClicks(third, &QPushButton::clicked);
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
        QVERIFY(folder.isValid());
        const QString glyphFile = folder.filePath(QStringLiteral("glyph.png"));
        QImage glyph(9, 9, QImage::Format_RGB32);
        glyph.fill(Qt::darkBlue);
        QVERIFY(glyph.save(glyphFile));
        TForm form;
        auto* plain = new TBitBtn(&form);
        auto* tinted = new TBitBtn(&form);
        QPalette palette = tinted->palette();
        palette.setColor(QPalette::Button, QColor(200, 40, 40));
        tinted->setPalette(palette);
        for (TBitBtn* button : {plain, tinted}) {
            button->setGlyphFile(glyphFile);
            button->resize(40, 40);
        }
        tinted->move(50, 0);
        const QPoint faceInside(8, 20);
        const QColor plainFace = plain->grab().toImage().pixelColor(faceInside);
        const QColor tintedFace = tinted->grab().toImage().pixelColor(faceInside);
        QCOMPARE_GT(plainFace.green(), 150);
        QCOMPARE_LT(tintedFace.green(), 120);  // drawn with its own red button colour
        QCOMPARE_GT(tintedFace.red(), 150);
    }

    void enterAndSpacePressAButton_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }
    void enterAndSpacePressAButton() {
        QFETCH(int, key);
        TForm form;
        auto* button = new TBitBtn(&form);
        form.show();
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
        QTest::newRow("fits") << QRect(0, 0, 1280, 1024) << QSize(434, 515) << QPoint(423, 254);
        QTest::newRow("too big") << QRect(0, 0, 400, 300) << QSize(434, 515) << QPoint(0, 0);
        QTest::newRow("second screen") << QRect(1280, 0, 1000, 800) << QSize(400, 200) << QPoint(1580, 300);
    }
    void centredOnTheDesktop() {
        QFETCH(QRect, desktop);
        QFETCH(QSize, frame);
        QFETCH(QPoint, expected);
        QCOMPARE(TForm::centredOn(desktop, frame), expected);
    }
};

QTEST_MAIN(TestControls)
#include "test_controls.moc"
