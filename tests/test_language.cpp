// SPDX-License-Identifier: MIT
// What the windows show in each language, written out exactly (the one table of them), and the
// language switch and the instructions windows, on the offscreen platform. The tests walk the
// texts library's list of languages, so a language wired in part fails one of them by name.
// Catches a wrong or untranslated text, a flag that rewrites the wrong texts, and an
// instructions window in the wrong language.
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QtMath>
#include <climits>
#include <map>
#include <memory>
#include <set>

#include "facts.h"
#include "formfixture.h"
#include "instructions.h"
#include "language.h"
#include "tannouncer.h"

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

// What the windows must show in each language, spelled out: a language of the texts library's
// list without its row here fails everyLanguageHasItsRow.
struct Shown {
    QString name;  // its flag's spoken name
    WindowTexts window;
    QStringList instructionsLines;
};

const std::map<QString, Shown> kShown{
    {QStringLiteral("en"),
     {QStringLiteral("English"),
      {QStringLiteral("The Answer:"), QStringLiteral("Reset"), QStringLiteral("Instructions"),
       QStringLiteral("Olvenar PC 2007/2 - Puzzle 3: Heads-Tails"),
       QStringLiteral("                      Made by the Heads-Tails team with C++ and Qt.")},
      {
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
          QString::fromUtf8(
              "answer. You can copy this answer and paste it into the “Answering form” at the "),
          QStringLiteral("site."),
          QStringLiteral("(The answers in another formats will be invalid!)"),
          QString(),
          QStringLiteral("Warning: Only the answers with the minimum clicking counts will get points!"),
      }}},
    {QStringLiteral("tr"),
     {QString::fromUtf8("Türkçe"),
      {QStringLiteral("Cevap:"), QString::fromUtf8("Sıfırla"), QString::fromUtf8("Açıklamalar"),
       QString::fromUtf8("Olvenar ZY 2007/2 - Soru 3: Yazı-Tura"),
       QString::fromUtf8("                      Heads-Tails ekibi tarafından C++ ve Qt ile yapılmıştır.")},
      {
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
          QString::fromUtf8(
              "sitedeki \"Cevap Giriş Formu\"na yapıştırabilirsiniz. (Başka formattaki cevaplar "),
          QString::fromUtf8("geçersiz sayılacaktır!)"),
          QString(),
          QString::fromUtf8("Uyarı: Sadece \"en az tıklama sayısına sahip cevaplar\" puan alacaktır!"),
      }}},
};

const Shown& shown(const texts::Language& language) { return kShown.at(qText(language.code)); }

// Qt's own caption for "undo" in a language, as its translation file has it.
QString qtUndo(const texts::Language& language) {
    QTranslator translator;
    if (!translator.load(QStringLiteral("qtbase_") + qText(language.code),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return QStringLiteral("&Undo");
    const QString undo = translator.translate("QWidgetTextControl", "&Undo");
    return undo.isEmpty() ? QStringLiteral("&Undo") : undo;
}

// The first entry of the answer line's menu, without the shortcut Qt appends after a tab.
QString menuUndo() {
    std::unique_ptr<QMenu> menu(Form1->Memo1->createStandardContextMenu());
    return menu->actions().value(0) ? menu->actions().value(0)->text().section(QLatin1Char('\t'), 0, 0)
                                    : QString();
}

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

    // Each language of the list has its row of exact texts here, and each row a language; the
    // texts library holds those texts.
    void everyLanguageHasItsRow() {
        std::set<QString> listed;
        for (const texts::Language* language : texts::languages()) {
            const QString code = qText(language->code);
            listed.insert(code);
            QVERIFY2(kShown.contains(code), qPrintable(code + QStringLiteral(" has no row in kShown")));
            QCOMPARE(windowTexts(*language), shown(*language).window);
            QCOMPARE(qText(language->instructionsText).split(QLatin1Char('\n')),
                     shown(*language).instructionsLines);
            QCOMPARE(qText(language->name), shown(*language).name);
        }
        for (const auto& [code, row] : kShown)
            QVERIFY2(listed.contains(code),
                     qPrintable(code + QStringLiteral(" is in kShown, not in the list")));
        // The game starts in the list's first language, English.
        QCOMPARE(texts::languages().front(), &texts::english);
        QCOMPARE(texts::findLanguage("tr"), &texts::turkish);
    }

    // Every field of every entry is filled in (a field added to the entry and forgotten in one
    // language would show as nothing), and what names a language is its own.
    void everyLanguageIsComplete_data() { FormFixture::addLanguageRows(); }
    void everyLanguageIsComplete() {
        QFETCH(int, index);
        const texts::Language& language = FormFixture::languageAt(index);
        for (const texts::Field& field : texts::kFields)
            QVERIFY2(!(language.*field.member).empty(), field.name.data());
        for (const texts::Language* other : texts::languages()) {
            if (other == &language) continue;
            QVERIFY(other->code != language.code);
            QVERIFY(other->name != language.name);
            QVERIFY(other->flag != language.flag);
            QVERIFY(other->instructions != language.instructions);  // the record of the language shown
            QVERIFY(other->instructionsWindow != language.instructionsWindow);
        }
        QVERIFY2(
            isInstructionsLayout(language.instructionsLayout),
            qPrintable(qText(language.instructionsLayout) + QStringLiteral(" is no window description")));
        // Its flag is among the game's pictures, at both densities.
        QString file = QStringLiteral(":/") + qText(language.flag);
        QCOMPARE(QImage(file).size(), QSize(24, 16));
        file.insert(file.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
        QCOMPARE(QImage(file).size(), QSize(48, 32));
    }

    // A language's flag shows its picture under its own name and switches the window to it; the
    // Instructions button then opens its window alone, with its texts, and Qt's own texts (the
    // answer line's menu) are in that language where Qt has them.
    void everyFlagLeadsToItsLanguage_data() { FormFixture::addLanguageRows(); }
    void everyFlagLeadsToItsLanguage() {
        QFETCH(int, index);
        const texts::Language& language = FormFixture::languageAt(index);
        QVERIFY2(kShown.contains(qText(language.code)), "no row in kShown (see everyLanguageHasItsRow)");
        QCOMPARE(Form1->flags().size(), texts::languages().size());
        TImage* flag = FormFixture::flagAt(index);
        QVERIFY(flag->isVisible());
        QCOMPARE(flag->accessibleName(), shown(language).name);
        QCOMPARE(flag->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 QImage(flag->pictureFile()).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(flag->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(flag, Qt::LeftButton);
        QCOMPARE(shownTexts(), shown(language).window);
        QCOMPARE(Form1->Announcer1->announcement(), shown(language).name);
        QCOMPARE(menuUndo(), qtUndo(language));

        QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
        TInstructionsForm* window = instructionsWindow(language);
        QVERIFY2(window, "no instructions window");
        QVERIFY(window->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(window));
        QCOMPARE(window->objectName(), qText(language.instructionsWindow));
        QCOMPARE(window->windowTitle(), shown(language).window.instructions);
        QCOMPARE(window->Memo1->text().split(QLatin1Char('\n')), shown(language).instructionsLines);
        for (const texts::Language* other : texts::languages())
            if (other != &language) QVERIFY(!instructionsWindow(*other)->isVisible());
        QVERIFY(window->close());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The flags' area: the top-right corner and the status bar's empty left end. Every flag lies
    // inside the window, on no other flag and no other control but the status bar, and there to
    // the left of the credit line's words. CONTRIBUTING.md says what to do when this fails.
    void flagsFitTheWindow() {
        const QRect window = Form1->rect();
        for (TImage* flag : Form1->flags()) {
            const QRect place = flag->geometry();
            // The corner's flags reach one pixel above the client area, as designed.
            QVERIFY2(window.adjusted(0, -1, 0, 0).contains(place), qPrintable(flag->accessibleName()));
            for (TImage* other : Form1->flags())
                if (other != flag) QVERIFY(!other->geometry().intersects(place));
            for (QWidget* control : Form1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control == flag || !control->isVisible() ||
                    Form1->flags().end() != std::ranges::find(Form1->flags(), control))
                    continue;
                if (control == Form1->StatusBar1 && control->geometry().intersects(place)) {
                    for (const texts::Language* language : texts::languages()) {
                        const QString credit = qText(language->credit);
                        const int words = control->x() + control->fontMetrics().horizontalAdvance(credit.left(
                                                             credit.size() - credit.trimmed().size()));
                        QVERIFY2(
                            place.right() < words,
                            qPrintable(flag->accessibleName() + QStringLiteral(" covers the credit line")));
                    }
                    continue;
                }
                if (control == Form1->Panel1 || control == Form1->Announcer1) continue;
                QVERIFY2(
                    !control->geometry().intersects(place),
                    qPrintable(flag->accessibleName() + QStringLiteral(" covers ") + control->objectName()));
            }
        }
    }

    // A coin's name, composed once (texts::coinName) and shown by the window's coin button.
    void coinNamesInTheirExactWords_data() {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("English front of 5") << QByteArray("en") << 5 << QStringLiteral("Cell 5: tails");
        QTest::newRow("English back of 5") << QByteArray("en") << 21 << QStringLiteral("Cell 5: heads");
        QTest::newRow("English front of 16") << QByteArray("en") << 16 << QStringLiteral("Cell 16: heads");
        QTest::newRow("Turkish front of 5") << QByteArray("tr") << 5 << QString::fromUtf8("Hücre 5: yazı");
        QTest::newRow("Turkish back of 5") << QByteArray("tr") << 21 << QString::fromUtf8("Hücre 5: tura");
        QTest::newRow("Turkish back of 16") << QByteArray("tr") << 32 << QString::fromUtf8("Hücre 16: yazı");
    }
    void coinNamesInTheirExactWords() {
        QFETCH(QByteArray, tag);
        QFETCH(int, button);
        QFETCH(QString, name);
        const texts::Language* language = texts::findLanguage(tag.toStdString());
        QVERIFY(language);
        QCOMPARE(qText(texts::coinName(*language, button)), name);
        if (language != texts::languages().front())
            QTest::mouseClick(FormFixture::flagOf(*language), Qt::LeftButton);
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
        for (const texts::Language* language : texts::languages()) {
            const QString credit = qText(language->credit);
            QVERIFY(credit.startsWith(QString(22, QLatin1Char(' '))));
            QVERIFY(!credit.at(22).isSpace());
        }
    }

    void captionsFitTheirControlsInEveryLanguage() {
        // Whatever font the system has (Tahoma, or the fallback), no caption is clipped.
        for (TImage* flag : Form1->flags()) {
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

    void captionsAreDrawnClearOfTheirEdges() {
        // The drawn letters, not the measured advances: each caption's ink keeps at least one
        // pixel of the button's face between it and the two-pixel bevel on either side, and the
        // red "The Answer:" stays clear of the window's left edge.
        constexpr int bevel = 2, margin = 1;
        for (TImage* flag : Form1->flags()) {
            QTest::mouseClick(flag, Qt::LeftButton);
            const QImage window = Form1->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const qreal ratio = window.devicePixelRatio();
            // The leftmost and rightmost logical columns of the area that hold ink.
            const auto inkColumns = [&](QRect area, auto isInk) {
                int first = INT_MAX, last = INT_MIN;
                const QRect pixels(
                    QPoint(qCeil(area.left() * ratio), qCeil(area.top() * ratio)),
                    QPoint(qFloor((area.right() + 1) * ratio) - 1, qFloor((area.bottom() + 1) * ratio) - 1));
                for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                    for (int x = pixels.left(); x <= pixels.right(); ++x)
                        if (isInk(window.pixelColor(x, y))) {
                            first = std::min(first, qFloor(x / ratio));
                            last = std::max(last, qFloor(x / ratio));
                        }
                return std::pair{first, last};
            };
            for (TBitBtn* button : {Form1->BitBtn33, Form1->BitBtn34}) {
                // Nearer the caption's colour than the button's face: the letters and their
                // anti-aliased edges.
                const QColor text = button->fontColor(), face = button->palette().color(QPalette::Button);
                const auto distance = [](const QColor& a, const QColor& b) {
                    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                           std::abs(a.blue() - b.blue());
                };
                const auto isCaption = [&](const QColor& c) { return distance(c, text) < distance(c, face); };
                const QRect inside = button->geometry().adjusted(bevel, bevel, -bevel, -bevel);
                const auto [first, last] = inkColumns(inside, isCaption);
                const QString where = QStringLiteral("%1: ink at x = %2..%3 in the button at %4..%5")
                                          .arg(button->text())
                                          .arg(first)
                                          .arg(last)
                                          .arg(button->x())
                                          .arg(button->x() + button->width() - 1);
                QVERIFY2(first <= last, qPrintable(where));
                QVERIFY2(first >= button->x() + bevel + margin, qPrintable(where));
                QVERIFY2(last <= button->x() + button->width() - 1 - bevel - margin, qPrintable(where));
            }
            const auto red = [](const QColor& c) { return c.red() - c.green() > 60; };
            const QRect labelRow(0, Form1->Label3->y(), Form1->Label3->x() + Form1->Label3->width(),
                                 Form1->Label3->height());
            const auto [first, last] = inkColumns(labelRow, red);
            const QString where =
                QStringLiteral("%1: ink at x = %2..%3").arg(Form1->Label3->text()).arg(first).arg(last);
            QVERIFY2(first <= last, qPrintable(where));
            // As far from the window's edge as a caption's letters from its button's.
            QVERIFY2(first >= bevel + margin, qPrintable(where));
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
        QTest::newRow("solved") << facts::solution();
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

    void instructionsFollowTheLanguage_data() { FormFixture::addLanguageRows(); }
    void instructionsFollowTheLanguage() {
        QFETCH(int, index);
        const texts::Language& language = FormFixture::languageAt(index);
        if (index > 0) QTest::mouseClick(FormFixture::flagAt(index), Qt::LeftButton);
        QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
        TForm* opened = instructionsWindow(language);
        QVERIFY(opened->isVisible());
        for (const texts::Language* other : texts::languages())
            if (other != &language) QVERIFY(!instructionsWindow(*other)->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(opened));
        QVERIFY(Form1->isVisible());

        // Closing it gives the main window its input back; the window is only hidden.
        QVERIFY(opened->close());
        QVERIFY(!opened->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(shownTexts(), shown(language).window);
    }

    // Form2 and Form3 are laid out by their own window descriptions.
    void instructionsWindowsOfTheirOwn() {
        QCOMPARE(static_cast<TInstructionsForm*>(Form2), instructionsWindow(texts::turkish));
        QCOMPARE(static_cast<TInstructionsForm*>(Form3), instructionsWindow(texts::english));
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
        for (const texts::Language* language : texts::languages()) {
            TForm* form = instructionsWindow(*language);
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
        QCOMPARE(menuUndo(), QStringLiteral("&Undo"));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QCOMPARE(menuUndo(), QStringLiteral("&Geri al"));
        QTest::mouseClick(Form1->Image2, Qt::LeftButton);
        QTest::mouseClick(Form1->Image1, Qt::LeftButton);
        QCOMPARE(menuUndo(), QStringLiteral("&Undo"));
    }

private:
    FormFixture fixture;
    bool fontsRemoved = false;
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"
