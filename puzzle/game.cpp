// SPDX-License-Identifier: MIT
// The coin-click and Reset sequences; see game.h for the order of events.
#include "puzzle/game.h"

#include <optional>
#include <string>
#include <vector>

namespace puzzle {

void coinClick(GameControls& controls, int button) {
    if (controls.solvedPictureShown()) return;
    const int cell = cellOfButton(button);
    countClick(controls.countField());
    recordCell(controls.sequenceField(), cell);
    flip(controls.coins(), cell, button);
    if (isSolved(controls.coins())) {
        controls.setAnswerLineSolvedColour(true);
        controls.showSolvedPictureOnTop();
    }
}

void resetClick(GameControls& controls) {
    controls.hideSolvedPictureBelow();
    reset(controls.coins());
    resetRecord(controls.countField(), controls.sequenceField());
    controls.setAnswerLineSolvedColour(false);
}

bool restoreRecord(GameControls& controls, std::string_view count, std::string_view sequence) {
    if (controls.solvedPictureShown()) return false;
    const std::optional<std::vector<int>> cells = sequenceCells(sequence);
    if (!cells || count != std::to_string(cells->size())) return false;
    Position position = positionOf(controls.coins());
    for (const int cell : *cells) {
        // coinClick records no click after the win.
        if (position.solved()) return false;
        position.click(cell);
    }
    show(controls.coins(), position);
    // The sequence before the count: the answer line, which either change rewrites, then differs
    // from the saved one in its count alone each time (a front end that shows the saved line
    // already changes only that), never in the whole sequence.
    controls.sequenceField().setText(sequence);
    controls.countField().setText(count);
    if (position.solved()) {
        controls.setAnswerLineSolvedColour(true);
        controls.showSolvedPictureOnTop();
    }
    return true;
}

}  // namespace puzzle
