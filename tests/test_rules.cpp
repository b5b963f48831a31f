// SPDX-License-Identifier: MIT
// The coin board, the answer record and the checker's replay of answer lines, on plain stand-ins
// for the window's controls. Catches a flip that turns the wrong cells or buttons, a solved test
// or Reset that disagrees with the faces, an answer line written in the wrong order or form, a
// sequence that does not read back as it was recorded (or reads what the record never writes), a
// start with more than one solving set, and a checker whose replay or verdict disagrees with the
// board the game shows.
#include <QTest>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "answer_judge.h"
#include "answer_properties.h"
#include "answer_stream.h"
#include "facts.h"
#include "fewest_clicks.h"
#include "puzzle/board.h"
#include "puzzle/game.h"
#include "puzzle/record.h"

using namespace puzzle;

namespace {

// 32 coin buttons; counts every real change so that no-op writes show up.
class Buttons : public CoinButtons {
public:
    Buttons() {
        reset(*this);
        changes = 0;
    }
    bool isShown(int button) const override { return shown[static_cast<std::size_t>(button)]; }
    void setShown(int button, bool value) override {
        if (shown[static_cast<std::size_t>(button)] == value) return;
        shown[static_cast<std::size_t>(button)] = value;
        ++changes;
        changed.push_back(button);
    }
    // Rows of faces, e.g. "HHTH/THTH/TTTT/HHHH".
    std::string faces() const {
        std::string out;
        for (int cell = 1; cell <= kCellCount; ++cell) {
            if (cell > 1 && columnOf(cell) == 1) out += '/';
            const int visible = isShown(frontButton(cell)) ? frontButton(cell) : backButton(cell);
            out += buttonFace(visible) == Face::Heads ? 'H' : 'T';
        }
        return out;
    }
    bool oneShownPerCell() const {
        for (int cell = 1; cell <= kCellCount; ++cell)
            if (isShown(frontButton(cell)) == isShown(backButton(cell))) return false;
        return true;
    }
    void click(int cell) {
        const int button = isShown(frontButton(cell)) ? frontButton(cell) : backButton(cell);
        flip(*this, cell, button);
    }

    std::array<bool, kButtonCount + 1> shown{};
    int changes = 0;
    std::vector<int> changed;  // the buttons whose visibility changed, in order
};

// A text field that logs each change event with the text it changed to.
class Field : public TextField {
public:
    Field(std::string name, std::vector<std::string>* log, std::string start = {})
        : name_(std::move(name)), log_(log), text_(std::move(start)) {}
    std::string text() const override { return text_; }
    void setText(std::string_view text) override {
        if (text == text_) return;
        text_ = text;
        if (onChange) onChange();
        if (log_) log_->push_back(name_ + "=" + text_);
    }
    std::function<void()> onChange;

private:
    std::string name_;
    std::vector<std::string>* log_;
    std::string text_;
};

// The record's three fields wired as on the window: either field's change refreshes the line.
struct Record {
    std::vector<std::string> log;
    Field count{"count", &log, "0"};
    Field sequence{"sequence", &log};
    Field line{"line", &log};
    Record() {
        count.onChange = [this] { refreshAnswerLine(count, sequence, line); };
        sequence.onChange = [this] { refreshAnswerLine(count, sequence, line); };
    }
};

// The window's controls as the click and Reset sequences reach them.
struct Table : GameControls {
    Buttons buttons;
    Record record;
    bool solvedPicture = false;
    CoinButtons& coins() override { return buttons; }
    TextField& countField() override { return record.count; }
    TextField& sequenceField() override { return record.sequence; }
    void setAnswerLineSolvedColour(bool) override {}
    bool solvedPictureShown() const override { return solvedPicture; }
    void showSolvedPictureOnTop() override { solvedPicture = true; }
    void hideSolvedPictureBelow() override { solvedPicture = false; }
    // A press on whichever button of the cell shows, as a player's click lands.
    void press(int cell) {
        coinClick(*this, buttons.isShown(frontButton(cell)) ? frontButton(cell) : backButton(cell));
    }
};

// The cells of a game made from `seed`, shuffled: an even seed's hide the solution among up to
// `maxPairs` pairs of one cell, which cancel out, so that wins are common; an odd seed's are up
// to `maxLength` cells at random.
std::vector<int> randomGame(unsigned seed, int maxLength, int maxPairs) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> anyCell(1, kCellCount);
    std::vector<int> cells;
    if (seed % 2 == 0) {
        const QList<int> solution = facts::solution();
        cells.assign(solution.begin(), solution.end());
        for (int pair = std::uniform_int_distribution<int>(0, maxPairs)(random); pair > 0; --pair)
            cells.insert(cells.end(), 2, anyCell(random));
    } else {
        for (int length = std::uniform_int_distribution<int>(0, maxLength)(random); length > 0; --length)
            cells.push_back(anyCell(random));
    }
    std::shuffle(cells.begin(), cells.end(), random);
    return cells;
}

}  // namespace

class TestRules : public QObject {
    Q_OBJECT

private slots:
    void startPosition() {
        Buttons b;
        QCOMPARE(QString::fromStdString(b.faces()), facts::startFaces());
        QCOMPARE(positionOf(b), Position::initial());
        QVERIFY(!isSolved(b));
    }

    void clickTurnsItsRowAndColumn_data() {
        QTest::addColumn<QList<int>>("cells");
        QTest::addColumn<QString>("faces");
        QTest::newRow("cell 1") << QList<int>{1} << "TTHT/HHTH/HTTT/THHH";
        QTest::newRow("cell 16") << QList<int>{16} << "HHTT/THTT/TTTH/TTTT";
        QTest::newRow("cell 6") << QList<int>{6} << "HTTH/HTHT/THTT/HTHH";
        QTest::newRow("cell 1 twice") << QList<int>{1, 1} << facts::startFaces();
        QTest::newRow("cells 6 then 11") << QList<int>{6, 11} << "HTHH/HTTT/HTHH/HTTH";
    }
    void clickTurnsItsRowAndColumn() {
        QFETCH(QList<int>, cells);
        QFETCH(QString, faces);
        Buttons b;
        for (int cell : cells) {
            const int before = b.changes;
            b.click(cell);
            // Seven cells turn over: the clicked one's two buttons, and both of six others.
            QCOMPARE(b.changes - before, 14);
            QVERIFY(b.oneShownPerCell());
        }
        QCOMPARE(QString::fromStdString(b.faces()), faces);
    }

    // The checker's shortest solution is the only set of cells that solves the start at all, and
    // its size is the fewest clicks the checker reports.
    void onlyOneSetOfCellsSolvesTheStart() {
        const std::uint16_t solution = checker::fewestSolvingCells();
        QCOMPARE(std::uint64_t(std::popcount(solution)), checker::fewestClicks());
        int solving = 0;
        for (std::uint32_t subset = 0; subset < 0x10000; ++subset) {
            Position p = Position::initial();
            for (int cell = 1; cell <= kCellCount; ++cell)
                if (subset & cellBit(cell)) p.click(cell);
            if (p.solved()) {
                ++solving;
                QCOMPARE(subset, std::uint32_t{solution});
            }
        }
        QCOMPARE(solving, 1);
    }

    void solutionWorksInAnyOrderOnTheButtons() {
        QList<int> cells = facts::solution();
        std::mt19937 random(7);
        for (int round = 0; round < 200; ++round) {
            std::shuffle(cells.begin(), cells.end(), random);
            Buttons b;
            for (const int cell : cells) {
                QVERIFY(!isSolved(b));
                b.click(cell);
            }
            QVERIFY(isSolved(b));
            QCOMPARE(QString::fromStdString(b.faces()), QStringLiteral("TTTT/TTTT/TTTT/TTTT"));
        }
    }

    void solvedTestMatchesAllTailsForEveryPosition() {
        Buttons b;
        for (std::uint32_t tails = 0; tails < 0x10000; ++tails) {
            int heads = 0;
            for (int cell = 1; cell <= kCellCount; ++cell) {
                const bool wantTails = tails & cellBit(cell);
                heads += wantTails ? 0 : 1;
                const bool frontShown = (frontFace(cell) == Face::Tails) == wantTails;
                b.setShown(frontButton(cell), frontShown);
                b.setShown(backButton(cell), !frontShown);
            }
            QCOMPARE(isSolved(b), tails == 0xFFFF);
            QCOMPARE(positionOf(b).tailsMask(), std::uint16_t(tails));
            // What a screen reader is told after a click: how many coins still show heads.
            QCOMPARE(positionOf(b).headsCount(), heads);
        }
    }

    void buttonsAgreeWithBitSetAndResetRestores() {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> anyCell(1, kCellCount);
        for (int round = 0; round < 300; ++round) {
            Buttons b;
            Position p = Position::initial();
            const int clicks = round % 40;
            for (int i = 0; i < clicks; ++i) {
                const int cell = anyCell(random);
                b.click(cell);
                p.click(cell);
                QCOMPARE(positionOf(b), p);
            }
            b.changed.clear();
            reset(b);
            QCOMPARE(QString::fromStdString(b.faces()), facts::startFaces());
            // The front buttons in order, then the back buttons in order.
            QVERIFY(std::is_sorted(b.changed.begin(), b.changed.end()));
            QVERIFY(b.oneShownPerCell());
            for (int cell = 1; cell <= kCellCount; ++cell) {
                QVERIFY(b.isShown(frontButton(cell)));
                QVERIFY(!b.isShown(backButton(cell)));
            }
        }
    }

    void resetOfTheStartChangesNothing() {
        Buttons b;
        reset(b);
        QCOMPARE(b.changes, 0);
    }

    void answerLine() {
        Record r;
        countClick(r.count);
        recordCell(r.sequence, 5);
        QCOMPARE(QString::fromStdString(r.line.text()), QStringLiteral("1:5"));
        countClick(r.count);
        recordCell(r.sequence, 12);
        QCOMPARE(QString::fromStdString(r.line.text()), QStringLiteral("2:5,12"));
        // Each field change refreshes the line once, the count first with the old sequence.
        const std::vector<std::string> expected{
            "line=1:",  "count=1", "line=1:5",    "sequence=5",
            "line=2:5", "count=2", "line=2:5,12", "sequence=5,12",
        };
        QCOMPARE(r.log, expected);
    }

    // What recordCell writes, read back; anything else it never writes is no sequence.
    void sequenceReadsBackAsRecorded_data() {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("cells");
        QTest::newRow("empty") << QString() << true << QList<int>{};
        QTest::newRow("one") << QStringLiteral("16") << true << QList<int>{16};
        QTest::newRow("several") << QStringLiteral("5,12,1,12") << true << QList<int>{5, 12, 1, 12};
        for (const char* other : {"0", "17", "05", "1,,2", ",1", "1,", " 1", "1 ,2", "+1", "-1", "1;2", "x",
                                  "99999999999999999999"})
            QTest::newRow(other) << QString::fromLatin1(other) << false << QList<int>{};
    }
    void sequenceReadsBackAsRecorded() {
        QFETCH(QString, sequence);
        QFETCH(bool, valid);
        QFETCH(QList<int>, cells);
        const std::optional<std::vector<int>> read = sequenceCells(sequence.toStdString());
        QCOMPARE(read.has_value(), valid);
        if (valid) QCOMPARE(QList<int>(read->begin(), read->end()), cells);
    }
    // Every sequence of a game, as the record writes it click by click, reads back whole.
    void everyRecordedSequenceReadsBack() {
        Record r;
        std::vector<int> clicked;
        std::mt19937 random(7);
        for (int click = 0; click < 500; ++click) {
            const int cell = 1 + int(random() % kCellCount);
            recordCell(r.sequence, cell);
            clicked.push_back(cell);
            QCOMPARE(sequenceCells(r.sequence.text()), std::optional(clicked));
        }
    }

    void resetOfTheRecord() {
        Record fresh;
        resetRecord(fresh.count, fresh.sequence);
        QVERIFY(fresh.log.empty());
        QCOMPARE(QString::fromStdString(fresh.line.text()), QString());

        Record played;
        countClick(played.count);
        recordCell(played.sequence, 3);
        played.log.clear();
        resetRecord(played.count, played.sequence);
        const std::vector<std::string> expected{"line=0:3", "count=0", "line=0:", "sequence="};
        QCOMPARE(played.log, expected);
    }

    // Random sessions of presses and Resets through the click sequence: whenever the answer line
    // shows anything, the organisers' checker takes it as valid and its replay ends on the
    // position the coins show, solved exactly when the board is.
    void answerLinesPassTheChecker() {
        std::mt19937 random(5);
        std::uniform_int_distribution<int> anyCell(1, kCellCount);
        int judged = 0, solving = 0, fewest = 0;
        for (int session = 0; session < 300; ++session) {
            Table t;
            std::uint16_t pressedOddTimes = 0;  // since the last Reset: these alone set the position
            for (int step = 0; step < 60; ++step) {
                const int roll = static_cast<int>(random() % 20);
                if (roll == 0) {
                    resetClick(t);
                    pressedOddTimes = 0;
                } else if (roll == 1 && !t.solvedPicture) {
                    // Finish the game: the cells still to press are those that, added to the ones
                    // pressed so far, make the one set that solves the start.
                    const std::uint16_t toPress = pressedOddTimes ^ checker::fewestSolvingCells();
                    std::vector<int> cells;
                    for (int cell = 1; cell <= kCellCount; ++cell)
                        if (toPress & cellBit(cell)) cells.push_back(cell);
                    std::shuffle(cells.begin(), cells.end(), random);
                    for (int cell : cells) t.press(cell);
                    pressedOddTimes = checker::fewestSolvingCells();
                    QVERIFY(t.solvedPicture);
                } else {
                    const int cell = anyCell(random);
                    if (!t.solvedPicture) pressedOddTimes ^= cellBit(cell);
                    t.press(cell);
                }

                const std::string line = t.record.line.text();
                if (line.empty()) {
                    // Only before the first press: Reset of an untouched record writes nothing.
                    QCOMPARE(QString::fromStdString(t.record.count.text()), QStringLiteral("0"));
                    continue;
                }
                checker::LineJudge judge;
                judge.startLine(true);
                judge.feed(line);
                const checker::Verdict verdict = judge.finishLine();
                const auto* valid = std::get_if<checker::ValidLine>(&verdict);
                QVERIFY2(valid != nullptr, line.c_str());
                QCOMPARE(valid->clicks, std::stoull(t.record.count.text()));
                QVERIFY2(valid->position == positionOf(t.buttons), line.c_str());
                QVERIFY2(valid->solves == isSolved(t.buttons) && valid->solves == t.solvedPicture,
                         line.c_str());
                QCOMPARE(valid->fewest, valid->solves && valid->clicks == checker::fewestClicks());
                ++judged;
                solving += valid->solves;
                fewest += valid->fewest;
            }
        }
        // Both outcomes, and the fewest clicks, must have occurred for the comparison to mean much.
        QVERIFY2(solving > 1000 && judged - solving > 1000 && fewest > 100,
                 qPrintable(
                     QStringLiteral("%1 lines, %2 solving, %3 fewest").arg(judged).arg(solving).arg(fewest)));
    }

    // Answer lines written from a list of cells (not by the game's record), judged by the checker's
    // stream: every other list hides a shuffled solution among pairs that cancel out, so that
    // solving lines, of the fewest clicks and of more, are well represented.
    void checkerReplayAgreesWithTheButtons() {
        int solving = 0;
        for (unsigned seed = 1; seed <= 2000; ++seed) {
            const std::vector<int> cells = randomGame(seed, 30, 3);
            Buttons b;
            for (const int cell : cells) b.click(cell);

            const std::string line = checker_test::answerLine(cells);
            std::vector<checker::Verdict> verdicts;
            checker::AnswerStream stream(
                [&](std::uint64_t, const checker::Verdict& verdict) { verdicts.push_back(verdict); });
            stream.feed(line);
            stream.finish();
            QCOMPARE(verdicts.size(), std::size_t{1});
            const auto* valid = std::get_if<checker::ValidLine>(&verdicts.front());
            QVERIFY2(valid != nullptr, line.c_str());
            QCOMPARE(valid->clicks, cells.size());
            QVERIFY2(valid->position == positionOf(b), line.c_str());
            QCOMPARE(valid->solves, isSolved(b));
            QCOMPARE(valid->fewest, isSolved(b) && cells.size() == checker::fewestClicks());
            solving += valid->solves;
        }
        // The comparison means little unless both outcomes occurred.
        QVERIFY2(solving > 500 && solving < 2000, qPrintable(QString::number(solving)));
    }

    // A saved record put back in one pass leaves what playing its clicks leaves; one that clicks
    // could not have written touches nothing.
    void restoredRecordIsThePlayedOne() {
        int wins = 0;
        for (unsigned seed = 1; seed <= 500; ++seed) {
            Table played;
            for (const int cell : randomGame(seed, 40, 4)) played.press(cell);
            Table restored;
            QVERIFY(restoreRecord(restored, played.record.count.text(), played.record.sequence.text()));
            QCOMPARE(restored.buttons.faces(), played.buttons.faces());
            QVERIFY(restored.buttons.oneShownPerCell());
            QCOMPARE(restored.solvedPicture, played.solvedPicture);
            QCOMPARE(restored.record.line.text(), played.record.line.text());
            wins += played.solvedPicture;
        }
        QVERIFY2(wins > 100 && wins < 500, qPrintable(QString::number(wins)));
    }

    void recordThatClicksCouldNotWriteIsRefused_data() {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("sequence");
        std::string won;
        for (const int cell : facts::solution()) won += (won.empty() ? "" : ",") + std::to_string(cell);
        const auto clicks = QString::number(facts::solution().size());
        QTest::newRow("count too high") << "3"
                                        << "2,4";
        QTest::newRow("count too low") << "1"
                                       << "2,4";
        QTest::newRow("count with a leading zero") << "02"
                                                   << "2,4";
        QTest::newRow("count for nothing") << ""
                                           << "";
        QTest::newRow("a cell off the board") << "2"
                                              << "2,17";
        QTest::newRow("cell zero") << "1"
                                   << "0";
        QTest::newRow("a leading zero") << "1"
                                        << "07";
        QTest::newRow("three digits") << "1"
                                      << "100";
        QTest::newRow("an empty cell") << "3"
                                       << "2,,4";
        QTest::newRow("a trailing comma") << "2"
                                          << "2,";
        QTest::newRow("a leading comma") << "1"
                                         << ",2";
        QTest::newRow("a space") << "2"
                                 << "2, 4";
        QTest::newRow("a sign") << "1"
                                << "+2";
        QTest::newRow("a click after the win")
            << QString::number(facts::solution().size() + 1) << QString::fromStdString(won + ",1");
        QTest::newRow("the win with a wrong count") << clicks + "0" << QString::fromStdString(won);
    }
    void recordThatClicksCouldNotWriteIsRefused() {
        QFETCH(QString, count);
        QFETCH(QString, sequence);
        Table table;
        QVERIFY(!restoreRecord(table, count.toStdString(), sequence.toStdString()));
        QCOMPARE(table.buttons.changes, 0);
        QVERIFY(table.record.log.empty());
        QVERIFY(!table.solvedPicture);
    }

    void countGrowsPastThirtyTwoBits() {
        Record r;
        r.count.setText("2147483647");
        countClick(r.count);
        QCOMPARE(QString::fromStdString(r.count.text()), QStringLiteral("2147483648"));
    }
};

QTEST_APPLESS_MAIN(TestRules)
#include "test_rules.moc"
