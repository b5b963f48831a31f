// SPDX-License-Identifier: MIT
// A long random session of what a person can do, checked after every step against a small
// reference model written here from the rules: a 16-bit board, a count, a sequence, the
// language, solved, and which instructions window is open.
// Catches any sequence of a person's actions after which the window and the model disagree.
//
//   HT_MODEL_SEED=n     the seed, 0 to 4294967295 (default 1; printed with any divergence)
//   HT_MODEL_STEPS=n    the number of steps, at least 1 (default 10000; a soak runs 1000000)
// Both are plain decimal digits: anything else fails the test instead of running no steps.
#include <QTest>
#include <algorithm>
#include <random>

#include "formfixture.h"
#include "puzzle/board.h"

namespace {

const std::uint16_t kStartTails = puzzle::Position::initial().tailsMask();

std::uint16_t turnedBy(int cell) {
    std::uint16_t mask = 0;
    for (int other = 0; other < 16; ++other)
        if (other / 4 == (cell - 1) / 4 || other % 4 == (cell - 1) % 4) mask |= std::uint16_t(1U << other);
    return mask;
}

struct Model {
    std::uint16_t tails = kStartTails;
    qint64 count = 0;
    QString sequence;
    bool turkish = false;
    bool solved = false;
    int openInstructions = 0;  // 0 none, 2 Turkish, 3 English
    bool lineEdited = false;   // the player typed into the answer line since it was last written

    QString line;  // what the answer line shows when nobody typed into it

    void refresh() {
        line = QString::number(count) + QLatin1Char(':') + sequence;
        lineEdited = false;
    }
    void press(int cell) {
        if (openInstructions || solved) return;
        ++count;
        sequence += (sequence.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(cell);
        refresh();
        tails ^= turnedBy(cell);
        if (tails == 0xFFFF) solved = true;
    }
    void reset() {
        if (openInstructions) return;
        solved = false;
        tails = kStartTails;
        if (count != 0) {
            count = 0;
            sequence.clear();
            refresh();
        }
    }
};

enum class Action {
    MouseOnCoin,
    Tab,
    Space,
    Enter,
    Reset,
    English,
    Turkish,
    OpenInstructions,
    CloseInstructions,
    Type,
    Solve
};

const char* name(Action a) {
    static const char* names[] = {
        "mouse on coin",      "Tab",  "Space", "Enter", "Reset", "English", "Turkish", "open instructions",
        "close instructions", "type", "solve"};
    return names[static_cast<int>(a)];
}

// For each set of turned-over cells, the set of cells whose clicks turn exactly those over.
const std::vector<std::uint16_t>& clicksFor() {
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> t(0x10000);
        for (std::uint32_t clicks = 0; clicks < 0x10000; ++clicks) {
            std::uint16_t turned = 0;
            for (int cell = 1; cell <= 16; ++cell)
                if (clicks & (1U << (cell - 1))) turned ^= turnedBy(cell);
            t[turned] = static_cast<std::uint16_t>(clicks);
        }
        return t;
    }();
    return table;
}

int cellOfCoin(QWidget* widget) {
    for (int n = 1; n <= 32; ++n)
        if (Form1->coinButton(n) == widget) return puzzle::cellOfButton(n);
    return 0;
}

// Reads a whole number from the environment. A value that is not plain digits or lies outside
// [low, high] is an error, so that a mistyped soak fails instead of silently playing nothing.
bool numberFromEnvironment(const char* name, qint64 fallback, qint64 low, qint64 high, qint64& value,
                           QByteArray& error) {
    if (!qEnvironmentVariableIsSet(name)) {
        value = fallback;
        return true;
    }
    const QByteArray text = qgetenv(name);
    const bool digitsOnly =
        !text.isEmpty() && text.size() <= 18 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    value = digitsOnly ? text.toLongLong() : -1;
    if (digitsOnly && value >= low && value <= high) return true;
    error = QByteArray(name) + " must be a whole number from " + QByteArray::number(low) + " to " +
            QByteArray::number(high) + ", in digits only, but is '" + text + "'";
    return false;
}

}  // namespace

class TestModel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { FormFixture::setUpOnce(); }

    // A soak's seed or step count that is not plain digits fails with a message instead of playing
    // no steps (qEnvironmentVariableIntValue reads "1,000,000" as 0).
    void settingsAreWholeNumbersInRange_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<qint64>("number");
        QTest::newRow("digits") << QByteArray("250") << true << qint64(250);
        QTest::newRow("the highest") << QByteArray("1000000000") << true << qint64(1'000'000'000);
        QTest::newRow("grouped by commas") << QByteArray("1,000,000") << false << qint64(0);
        QTest::newRow("below the lowest") << QByteArray("0") << false << qint64(0);
        QTest::newRow("above the highest") << QByteArray("1000000001") << false << qint64(0);
        QTest::newRow("a word") << QByteArray("seven") << false << qint64(0);
        QTest::newRow("signed") << QByteArray("+5") << false << qint64(0);
        QTest::newRow("empty") << QByteArray("") << false << qint64(0);
        QTest::newRow("too long for a number") << QByteArray(40, '9') << false << qint64(0);
    }
    void settingsAreWholeNumbersInRange() {
        QFETCH(QByteArray, value);
        QFETCH(bool, taken);
        QFETCH(qint64, number);
        const char* name = "HT_MODEL_TEST_SETTING";
        qputenv(name, value);
        qint64 read = 0;
        QByteArray error;
        const bool ok = numberFromEnvironment(name, 10000, 1, 1'000'000'000, read, error);
        qunsetenv(name);
        QCOMPARE(ok, taken);
        if (taken) {
            QCOMPARE(read, number);
        } else {
            QVERIFY2(error.contains("HT_MODEL_TEST_SETTING must be a whole number from 1 to 1000000000"),
                     error.constData());
            QVERIFY2(error.contains("'" + value + "'"), error.constData());
        }
    }

    void randomSessionMatchesTheModel() {
        qint64 seedValue = 0;
        qint64 stepsValue = 0;
        QByteArray error;
        QVERIFY2(numberFromEnvironment("HT_MODEL_SEED", 1, 0, 0xFFFF'FFFFLL, seedValue, error),
                 error.constData());
        QVERIFY2(numberFromEnvironment("HT_MODEL_STEPS", 10000, 1, 1'000'000'000, stepsValue, error),
                 error.constData());
        const auto seed = static_cast<unsigned>(seedValue);
        const auto steps = static_cast<int>(stepsValue);
        FormFixture fixture;
        QVERIFY(fixture.start());
        std::mt19937 random(seed);
        // Coins and keys often, the rest now and then.
        std::discrete_distribution<int> pick({40, 12, 8, 4, 4, 3, 3, 3, 6, 3, 2});
        std::uniform_int_distribution<int> anyCell(1, 16);
        Model model;
        QString history;

        for (int step = 1; step <= steps; ++step) {
            const Action action = static_cast<Action>(pick(random));
            QWidget* focus = QApplication::focusWidget();
            switch (action) {
            case Action::MouseOnCoin: {
                const int cell = anyCell(random);
                // Where the coin is on screen: the overlay, if shown, takes the click.
                QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, FormFixture::cellCentre(cell));
                model.press(cell);
                break;
            }
            // Keys and clicks come through the main window, as a person's do, so that they meet
            // the window disabled while an instructions window is open.
            case Action::Tab:
                QTest::keyClick(Form1->windowHandle(), Qt::Key_Tab);
                break;
            case Action::Space:
            case Action::Enter: {
                QTest::keyClick(Form1->windowHandle(),
                                action == Action::Space ? Qt::Key_Space : Qt::Key_Return);
                if (model.openInstructions) break;
                if (const int cell = cellOfCoin(focus))
                    model.press(cell);
                else if (focus == Form1->BitBtn33)
                    model.reset();
                else if (focus == Form1->BitBtn34)
                    model.openInstructions = model.turkish ? 2 : 3;
                else if (focus == Form1->Memo1)
                    model.lineEdited = true;
                break;
            }
            case Action::Reset:
                FormFixture::clickThroughWindow(Form1->BitBtn33);
                model.reset();
                break;
            case Action::English:
            case Action::Turkish:
                FormFixture::clickThroughWindow(action == Action::English ? Form1->Image1 : Form1->Image2);
                if (!model.openInstructions) model.turkish = action == Action::Turkish;
                break;
            case Action::OpenInstructions:
                FormFixture::clickThroughWindow(Form1->BitBtn34);
                if (!model.openInstructions) model.openInstructions = model.turkish ? 2 : 3;
                break;
            case Action::CloseInstructions:
                if (model.openInstructions == 2) QVERIFY(Form2->close());
                if (model.openInstructions == 3) QVERIFY(Form3->close());
                model.openInstructions = 0;
                // The window manager hands activation back to the main window.
                Form1->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(Form1));
                break;
            case Action::Solve: {
                // A player who knows the way: the clicks that turn every coin to tails.
                const std::uint16_t clicks = clicksFor()[static_cast<std::uint16_t>(~model.tails)];
                for (int cell = 1; cell <= 16; ++cell) {
                    if (!(clicks & (1U << (cell - 1)))) continue;
                    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                                      FormFixture::cellCentre(cell));
                    model.press(cell);
                    QVERIFY2(compare(model),
                             qPrintable(QStringLiteral("seed %1, step %2, solving").arg(seed).arg(step)));
                }
                break;
            }
            case Action::Type:
                FormFixture::clickThroughWindow(Form1->Memo1->viewport(), QPoint(5, 5));
                QTest::keyClick(Form1->windowHandle(), 'x');
                if (!model.openInstructions) model.lineEdited = true;
                break;
            }
            history += QString::fromLatin1(name(action)) + QStringLiteral("; ");
            if (history.size() > 400) history.remove(0, history.size() - 400);
            const QByteArray where =
                QStringLiteral("seed %1, step %2, after: %3").arg(seed).arg(step).arg(history).toUtf8();
            QVERIFY2(compare(model), where.constData());
        }
        qInfo("played seed %u for %d steps", seed, steps);
    }

private:
    static bool compare(const Model& model) {
        for (int cell = 1; cell <= 16; ++cell) {
            const bool tails = model.tails & (1U << (cell - 1));
            const bool frontShown = Form1->coinButton(cell)->isVisibleTo(Form1);
            if (frontShown == Form1->coinButton(cell + 16)->isVisibleTo(Form1))
                return fail("both buttons of a cell");
            const int shown = frontShown ? cell : cell + 16;
            if ((puzzle::buttonFace(shown) == puzzle::Face::Tails) != tails) return fail("face of a coin");
        }
        if (Form1->Edit2->text() != QString::number(model.count)) return fail("count field");
        if (Form1->Edit1->text() != model.sequence) return fail("sequence field");
        if (!model.lineEdited && Form1->Memo1->text() != model.line) return fail("answer line");
        const QColor colour = Form1->Memo1->fontColor();
        if ((colour == Form1->Memo1->property("solvedFontColor").value<QColor>()) != model.solved)
            return fail("answer line colour");
        if (Form1->Panel1->isVisibleTo(Form1) != model.solved) return fail("solved picture");
        const texts::Language& language = model.turkish ? texts::turkish : texts::english;
        if (Form1->Label3->text() != qText(language.answerLabel) ||
            Form1->BitBtn33->text() != qText(language.reset) ||
            Form1->BitBtn34->text() != qText(language.instructions) ||
            Form1->windowTitle() != qText(language.caption) ||
            Form1->StatusBar1->simpleText() != qText(language.credit))
            return fail("language texts");
        if ((QApplication::activeModalWidget() == nullptr) != (model.openInstructions == 0))
            return fail("main window blocked");
        if (Form2->isVisible() != (model.openInstructions == 2) ||
            Form3->isVisible() != (model.openInstructions == 3))
            return fail("instructions window shown");
        return true;
    }
    static bool fail(const char* what) {
        qWarning("diverged: %s", what);
        return false;
    }
};

QTEST_MAIN(TestModel)
#include "test_model.moc"
