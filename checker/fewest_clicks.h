// SPDX-License-Identifier: MIT
// The fewest clicks that solve the board from the start position, found by trying every set.
#pragma once

#include <cstdint>

namespace checker {

// Clicking a cell twice cancels out, so some set of distinct cells is a shortest solution;
// trying all 2^16 sets finds it. Computed once.
std::uint64_t fewestClicks();

// The cells of one shortest solution as a bit set, bit (cell - 1) for each cell.
std::uint16_t fewestSolvingCells();

}  // namespace checker
