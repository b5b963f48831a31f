// SPDX-License-Identifier: MIT
// What a screen reader is told, in process: every shown coin says its cell and face in the
// language shown, the flags are buttons it can press, the answer line is named by its label,
// reads as editable text and is described as solved once the board is, and the other controls
// have names. tests/screen_reader_bus.py checks the same over the real accessibility bus.
// Catches a control a screen reader cannot name or press, a coin named in the wrong language or
// with the wrong face, and a win it is not told of.
#include <QAccessible>
#include <QTest>
#include <random>

#include "facts.h"
#include "formfixture.h"
#include "language.h"
#include "puzzle/board.h"
#include "tannouncer.h"

namespace {

QAccessibleInterface* accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
QString nameOf(QObject* object) { return accessible(object)->text(QAccessible::Name); }

// A coin's name as the table words it, for the face the independent model says it shows.
QString expectedCoinName(const texts::Language& language, int cell, puzzle::Face face) {
    return qText(language.coinName)
        .arg(cell)
        .arg(qText(face == puzzle::Face::Heads ? language.heads : language.tails));
}

void pressThroughAccessibility(QObject* control) {
    QAccessibleActionInterface* actions = accessible(control)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

const QList<int> kSolvingCells = facts::solution();

// The announcer's notifications in the order they are shown: a screen reader speaks a
// notification as it appears.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(TAnnouncer* announcer) {
        for (QWidget* notification : announcer->findChildren<TAnnouncerNotification*>())
            notification->installEventFilter(this);
    }
    QList<QWidget*> shown;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show) shown.append(static_cast<QWidget*>(object));
        return false;
    }
};

// Plays a short script of what a player does: "c5" clicks cell 5, "k5" presses it with Space
// from the keyboard, "win" clicks the solving cells, "tr"/"en" click a flag, "reset" clicks Reset,
// "F2" presses the board key where the focus is (which it must leave there), "pause" is the player
// pausing long enough for the next press to be told at once (TAnnouncer::kQuickMs).
void play(const QString& script) {
    for (const QString& action : script.split(u' ', Qt::SkipEmptyParts)) {
        if (action == QLatin1String("pause")) {
            QTest::qWait(TAnnouncer::kQuickMs);
        } else if (action == QLatin1String("F2")) {
            // After a press by keyboard the pressed coin has hidden, and no control has the focus.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : Form1, Qt::Key_F2);
            QCOMPARE(QApplication::focusWidget(), focus);
        } else if (action == QLatin1String("win")) {
            for (int cell : kSolvingCells) FormFixture::clickCell(cell);
        } else if (action == QLatin1String("tr") || action == QLatin1String("en")) {
            QTest::mouseClick(action == QLatin1String("tr") ? Form1->Image2 : Form1->Image1, Qt::LeftButton);
        } else if (action == QLatin1String("reset")) {
            QTest::mouseClick(Form1->BitBtn33, Qt::LeftButton);
        } else {
            const int cell = action.mid(1).toInt();
            if (action.startsWith(u'c')) {
                FormFixture::clickCell(cell);
            } else {
                TBitBtn* coin = FormFixture::visibleCoin(cell);
                coin->setFocus(Qt::TabFocusReason);
                QTest::keyClick(coin, Qt::Key_Space);
            }
        }
    }
}

}  // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FormFixture::setUpOnce(); }
    void init() { QVERIFY(fixture.start()); }
    void cleanup() { fixture.stop(); }

    void shownCoinsTellTheirCellAndFaceAfterEveryClick() {
        // Clicks and language switches at random; every shown coin is checked after each.
        std::mt19937 random(5);
        std::uniform_int_distribution<int> anyCell(1, 16);
        std::uniform_int_distribution<int> anyAction(0, 5);
        puzzle::Position position = puzzle::Position::initial();
        const texts::Language* language = &texts::english;
        for (int step = 0; step <= 80; ++step) {
            for (int cell = 1; cell <= 16; ++cell) {
                QAccessibleInterface* coin = accessible(FormFixture::visibleCoin(cell));
                QVERIFY(!coin->state().invisible);
                QCOMPARE(coin->role(), QAccessible::Button);
                QCOMPARE(coin->text(QAccessible::Name),
                         expectedCoinName(*language, cell, position.face(cell)));
            }
            const int action = anyAction(random);
            if (action == 0 || action == 1) {
                QTest::mouseClick(action == 0 ? Form1->Image1 : Form1->Image2, Qt::LeftButton);
                language = action == 0 ? &texts::english : &texts::turkish;
                continue;
            }
            const int cell = anyCell(random);
            puzzle::Position next = position;
            next.click(cell);
            if (next.solved()) continue;
            FormFixture::clickCell(cell);
            position = next;
        }
    }

    // The first language's flag is pressed after a switch to the second, back to where it started.
    void flagsAreButtonsThatSwitchTheLanguage_data() { FormFixture::addLanguageRows(); }
    void flagsAreButtonsThatSwitchTheLanguage() {
        QFETCH(int, index);
        TImage* flag = FormFixture::flagAt(index);
        const texts::Language& language = FormFixture::languageAt(index);
        if (index == 0) QTest::mouseClick(FormFixture::flagAt(1), Qt::LeftButton);
        FormFixture::clickCell(5);
        QCOMPARE(accessible(flag)->role(), QAccessible::Button);
        pressThroughAccessibility(flag);
        // What the click does: the five texts and the names, and nothing of the game.
        QCOMPARE(Form1->BitBtn34->text(), qText(language.instructions));
        QCOMPARE(Form1->Label3->text(), qText(language.answerLabel));
        QCOMPARE(Form1->windowTitle(), qText(language.caption));
        QCOMPARE(nameOf(Form1->Memo1), qText(language.answerLabel));
        QCOMPARE(nameOf(FormFixture::visibleCoin(5)), expectedCoinName(language, 5, puzzle::Face::Heads));
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:5"));
    }

    void nothingCanBePressedWhileTheInstructionsAreOpen() {
        // As with a click: the instructions window is modal.
        QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
        QVERIFY(Form3->isVisible());
        for (QWidget* control :
             std::initializer_list<QWidget*>{Form1->BitBtn5, Form1->BitBtn33, Form1->BitBtn34, Form1->Image2})
            pressThroughAccessibility(control);
        QTest::qWait(300);  // a pressed button clicks after 100 ms
        QCOMPARE(Form1->Memo1->text(), QString());
        QVERIFY(Form1->BitBtn5->isVisible());
        QCOMPARE(Form1->BitBtn34->text(), qText(texts::english.instructions));
        QCOMPARE(nameOf(FormFixture::visibleCoin(5)),
                 expectedCoinName(texts::english, 5, puzzle::Face::Tails));
        QVERIFY(!Form2->isVisible());
        QVERIFY(Form3->close());
        pressThroughAccessibility(Form1->BitBtn6);
        QTRY_COMPARE(Form1->Memo1->text(), QStringLiteral("1:6"));
    }

    // The events that tell each change are checked on the bus (tests/screen_reader_bus.py): Qt
    // sends none on the offscreen platform.
    void theWinIsToldByTheAnswerLineWithoutMovingTheFocus() {
        QAccessibleInterface* line = accessible(Form1->Memo1);
        for (int cell : kSolvingCells.first(6)) FormFixture::clickCell(cell);
        QCOMPARE(line->text(QAccessible::Description), QString());
        QWidget* focus = QApplication::focusWidget();
        FormFixture::clickCell(kSolvingCells.last());
        QVERIFY(Form1->Panel1->isVisible());
        QCOMPARE(line->text(QAccessible::Description), qText(texts::english.solved));
        QCOMPARE(QApplication::focusWidget(), focus);
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(line->text(QAccessible::Description), qText(texts::turkish.solved));
        QTest::mouseClick(Form1->BitBtn33, Qt::LeftButton);
        QCOMPARE(line->text(QAccessible::Description), QString());
        // A win after a switch is told in the language shown.
        for (int cell : kSolvingCells) FormFixture::clickCell(cell);
        QCOMPARE(line->text(QAccessible::Description), qText(texts::turkish.solved));
    }

    // What the announcer says after each press, Reset and flag: what a sighted player reads off
    // the window then. Each is said once (the announcer is shown once per announcement), except
    // that of presses quicker than TAnnouncer::kQuickMs apart (a script plays at once) only the
    // first and, once they stop, the last are said; a flag or the board key then is newer than
    // the press waiting, which is not said.
    void pressesResetAndFlagsAreAnnounced_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("announcement");
        QTest::addColumn<int>("announcements");
        // The answer line, then the coins still showing heads (or the win), in the language shown.
        const auto told = [](const texts::Language& language, const char* line, int heads) {
            const QString board = heads == 0 ? qText(language.solved) : qText(language.headsShown).arg(heads);
            return *line ? QString::fromLatin1(line) + QStringLiteral(". ") + board : board;
        };
        const texts::Language& en = texts::english;
        const texts::Language& tr = texts::turkish;
        QTest::newRow("nothing yet") << "" << QString() << 0;
        QTest::newRow("a click") << "c5" << told(en, "1:5", 8) << 1;
        QTest::newRow("a key press") << "k2" << told(en, "1:2", 6) << 1;
        QTest::newRow("two presses") << "k2 c4" << told(en, "2:2,4", 7) << 2;
        QTest::newRow("in Turkish") << "tr c5" << told(tr, "1:5", 8) << 2;
        QTest::newRow("the win") << "win" << told(en, "7:2,4,7,10,11,12,13", 0) << 2;
        QTest::newRow("the win in Turkish") << "tr win" << told(tr, "7:2,4,7,10,11,12,13", 0) << 3;
        QTest::newRow("a key press once solved is not told")
            << "win k5" << told(en, "7:2,4,7,10,11,12,13", 0) << 2;
        QTest::newRow("Reset after a click") << "c5 reset" << told(en, "0:", 9) << 2;
        QTest::newRow("Reset before any click") << "reset" << told(en, "", 9) << 1;
        QTest::newRow("Reset once solved") << "win reset" << told(en, "0:", 9) << 2;
        // A flag tells the language now shown by the flag's own name.
        QTest::newRow("the Turkish flag") << "tr" << QString::fromUtf8("Türkçe") << 1;
        QTest::newRow("the flag shown already") << "tr tr" << QString::fromUtf8("Türkçe") << 2;
        QTest::newRow("back to English") << "c5 tr en" << QStringLiteral("English") << 3;
        // The board key: the cells showing heads in cell order, in the language shown.
        QTest::newRow("the board key at the start")
            << "F2" << QStringLiteral("Heads: 1, 2, 4, 6, 8, 13, 14, 15, 16") << 1;
        QTest::newRow("the board key on a coin, in Turkish")
            << "tr k5 F2" << QStringLiteral("Tura: 2, 4, 5, 7, 9, 14, 15, 16") << 3;
        QTest::newRow("the board key twice")
            << "c5 F2 F2" << QStringLiteral("Heads: 2, 4, 5, 7, 9, 14, 15, 16") << 3;
        QTest::newRow("the board key once solved") << "win F2" << qText(texts::english.solved) << 2;
    }
    void pressesResetAndFlagsAreAnnounced() {
        QFETCH(QString, script);
        QFETCH(QString, announcement);
        QFETCH(int, announcements);
        ShowCounter counter(Form1->Announcer1);
        play(script);
        QTRY_VERIFY(!Form1->Announcer1->pressWaiting());
        QCOMPARE(Form1->Announcer1->announcement(), announcement);
        QCOMPARE(counter.shown.size(), announcements);
        // Never in the player's way: it takes no focus and covers nothing.
        QCOMPARE(Form1->Announcer1->focusPolicy(), Qt::NoFocus);
        QVERIFY(Form1->Announcer1->size().isEmpty());
        if (counter.shown.isEmpty()) return;
        QWidget* told = counter.shown.back();
        QAccessibleInterface* notification = accessible(told);
        QCOMPARE(notification->role(), QAccessible::Notification);
        QCOMPARE(notification->text(QAccessible::Name), announcement);
        QVERIFY(told->isVisible());
        QCOMPARE(told->focusPolicy(), Qt::NoFocus);
        QVERIFY(told->size().isEmpty());
    }

    // A screen reader reads a notification's name when it comes to the "shown" event, which can be
    // after the next presses (on a busy machine, even presses a pause apart): each of the last three
    // sentences told is still there, at its own notification, to be read.
    void theLastSentencesWaitToBeRead_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("waiting");  // the last three sentences, oldest first
        const QString count = qText(texts::english.headsShown);
        QTest::newRow("two presses") << "c5 pause k2"
                                     << QStringList{QStringLiteral("1:5. ") + count.arg(8),
                                                    QStringLiteral("2:5,2. ") + count.arg(9)};
        QTest::newRow("three presses")
            << "c5 pause k2 pause c4"
            << QStringList{QStringLiteral("1:5. ") + count.arg(8), QStringLiteral("2:5,2. ") + count.arg(9),
                           QStringLiteral("3:5,2,4. ") + count.arg(10)};
        QTest::newRow("a press, the board key, a flag and Reset")
            << "c5 pause c4 F2 tr reset"
            << QStringList{QStringLiteral("Heads: 1, 3, 5, 7, 8, 9, 12, 14, 15"), QString::fromUtf8("Türkçe"),
                           QStringLiteral("0:. ") + qText(texts::turkish.headsShown).arg(9)};
    }
    void theLastSentencesWaitToBeRead() {
        QFETCH(QString, script);
        QFETCH(QStringList, waiting);
        ShowCounter counter(Form1->Announcer1);
        play(script);
        QTRY_VERIFY(!Form1->Announcer1->pressWaiting());
        const QList<QWidget*> last = counter.shown.mid(counter.shown.size() - waiting.size());
        QStringList names;
        for (QWidget* notification : last) {
            QVERIFY2(last.count(notification) == 1, "one notification carries two of the last sentences");
            QVERIFY(notification->isVisible());
            names.append(accessible(notification)->text(QAccessible::Name));
        }
        QCOMPARE(names, waiting);
    }

    // A screen reader reads the title from the window and the credit line from the status bar.
    void windowsAreFramesAndTheStatusBarHasItsText() {
        for (QWidget* window :
             {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form3)}) {
            QCOMPARE(accessible(window)->role(), QAccessible::Window);
            QCOMPARE(nameOf(window), window->windowTitle());
        }
        QAccessibleInterface* bar = accessible(Form1->StatusBar1);
        QCOMPARE(bar->role(), QAccessible::StatusBar);
        QCOMPARE(bar->text(QAccessible::Name),
                 QStringLiteral("Made by the Heads-Tails team with C++ and Qt."));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(nameOf(Form1), u"Olvenar ZY 2007/2 - Soru 3: Yazı-Tura"_qs);
        QCOMPARE(bar->text(QAccessible::Name), u"Heads-Tails ekibi tarafından C++ ve Qt ile yapılmıştır."_qs);
    }

    void solvedPictureIsANamedGraphic() {
        for (int cell : kSolvingCells) FormFixture::clickCell(cell);
        QAccessibleInterface* picture = accessible(Form1->Image3);
        QVERIFY(!picture->state().invisible);
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QVERIFY(
            !picture->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QCOMPARE(picture->text(QAccessible::Name), qText(texts::english.solved));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(picture->text(QAccessible::Name), qText(texts::turkish.solved));
    }

    void answerLineIsNamedByItsLabelAndReadsAsText() {
        QAccessibleInterface* line = accessible(Form1->Memo1);
        QCOMPARE(line->role(), QAccessible::EditableText);
        QVERIFY(line->state().editable);
        QCOMPARE(line->text(QAccessible::Name), qText(texts::english.answerLabel));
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
        QCOMPARE(line->text(QAccessible::Name), qText(texts::turkish.answerLabel));
    }

    void otherControlsHaveNames() {
        QCOMPARE(nameOf(Form1->Image1), QStringLiteral("English"));
        QCOMPARE(nameOf(Form1->Image2), QString::fromUtf8("Türkçe"));
        QCOMPARE(nameOf(Form1->BitBtn33), qText(texts::english.reset));
        QCOMPARE(nameOf(Form1->BitBtn34), qText(texts::english.instructions));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(nameOf(Form1->BitBtn33), qText(texts::turkish.reset));
        QCOMPARE(nameOf(Form1->BitBtn34), qText(texts::turkish.instructions));
        // The flags keep their own language's name.
        QCOMPARE(nameOf(Form1->Image1), QStringLiteral("English"));
    }

    void instructionsBoxesAreNamedByTheirWindowsCaption() {
        QCOMPARE(nameOf(Form2->Memo1), Form2->windowTitle());
        QCOMPARE(nameOf(Form3->Memo1), Form3->windowTitle());
    }

private:
    FormFixture fixture;
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
