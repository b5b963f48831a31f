// What a screen reader is told: every shown coin says its cell and face, the answer line is
// named by its label and reads as editable text, and the other controls have names.
#include <QAccessible>
#include <QTest>
#include <random>

#include "formfixture.h"
#include "puzzle/board.h"

namespace {

QString nameOf(QObject* object) { return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name); }

QString faceWord(puzzle::Face face) { return face == puzzle::Face::Heads ? QStringLiteral("heads") : QStringLiteral("tails"); }

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FormFixture::setUpOnce(); }
    void init() { QVERIFY(fixture.start()); }
    void cleanup() { fixture.stop(); }

    void shownCoinsTellTheirCellAndFaceAfterEveryClick() {
        std::mt19937 random(5);
        std::uniform_int_distribution<int> anyCell(1, 16);
        puzzle::Position position = puzzle::Position::initial();
        for (int click = 0; click <= 60; ++click) {
            for (int cell = 1; cell <= 16; ++cell) {
                QAccessibleInterface* coin = QAccessible::queryAccessibleInterface(FormFixture::visibleCoin(cell));
                QVERIFY(!coin->state().invisible);
                QCOMPARE(coin->role(), QAccessible::Button);
                QCOMPARE(coin->text(QAccessible::Name),
                         QStringLiteral("Cell %1: %2").arg(cell).arg(faceWord(position.face(cell))));
            }
            int cell = anyCell(random);
            puzzle::Position next = position;
            next.click(cell);
            if (next.solved()) continue;
            FormFixture::clickCell(cell);
            position = next;
        }
    }

    void answerLineIsNamedByItsLabelAndReadsAsText() {
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(Form1->Memo1);
        QCOMPARE(line->role(), QAccessible::EditableText);
        QVERIFY(line->state().editable);
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("The Answer:"));
        FormFixture::clickCell(5);
        FormFixture::clickCell(12);
        QCOMPARE(line->text(QAccessible::Value), QStringLiteral("2:5,12"));
        QAccessibleTextInterface* text = line->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 6);
        QCOMPARE(text->text(2, 6), QStringLiteral("5,12"));
        text->setSelection(0, 0, 1);
        QCOMPARE(Form1->Memo1->textCursor().selectedText(), QStringLiteral("2"));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("Cevap:"));
    }

    void otherControlsHaveNames() {
        QCOMPARE(nameOf(Form1->Image1), QStringLiteral("English"));
        QCOMPARE(nameOf(Form1->Image2), QString::fromUtf8("Türkçe"));
        QCOMPARE(nameOf(Form1->BitBtn33), QStringLiteral("Reset"));
        QCOMPARE(nameOf(Form1->BitBtn34), QStringLiteral("Instructions"));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(nameOf(Form1->BitBtn33), QString::fromUtf8("Sıfırla"));
        QCOMPARE(nameOf(Form1->BitBtn34), QString::fromUtf8("Açıklamalar"));
    }

private:
    FormFixture fixture;
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
