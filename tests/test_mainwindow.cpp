// SPDX-License-Identifier: MIT
// The main window driven as a person would: mouse clicks on coins, keys on focused coins, Reset.
// Catches a click or key that turns the wrong coins or records the wrong answer line, a board
// that takes clicks once solved, a Reset that leaves anything behind, and pictures out of place.
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <random>

#include "facts.h"
#include "formfixture.h"
#include "instructions.h"
#include "puzzle/board.h"

namespace {

QString facesOnScreen() {
    QString out;
    for (int cell = 1; cell <= 16; ++cell) {
        if (cell > 1 && (cell - 1) % 4 == 0) out += QLatin1Char('/');
        const int visible = Form1->coinButton(cell)->isVisible() ? cell : cell + 16;
        out += puzzle::buttonFace(visible) == puzzle::Face::Heads ? QLatin1Char('H') : QLatin1Char('T');
    }
    return out;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FormFixture::setUpOnce(); }
    void init() { QVERIFY(fixture.start()); }
    void cleanup() { fixture.stop(); }

    void answerLineTextLinesUpWithItsLabel() {
        // The answer's digits stand on the same line as "The Answer:", within the pixel that a
        // Windows edit's own margin moves them.
        FormFixture::clickCell(5);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:5"));
        Form1->BitBtn33->setFocus();  // no caret in the picture
        const QImage window = Form1->grab().toImage();
        auto lowestInk = [&](QRect area, auto isInk) {
            int lowest = -1;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (isInk(window.pixelColor(x, y))) lowest = y;
            return lowest;
        };
        const int label =
            lowestInk(Form1->Label3->geometry(), [](QColor c) { return c.red() - c.green() > 60; });
        const QRect text(Form1->Memo1->viewport()->mapTo(Form1, QPoint(0, 0)),
                         Form1->Memo1->viewport()->size());
        const int digits = lowestInk(text, [](QColor c) { return c.lightness() < 100; });
        QVERIFY(label > 0 && digits > 0);
        QVERIFY2(qAbs(digits - label) <= 2,
                 qPrintable(QStringLiteral("digits end at y=%1, the label at y=%2").arg(digits).arg(label)));
    }

    void startState() {
        for (int cell = 1; cell <= 16; ++cell) {
            QVERIFY(Form1->coinButton(cell)->isVisible());
            QVERIFY(!Form1->coinButton(cell + 16)->isVisible());
        }
        QCOMPARE(facesOnScreen(), facts::startFaces());
        QVERIFY(!Form1->Panel1->isVisible());
        QVERIFY(!Form1->Edit1->isVisible());
        QVERIFY(!Form1->Edit2->isVisible());
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("0"));
        QCOMPARE(Form1->Edit1->text(), QString());
        QCOMPARE(Form1->Memo1->text(), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->Memo1));
        QVERIFY(!Form2->isVisible());
        QVERIFY(!Form3->isVisible());
        QCOMPARE(Form1->size(), QSize(432, 494));
        // Centred on the desktop, frame included (the offscreen platform gives it a thin frame).
        QVERIFY(Form1->frameGeometry().size() != Form1->size());
        QCOMPARE(Form1->frameGeometry().topLeft(),
                 TForm::centredOn(Form1->screen()->geometry(), Form1->frameGeometry().size()));
    }

    void answerLineAfterClicks() {
        QStringList writes;
        connect(Form1->Memo1, &TMemo::textChanged, this, [&] { writes << Form1->Memo1->text(); });
        FormFixture::clickCell(5);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:5"));
        FormFixture::clickCell(12);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("2:5,12"));
        // One refresh per field change, the count's first, each with the values of the moment.
        QCOMPARE(writes, (QStringList{"1:", "1:5", "2:5", "2:5,12"}));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("2"));
        QCOMPARE(Form1->Edit1->text(), QStringLiteral("5,12"));
    }

    void backButtonRecordsTheSameCell() {
        FormFixture::clickCell(3);
        QVERIFY(Form1->coinButton(19)->isVisible());
        QTest::mouseClick(Form1->coinButton(19), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("2:3,3"));
        QCOMPARE(facesOnScreen(), facts::startFaces());
    }

    void resetBeforeAnyClickLeavesTheLineEmpty() {
        QSignalSpy writes(Form1->Memo1, &TMemo::textChanged);
        QTest::mouseClick(Form1->BitBtn33, Qt::LeftButton);
        QCOMPARE(writes.count(), 0);
        QCOMPARE(Form1->Memo1->text(), QString());
    }

    void resetAfterClicks() {
        for (int cell : {1, 6, 16}) FormFixture::clickCell(cell);
        QTest::mouseClick(Form1->BitBtn33, Qt::LeftButton);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("0:"));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("0"));
        QCOMPARE(Form1->Edit1->text(), QString());
        QCOMPARE(facesOnScreen(), facts::startFaces());
    }

    void solvingShowsTheOverlayAndTurnsTheLineGreen() {
        const QColor ordinary = Form1->Memo1->fontColor();
        // The solution in another order than the cells': any order solves.
        QList<int> cells = facts::solution();
        std::ranges::rotate(cells, cells.begin() + cells.size() / 2);
        QStringList line;
        for (int cell : cells) {
            QVERIFY(!Form1->Panel1->isVisible());
            QCOMPARE(Form1->Memo1->fontColor(), ordinary);
            FormFixture::clickCell(cell);
            line << QString::number(cell);
        }
        QCOMPARE(Form1->Memo1->text(),
                 QStringLiteral("%1:%2").arg(cells.size()).arg(line.join(QLatin1Char(','))));
        QCOMPARE(Form1->Memo1->fontColor(), Form1->Memo1->property("solvedFontColor").value<QColor>());
        QVERIFY(Form1->Panel1->isVisible());
        // The overlay is on top: every coin centre now belongs to the solved picture.
        for (int cell = 1; cell <= 16; ++cell)
            QCOMPARE(Form1->childAt(FormFixture::cellCentre(cell)), static_cast<QWidget*>(Form1->Image3));

        // Mouse clicks where the coins are reach the picture, not the coins (the click goes
        // through the window, which routes it to the topmost control under the mouse).
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, FormFixture::cellCentre(6));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("7"));

        QTest::mouseClick(Form1->BitBtn33, Qt::LeftButton);
        QVERIFY(!Form1->Panel1->isVisible());
        QCOMPARE(Form1->Memo1->fontColor(), ordinary);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("0:"));
        QCOMPARE(Form1->childAt(FormFixture::cellCentre(6)), static_cast<QWidget*>(Form1->coinButton(6)));
    }

    void clicksThroughTheWindowReachTheCoinUnderTheMouse() {
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, FormFixture::cellCentre(6));
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:6"));
        // Where two buttons overlap by a pixel, the later one (cell 7) is on top.
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, QPoint(216, 200));
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("2:6,7"));
    }

    void noPressReachesACoinOnceSolved() {
        for (int cell : facts::solution()) FormFixture::clickCell(cell);
        QVERIFY(Form1->Panel1->isVisible());
        const QString solvedLine = Form1->Memo1->text();
        // Tab from the answer line reaches the Instructions button, then the coins again.
        QWidget* focused = nullptr;
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focused = QApplication::focusWidget();
            if (qobject_cast<TBitBtn*>(focused) && focused != Form1->BitBtn33 && focused != Form1->BitBtn34)
                break;
        }
        QVERIFY(qobject_cast<TBitBtn*>(focused));
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(focused, key);
        QCOMPARE(Form1->Memo1->text(), solvedLine);
        QCOMPARE(facesOnScreen(), QStringLiteral("TTTT/TTTT/TTTT/TTTT"));
        QVERIFY(Form1->Panel1->isVisible());
        QCOMPARE(Form1->Memo1->fontColor(), Form1->Memo1->property("solvedFontColor").value<QColor>());
    }

    void keyboardPlay() {
        // Tab from the answer line: Instructions, then round to the first coin.
        Form1->BitBtn1->setFocus();
        QTest::keyClick(Form1->BitBtn1, Qt::Key_Space);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:1"));
        // The pressed coin is hidden; the window keeps the focus, so Space presses nothing.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1));
        QTest::keyClick(Form1, Qt::Key_Space);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:1"));
        // The next Tab starts from the first shown control in the tab order: cells 1 to 5
        // turned over, so their front buttons are hidden, and cell 6 comes first.
        QTest::keyClick(Form1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form1->BitBtn6));
        QTest::keyClick(Form1->BitBtn6, Qt::Key_Return);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("2:1,6"));
    }

    void tabOrder() {
        // From the first coin, Tab visits the shown coins in cell order, then Reset, then the
        // answer line and the Instructions button (the hidden fields are skipped).
        Form1->BitBtn1->setFocus();
        QList<QWidget*> visited{QApplication::focusWidget()};
        for (int i = 0; i < 18; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget();
        }
        QList<QWidget*> expected;
        for (int cell = 1; cell <= 16; ++cell) expected << Form1->coinButton(cell);
        expected << Form1->BitBtn33 << Form1->Memo1 << Form1->BitBtn34;
        QCOMPARE(visited, expected);
    }

    void picturesLandWhereTheLayoutPutsThem() {
        const QImage heads(QStringLiteral(":/heads.bmp"));
        const QImage tails(QStringLiteral(":/tails.bmp"));
        const QImage englishFlag(QStringLiteral(":/flag-en.bmp"));
        const QImage solvedPicture(QStringLiteral(":/solved.jpg"));
        QVERIFY(!heads.isNull() && !tails.isNull() && !englishFlag.isNull() && !solvedPicture.isNull());
        const QList<QPoint> insideCoin{{50, 50}, {20, 50}, {80, 50}, {50, 15}, {50, 85}, {35, 65}};
        // A glyph is drawn in the middle of its button.
        auto glyphOrigin = [&heads](int cell) {
            const QRect button = Form1->coinButton(cell)->geometry();
            return button.topLeft() +
                   QPoint(button.width() - heads.width(), button.height() - heads.height()) / 2;
        };

        QImage shot = Form1->grab().toImage();
        for (int cell = 1; cell <= 16; ++cell) {
            const QImage& face = puzzle::frontFace(cell) == puzzle::Face::Heads ? heads : tails;
            for (const QPoint& p : insideCoin) QCOMPARE(shot.pixel(glyphOrigin(cell) + p), face.pixel(p));
            // Outside the coin the button face shows through the transparent colour.
            QCOMPARE(QColor(shot.pixel(glyphOrigin(cell) + QPoint(1, 99))),
                     Form1->palette().color(QPalette::Button));
        }
        // The flags start one pixel above the window and lose their top row.
        for (const QPoint& p : {QPoint(0, 0), QPoint(11, 7), QPoint(23, 14), QPoint(5, 3)})
            QCOMPARE(shot.pixel(QPoint(374, 0) + p), englishFlag.pixel(p + QPoint(0, 1)));

        for (int cell : facts::solution()) FormFixture::clickCell(cell);
        shot = Form1->grab().toImage();
        // The solved picture lies over the grid: its coins sit exactly on the coins' places.
        const QPoint pictureOrigin = Form1->Image3->mapTo(Form1, QPoint(0, 0));
        for (int cell = 1; cell <= 16; ++cell)
            for (const QPoint& p : insideCoin) {
                const QPoint at = glyphOrigin(cell) + p;
                QCOMPARE(shot.pixel(at), solvedPicture.pixel(at - pictureOrigin));
            }
    }

    void instructionsDisableTheMainWindowWithoutGreyingIt_data() { FormFixture::addLanguageRows(); }
    void instructionsDisableTheMainWindowWithoutGreyingIt() {
        QFETCH(int, index);
        const texts::Language& language = FormFixture::languageAt(index);
        if (index > 0) FormFixture::clickThroughWindow(FormFixture::flagAt(index));
        FormFixture::clickCell(5);
        FormFixture::clickThroughWindow(Form1->BitBtn34);
        TForm* opened = instructionsWindow(language);
        QVERIFY(opened->isVisible());

        // Clicks and keys that come to the main window change nothing.
        FormFixture::clickThroughWindow(FormFixture::visibleCoin(7));
        FormFixture::clickThroughWindow(Form1->BitBtn33);
        for (TImage* flag : Form1->flags())
            if (flag != FormFixture::flagAt(index)) FormFixture::clickThroughWindow(flag);
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Space);
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:5"));
        QCOMPARE(Form1->BitBtn34->text(), qText(language.instructions));
        // It looks the same: nothing greyed.
        QVERIFY(Form1->isEnabled());
        for (const QWidget* control : Form1->findChildren<QWidget*>()) QVERIFY(control->isEnabled());

        // Closed, the instructions window gives the main window its input back.
        QVERIFY(opened->close());
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        FormFixture::clickThroughWindow(FormFixture::visibleCoin(7));
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("2:5,7"));
    }

    void longRunKeepsEveryEntry() {
        // Random cells, never the one that would solve, so every click counts.
        std::mt19937 random(20000);
        std::uniform_int_distribution<int> anyCell(1, 16);
        puzzle::Position position = puzzle::Position::initial();
        QString expected;
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= 20000; ++i) {
            int cell = anyCell(random);
            puzzle::Position next = position;
            next.click(cell);
            if (next.solved()) {
                cell = cell % 16 + 1;
                next = position;
                next.click(cell);
            }
            position = next;
            FormFixture::visibleCoin(cell)->click();
            if (i > 1) expected += QLatin1Char(',');
            expected += QString::number(cell);
        }
        qInfo("20000 clicks took %lld ms", static_cast<long long>(timer.elapsed()));
        QCOMPARE(Form1->Edit2->text(), QStringLiteral("20000"));
        QCOMPARE(Form1->Edit1->text(), expected);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("20000:") + expected);
    }

private:
    FormFixture fixture;
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
