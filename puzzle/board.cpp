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
        if (frontFace(cell) == Face::Tails) tails |= cellBit(cell);
    return Position(tails);
}

void flip(CoinButtons& buttons, int cell, int clickedButton) {
    buttons.setShown(clickedButton, false);
    buttons.setShown(otherButton(clickedButton), true);
    const std::uint16_t others = turnedBy(cell) & ~cellBit(cell);
    for (int other = 1; other <= kCellCount; ++other) {
        if ((others & cellBit(other)) == 0) continue;
        toggle(buttons, frontButton(other));
        toggle(buttons, backButton(other));
    }
}

Position positionOf(const CoinButtons& buttons) {
    // At the start every front button is shown; a cell whose front button is hidden shows the
    // other face. The back buttons are not read: exactly one of a cell's two is shown.
    std::uint16_t turned = 0;
    for (int cell = 1; cell <= kCellCount; ++cell)
        if (!buttons.isShown(frontButton(cell))) turned |= cellBit(cell);
    return Position(Position::initial().tailsMask() ^ turned);
}

void show(CoinButtons& buttons, Position position) {
    for (int cell = 1; cell <= kCellCount; ++cell) {
        const bool front = position.face(cell) == frontFace(cell);
        buttons.setShown(frontButton(cell), front);
        buttons.setShown(backButton(cell), !front);
    }
}

bool isSolved(const CoinButtons& buttons) { return positionOf(buttons).solved(); }

void reset(CoinButtons& buttons) {
    // The front buttons in order, then the back buttons: a cell's front button is shown exactly
    // when the cell shows its front's face.
    const Position start = Position::initial();
    for (int cell = 1; cell <= kCellCount; ++cell)
        buttons.setShown(frontButton(cell), start.face(cell) == frontFace(cell));
    for (int cell = 1; cell <= kCellCount; ++cell)
        buttons.setShown(backButton(cell), start.face(cell) != frontFace(cell));
}

}  // namespace puzzle
