// SPDX-License-Identifier: MIT
// The coin board's rules over the coin buttons and over a plain bit set.
#include "puzzle/board.h"

namespace puzzle {
namespace {

// The face table: which face each front button carries, in cell order.
constexpr std::array<Face, kCellCount> kFrontFaces = {
    Face::Heads, Face::Heads, Face::Tails, Face::Heads,  // 1..4
    Face::Tails, Face::Heads, Face::Tails, Face::Heads,  // 5..8
    Face::Tails, Face::Tails, Face::Tails, Face::Tails,  // 9..12
    Face::Heads, Face::Heads, Face::Heads, Face::Heads,  // 13..16
};

void toggle(CoinButtons& buttons, int button) { buttons.setShown(button, !buttons.isShown(button)); }

}  // namespace

Face frontFace(int cell) { return kFrontFaces[static_cast<std::size_t>(cell - 1)]; }

Face buttonFace(int button) {
    const Face front = frontFace(cellOfButton(button));
    if (button <= kCellCount) return front;
    return front == Face::Heads ? Face::Tails : Face::Heads;
}

Position Position::initial() {
    std::uint16_t tails = 0;
    for (int cell = 1; cell <= kCellCount; ++cell)
        if (frontFace(cell) == Face::Tails) tails |= static_cast<std::uint16_t>(1U << (cell - 1));
    return Position(tails);
}

void flip(CoinButtons& buttons, int cell, int clickedButton) {
    buttons.setShown(clickedButton, false);
    buttons.setShown(otherButton(clickedButton), true);
    for (int other = 1; other <= kCellCount; ++other) {
        if (other == cell) continue;
        if (rowOf(other) != rowOf(cell) && columnOf(other) != columnOf(cell)) continue;
        toggle(buttons, frontButton(other));
        toggle(buttons, backButton(other));
    }
}

bool isSolved(const CoinButtons& buttons) {
    for (int cell = 1; cell <= kCellCount; ++cell) {
        // Solved means tails everywhere: a front button is shown exactly where it carries tails.
        const bool shownWhenSolved = frontFace(cell) == Face::Tails;
        if (buttons.isShown(frontButton(cell)) != shownWhenSolved) return false;
    }
    return true;
}

void reset(CoinButtons& buttons) {
    for (int cell = 1; cell <= kCellCount; ++cell) buttons.setShown(frontButton(cell), true);
    for (int cell = 1; cell <= kCellCount; ++cell) buttons.setShown(backButton(cell), false);
}

Position positionOf(const CoinButtons& buttons) {
    std::uint16_t tails = 0;
    for (int cell = 1; cell <= kCellCount; ++cell) {
        const int shown = buttons.isShown(frontButton(cell)) ? frontButton(cell) : backButton(cell);
        if (buttonFace(shown) == Face::Tails) tails |= static_cast<std::uint16_t>(1U << (cell - 1));
    }
    return Position(tails);
}

}  // namespace puzzle
