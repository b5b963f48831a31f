// SPDX-License-Identifier: MIT
// The checker's replay of a line agrees with the game's own board rules on the coin buttons.
#include "answer_properties.h"
#include "answer_stream.h"
#include "fewest_clicks.h"

#include "puzzle/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

// The coin buttons as 32 booleans, as the window would hold them.
class BooleanCoins : public puzzle::CoinButtons {
public:
    bool isShown(int button) const override { return shown_.at(static_cast<std::size_t>(button)); }
    void setShown(int button, bool shown) override { shown_.at(static_cast<std::size_t>(button)) = shown; }

private:
    std::array<bool, puzzle::kButtonCount + 1> shown_{};
};

// Plays the cells on the buttons the way a player clicks: on whichever button of the cell shows.
void playOnButtons(BooleanCoins& coins, const std::vector<int>& cells) {
    puzzle::reset(coins);
    for (const int cell : cells) {
        const int clicked =
            coins.isShown(puzzle::frontButton(cell)) ? puzzle::frontButton(cell) : puzzle::backButton(cell);
        puzzle::flip(coins, cell, clicked);
    }
}

checker::Verdict judgeOne(const std::string& line) {
    std::vector<checker::Verdict> verdicts;
    checker::AnswerStream stream(
        [&](std::uint64_t, const checker::Verdict& verdict) { verdicts.push_back(verdict); });
    stream.feed(line);
    stream.finish();
    EXPECT_EQ(verdicts.size(), 1U);
    return verdicts.empty() ? checker::Verdict{checker::InvalidLine{}} : verdicts.front();
}

std::vector<int> cellsOf(std::uint16_t set) {
    std::vector<int> cells;
    for (int cell = 1; cell <= puzzle::kCellCount; ++cell)
        if (set & puzzle::cellBit(cell)) cells.push_back(cell);
    return cells;
}

// Random cells; every other sequence hides a shuffled solution among pairs that cancel out, so
// that solving lines, of the fewest clicks and of more, are well represented.
std::vector<int> randomCells(std::mt19937& random, bool includeSolution) {
    std::uniform_int_distribution<int> cellDistribution(1, puzzle::kCellCount);
    std::uniform_int_distribution<int> lengthDistribution(0, 30);
    std::vector<int> cells;
    if (includeSolution) {
        cells = cellsOf(checker::fewestSolvingCells());
        const int pairs = lengthDistribution(random) % 4;
        for (int pair = 0; pair < pairs; ++pair) {
            const int cell = cellDistribution(random);
            cells.push_back(cell);
            cells.push_back(cell);
        }
        std::shuffle(cells.begin(), cells.end(), random);
        return cells;
    }
    const int length = lengthDistribution(random);
    for (int index = 0; index < length; ++index) cells.push_back(cellDistribution(random));
    return cells;
}

TEST(Replay, AgreesWithTheBoardRulesOnTheCoinButtonsForRandomSequences) {
    int solvingSeen = 0;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        std::mt19937 random(seed);
        const std::vector<int> cells = randomCells(random, seed % 2 == 0);
        BooleanCoins coins;
        playOnButtons(coins, cells);
        const std::string line = checker_test::answerLine(cells);
        const checker::Verdict verdict = judgeOne(line);
        const auto* valid = std::get_if<checker::ValidLine>(&verdict);
        ASSERT_NE(valid, nullptr) << line;
        EXPECT_EQ(valid->clicks, cells.size()) << line;
        EXPECT_EQ(valid->position, puzzle::positionOf(coins)) << line;
        EXPECT_EQ(valid->solves, puzzle::isSolved(coins)) << line;
        EXPECT_EQ(valid->fewest, puzzle::isSolved(coins) && cells.size() == checker::fewestClicks()) << line;
        if (valid->solves) ++solvingSeen;
    }
    // The comparison means little unless both outcomes occurred.
    EXPECT_GT(solvingSeen, 500);
    EXPECT_LT(solvingSeen, 2000);
}

TEST(FewestClicks, IsTheSevenCellsKnownToSolveTheStartPosition) {
    EXPECT_EQ(checker::fewestClicks(), 7U);
    EXPECT_EQ(cellsOf(checker::fewestSolvingCells()), (std::vector<int>{2, 4, 7, 10, 11, 12, 13}));
    BooleanCoins coins;
    playOnButtons(coins, cellsOf(checker::fewestSolvingCells()));
    EXPECT_TRUE(puzzle::isSolved(coins));
}

}  // namespace
