// SPDX-License-Identifier: MIT
// The texts of both languages, written out exactly (the one place they are), and the language
// switch and the instructions windows, on the offscreen platform.
#include <QFontDatabase>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <memory>

#include "formfixture.h"
#include "language.h"

namespace {

struct WindowTexts {
    QString label, reset, instructions, caption, credit;
    friend bool operator==(const WindowTexts&, const WindowTexts&) = default;
};

WindowTexts shownTexts() {
    return {Form1->Label3->text(), Form1->BitBtn33->text(), Form1->BitBtn34->text(), Form1->windowTitle(),
            Form1->StatusBar1->simpleText()};
}

// The five texts a switch writes, as the texts library holds them.
WindowTexts windowTexts(const texts::Language& language) {
    return {qText(language.answerLabel), qText(language.reset), qText(language.instructions),
            qText(language.caption), qText(language.credit)};
}
const WindowTexts kEnglish = windowTexts(texts::english);
const WindowTexts kTurkish = windowTexts(texts::turkish);

// Everything a switch must leave alone.
struct GameState {
    QList<bool> shown;
    QString count, sequence, line;
    QColor colour;
    bool solved;
    friend bool operator==(const GameState&, const GameState&) = default;
};

GameState gameState() {
    GameState s{{},
                Form1->Edit2->text(),
                Form1->Edit1->text(),
                Form1->Memo1->text(),
                Form1->Memo1->fontColor(),
                Form1->Panel1->isVisible()};
    for (int n = 1; n <= 32; ++n) s.shown << Form1->coinButton(n)->isVisible();
    return s;
}

const QStringList kTurkishLines{
    QString::fromUtf8(
        "Paralara tıkladığınızda, tıkladığınız paranın bulunduğu sütun ve satırdaki tüm paralar "),
    QString::fromUtf8("ters çevrilmektedir. "),
    QString(),
    QString::fromUtf8("\"En az tıklama sayısıyla\" tüm paraları \"yazı\" durumuna getiriniz. "),
    QString(),
    QString::fromUtf8(
        "(Bunu sağlamanın birden çok yolu vardır, bunlardan bir tanesini bulmanız yeterlidir.)"),
    QString(),
    QString::fromUtf8("Paralara her tıkladığınızda, tıkladığınız paranın konum sıra numarası program "),
    QString::fromUtf8("arayüzünün üst kısmında yer alan cevap bölümünde gösterilecek ve işlemi "),
    QString::fromUtf8(
        "sonuçlandırdığınızda oluşacak ifade sizin cevabınız olacaktır. Bu cevabı  kopyalayıp, "),
    QString::fromUtf8("sitedeki \"Cevap Giriş Formu\"na yapıştırabilirsiniz. (Başka formattaki cevaplar "),
    QString::fromUtf8("geçersiz sayılacaktır!)"),
    QString(),
    QString::fromUtf8("Uyarı: Sadece \"en az tıklama sayısına sahip cevaplar\" puan alacaktır!"),
};

const QStringList kEnglishLines{
    QStringLiteral("When you click any coin, all the coins at the row and column where the coin you "),
    QStringLiteral("clicked is located, turns to the other side."),
    QString(),
    QStringLiteral("Make all the coins tails with minimum clicking count."),
    QString(),
    QStringLiteral("(There are more than one way to make this, It is enough for you to find one of "),
    QStringLiteral("them.)"),
    QString(),
    QStringLiteral("Each time you click on a coin, the number of its location will be shown in the "),
    QStringLiteral("answer section which is on the top of the program interface. This will be your "),
    QString::fromUtf8("answer. You can copy this answer and paste it into the “Answering form” at the "),
    QStringLiteral("site."),
    QStringLiteral("(The answers in another formats will be invalid!)"),
    QString(),
    QStringLiteral("Warning: Only the answers with the minimum clicking counts will get points!"),
};

}  // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FormFixture::setUpOnce(); }
    void init() { QVERIFY(fixture.start()); }
    void cleanup() {
        fixture.stop();
        if (fontsRemoved) FormFixture::setUpOnce();  // the fonts back for the tests that follow
        fontsRemoved = false;
    }

    // The one place the exact texts are written out; every other test, the page's included, takes
    // them from the texts library.
    void tableHoldsTheExactTexts() {
        QCOMPARE(windowTexts(texts::english),
                 (WindowTexts{
                     QStringLiteral("The Answer:"), QStringLiteral("Reset"), QStringLiteral("Instructions"),
                     QStringLiteral("Olvenar PC 2007/2 - Puzzle 3: Heads-Tails"),
                     QStringLiteral("                      Made by the Heads-Tails team with C++ and Qt.")}));
        QCOMPARE(windowTexts(texts::turkish),
                 (WindowTexts{
                     QStringLiteral("Cevap:"), QString::fromUtf8("Sıfırla"), QString::fromUtf8("Açıklamalar"),
                     QString::fromUtf8("Olvenar ZY 2007/2 - Soru 3: Yazı-Tura"),
                     QString::fromUtf8(
                         "                      Heads-Tails ekibi tarafından C++ ve Qt ile yapılmıştır.")}));
        QCOMPARE(qText(texts::english.instructionsText).split(QLatin1Char('\n')), kEnglishLines);
        QCOMPARE(qText(texts::turkish.instructionsText).split(QLatin1Char('\n')), kTurkishLines);
        // What a screen reader is told: the faces in the instructions' words ("yazı" is tails).
        const auto spoken = [](const texts::Language& language) {
            return QStringList{qText(language.coinName), qText(language.heads), qText(language.tails),
                               qText(language.solved), qText(language.headsShown)};
        };
        QCOMPARE(spoken(texts::english),
                 (QStringList{"Cell %1: %2", "heads", "tails", "Solved", "Coins showing heads: %1"}));
        QCOMPARE(spoken(texts::turkish), (QStringList{QString::fromUtf8("Hücre %1: %2"), "tura",
                                                      QString::fromUtf8("yazı"), QString::fromUtf8("Çözüldü"),
                                                      QString::fromUtf8("Tura gösteren para sayısı: %1")}));
        // The language's own name (its flag, and what a switch tells) and the board key's words.
        const auto board = [](const texts::Language& language) {
            return QStringList{qText(language.name), qText(language.headsCells),
                               qText(language.cellSeparator)};
        };
        QCOMPARE(board(texts::english), (QStringList{"English", "Heads: %1", ", "}));
        QCOMPARE(board(texts::turkish), (QStringList{QString::fromUtf8("Türkçe"), "Tura: %1", ", "}));
        // The browser page's own texts: its copy button, its failure messages and the button that
        // tries again, its close boxes, its credit line.
        const auto page = [](const texts::Language& language) {
            return QStringList{
                qText(language.copy),       qText(language.copyName),      qText(language.copied),
                qText(language.copyFailed), qText(language.noWebAssembly), qText(language.loadFailed),
                qText(language.retry),      qText(language.close),         qText(language.pageCredit)};
        };
        QCOMPARE(
            page(texts::english),
            (QStringList{"Copy", "Copy the answer line", "Copied", "Select and copy",
                         "This browser cannot run the game: WebAssembly is switched off or missing.",
                         "The game could not be loaded. Check the connection and try again.", "Try again",
                         "Close",
                         "                      Made by the Heads-Tails team with C++ and WebAssembly."}));
        QCOMPARE(
            page(texts::turkish),
            (QStringList{"Kopyala", QString::fromUtf8("Cevap satırını kopyala"),
                         QString::fromUtf8("Kopyalandı"), QString::fromUtf8("Seçip kopyalayın"),
                         QString::fromUtf8("Bu tarayıcı oyunu çalıştıramıyor: WebAssembly kapalı ya da yok."),
                         QString::fromUtf8("Oyun yüklenemedi. Bağlantıyı denetleyip yeniden deneyin."),
                         "Yeniden dene", "Kapat",
                         QString::fromUtf8("                      Heads-Tails ekibi tarafından C++ ve "
                                           "WebAssembly ile yapılmıştır.")}));
        QCOMPARE(texts::languages().size(), std::size_t{2});
        QCOMPARE(texts::languages()[0], &texts::english);
        QCOMPARE(texts::languages()[1], &texts::turkish);
        QCOMPARE(qText(texts::english.code), QStringLiteral("en"));
        QCOMPARE(qText(texts::turkish.code), QStringLiteral("tr"));
    }

    // A coin's name, composed once (texts::coinName) and shown by the window's coin button.
    void coinNamesInTheirExactWords_data() {
        QTest::addColumn<bool>("turkish");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("English front of 5") << false << 5 << QStringLiteral("Cell 5: tails");
        QTest::newRow("English back of 5") << false << 21 << QStringLiteral("Cell 5: heads");
        QTest::newRow("English front of 16") << false << 16 << QStringLiteral("Cell 16: heads");
        QTest::newRow("Turkish front of 5") << true << 5 << QString::fromUtf8("Hücre 5: yazı");
        QTest::newRow("Turkish back of 5") << true << 21 << QString::fromUtf8("Hücre 5: tura");
        QTest::newRow("Turkish back of 16") << true << 32 << QString::fromUtf8("Hücre 16: yazı");
    }
    void coinNamesInTheirExactWords() {
        QFETCH(bool, turkish);
        QFETCH(int, button);
        QFETCH(QString, name);
        QCOMPARE(qText(texts::coinName(turkish ? texts::turkish : texts::english, button)), name);
        if (turkish) QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(Form1->coinButton(button)->accessibleName(), name);
    }

    // The program starts in English.
    void startsInEnglish() { QCOMPARE(shownTexts(), kEnglish); }

    void flagsSwitchTheFiveTexts() {
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(shownTexts(), kTurkish);
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(shownTexts(), kTurkish);
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(shownTexts(), kEnglish);
    }

    void creditLinesStartWithTwentyTwoSpaces() {
        for (const WindowTexts& texts : {kEnglish, kTurkish}) {
            QVERIFY(texts.credit.startsWith(QString(22, QLatin1Char(' '))));
            QVERIFY(!texts.credit.at(22).isSpace());
        }
    }

    void captionsFitTheirControlsInBothLanguages() {
        // Whatever font the system has (Tahoma, or the fallback), no caption is clipped.
        for (TImage* flag : {Form1->Image1, Form1->Image2}) {
            QTest::mouseClick(flag, Qt::LeftButton);
            for (TBitBtn* button : {Form1->BitBtn33, Form1->BitBtn34}) {
                const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
                // Inside the two-pixel bevel on each side.
                QVERIFY2(textWidth + 4 <= button->width(),
                         qPrintable(QStringLiteral("%1: %2 px").arg(button->text()).arg(textWidth)));
                QVERIFY(button->fontMetrics().height() + 4 <= button->height());
            }
            const int creditWidth =
                Form1->StatusBar1->fontMetrics().horizontalAdvance(Form1->StatusBar1->simpleText());
            QVERIFY(creditWidth + 6 <= Form1->StatusBar1->width());
            QVERIFY(Form1->Label3->x() >= 0);
        }
    }

    void labelKeepsItsRightEdgeAtX75() {
        const auto rightEdge = [] { return Form1->Label3->x() + Form1->Label3->width(); };
        QCOMPARE(rightEdge(), 75);
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(rightEdge(), 75);
        QVERIFY(Form1->Label3->x() > 6);
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(rightEdge(), 75);
    }

    void switchLeavesTheGameAlone_data() {
        QTest::addColumn<QList<int>>("cells");
        QTest::newRow("start") << QList<int>{};
        QTest::newRow("playing") << QList<int>{5, 12, 1};
        QTest::newRow("solved") << QList<int>{2, 4, 7, 10, 11, 12, 13};
    }
    void switchLeavesTheGameAlone() {
        QFETCH(QList<int>, cells);
        for (int cell : cells) FormFixture::clickCell(cell);
        Form1->Memo1->setFocus();
        QTest::keyClicks(Form1->Memo1, QStringLiteral(" typed"));
        const GameState before = gameState();
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(gameState(), before);
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(gameState(), before);
    }

    void instructionsFollowTheLanguage_data() {
        QTest::addColumn<bool>("turkish");
        QTest::newRow("English") << false;
        QTest::newRow("Turkish") << true;
    }
    void instructionsFollowTheLanguage() {
        QFETCH(bool, turkish);
        if (turkish) QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
        TForm* opened = turkish ? static_cast<TForm*>(Form2) : static_cast<TForm*>(Form3);
        TForm* other = turkish ? static_cast<TForm*>(Form3) : static_cast<TForm*>(Form2);
        QVERIFY(opened->isVisible());
        QVERIFY(!other->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(opened));
        QVERIFY(Form1->isVisible());

        // Closing it gives the main window its input back; the window is only hidden.
        QVERIFY(opened->close());
        QVERIFY(!opened->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(shownTexts(), turkish ? kTurkish : kEnglish);
    }

    void instructionsTexts() {
        QCOMPARE(Form2->windowTitle(), qText(texts::turkish.instructions));
        QCOMPARE(Form3->windowTitle(), qText(texts::english.instructions));
        QCOMPARE(Form2->Memo1->text().split(QLatin1Char('\n')), kTurkishLines);
        QCOMPARE(Form3->Memo1->text().split(QLatin1Char('\n')), kEnglishLines);
        QCOMPARE(Form2->size(), QSize(424, 225));
        QCOMPARE(Form3->size(), QSize(424, 226));
        QCOMPARE(Form2->Memo1->geometry(), QRect(7, 11, 410, 206));
        QCOMPARE(Form3->Memo1->geometry(), QRect(9, 9, 408, 208));
    }

    void whileOpenTheMainWindowTakesNoInput() {
        QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
        QVERIFY(Form3->isVisible());
        const GameState before = gameState();
        // Clicks and keys come through the main window, as a person's do (a close by the window
        // manager, refused too, is tried in test_windows_x11).
        FormFixture::clickThroughWindow(FormFixture::visibleCoin(6));
        FormFixture::clickThroughWindow(Form1->BitBtn33);
        FormFixture::clickThroughWindow(Form1->Image2);
        Form1->BitBtn1->setFocus();
        QTest::keyClick(Form1->windowHandle(), Qt::Key_Space);
        Form1->Memo1->setFocus();
        for (char key : {'a', 'b', 'c'}) QTest::keyClick(Form1->windowHandle(), key);
        QCOMPARE(gameState(), before);
        QCOMPARE(shownTexts(), kEnglish);
        QVERIFY(Form1->isVisible());
        // The instructions window itself stays usable.
        Form3->Memo1->setFocus();
        QTest::keyClick(Form3->Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Form3->Memo1, QStringLiteral(" Noted."));
        QVERIFY(Form3->Memo1->text().endsWith(QStringLiteral("points! Noted.")));
        QVERIFY(Form3->close());
        QTest::mouseClick(FormFixture::visibleCoin(6), Qt::LeftButton);
        QCOMPARE(Form1->Memo1->text(), QStringLiteral("1:6"));
    }

    void reopeningKeepsTheEditsAndThePlace() {
        QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
        Form3->Memo1->setFocus();
        QTest::keyClick(Form3->Memo1, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(Form3->Memo1, QStringLiteral("Read me. "));
        const QString edited = Form3->Memo1->text();
        Form3->move(Form3->pos() + QPoint(30, 20));
        const QPoint place = Form3->pos();
        QVERIFY(Form3->close());
        QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
        QVERIFY(Form3->isVisible());
        QCOMPARE(Form3->Memo1->text(), edited);
        QCOMPARE(Form3->pos(), place);
    }

    void instructionsShowEveryLine_data() {
        QTest::addColumn<bool>("tahoma");
        QTest::newRow("with the fonts installed") << true;
        QTest::newRow("without Tahoma") << false;
    }
    void instructionsShowEveryLine() {
        // Each line of both instructions is on screen, or the box has a scroll bar to reach it.
        QFETCH(bool, tahoma);
        if (!tahoma) {
            fixture.stop();
            QFontDatabase::removeAllApplicationFonts();
            fontsRemoved = true;
            fixture.create();
        }
        for (TForm* form : std::initializer_list<TForm*>{Form2, Form3}) {
            TMemo* memo = form->findChild<TMemo*>(QStringLiteral("Memo1"));
            QVERIFY(memo);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QTextCursor end(memo->document());
            end.movePosition(QTextCursor::End);
            const bool allShown = memo->viewport()->rect().contains(memo->cursorRect(end));
            QVERIFY2(allShown || memo->verticalScrollBar()->isVisible(),
                     qPrintable(form->windowTitle() + QStringLiteral(": the last line is hidden")));
            memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
            QVERIFY(memo->viewport()->rect().contains(memo->cursorRect(end)));
            form->hide();
        }
    }

    void answerLabelIsBold() {
        // Drawn with more ink than the same caption in the regular weight.
        if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
            QSKIP("Tahoma (fonts-wine) is not installed");
        auto ink = [] {
            const QImage image = Form1->Label3->grab().toImage();
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.red() - c.green() > 60) ++pixels;
                }
            return pixels;
        };
        QVERIFY(QFontInfo(Form1->Label3->font()).family() == QStringLiteral("Tahoma"));
        const int bold = ink();
        QFont regular = Form1->Label3->font();
        regular.setBold(false);
        Form1->Label3->setFont(regular);
        const int thin = ink();
        QVERIFY2(bold >= thin * 5 / 4,
                 qPrintable(QStringLiteral("%1 against %2 pixels").arg(bold).arg(thin)));
    }

    void answerLineMenuSpeaksTheWindowsLanguage() {
        auto undoText = [] {
            std::unique_ptr<QMenu> menu(Form1->Memo1->createStandardContextMenu());
            // The caption, without the shortcut Qt appends after a tab.
            return menu->actions().value(0)
                       ? menu->actions().value(0)->text().section(QLatin1Char('\t'), 0, 0)
                       : QString();
        };
        QCOMPARE(undoText(), QStringLiteral("&Undo"));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(undoText(), QStringLiteral("&Geri al"));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(undoText(), QStringLiteral("&Undo"));
    }

private:
    FormFixture fixture;
    bool fontsRemoved = false;
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
