// SPDX-License-Identifier: MIT
// Finds the shortest solution by trying every set of distinct cells against the board rules.
#include "fewest_clicks.h"

#include "puzzle/board.h"

#include <bit>

namespace checker {
namespace {

struct Shortest {
    std::uint64_t clicks = 0;
    std::uint16_t cells = 0;
};

Shortest findShortest() {
    Shortest best{puzzle::kCellCount + 1, 0};
    for (unsigned set = 0; set < (1U << puzzle::kCellCount); ++set) {
        puzzle::Position position = puzzle::Position::initial();
        for (int cell = 1; cell <= puzzle::kCellCount; ++cell)
            if (set & puzzle::cellBit(cell)) position.click(cell);
        const auto clicks = static_cast<std::uint64_t>(std::popcount(set));
        if (position.solved() && clicks < best.clicks) best = {clicks, static_cast<std::uint16_t>(set)};
    }
    return best;
}

const Shortest& shortest() {
    static const Shortest found = findShortest();
    return found;
}

}  // namespace

std::uint64_t fewestClicks() { return shortest().clicks; }
std::uint16_t fewestSolvingCells() { return shortest().cells; }

}  // namespace checker
