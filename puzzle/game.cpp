// SPDX-License-Identifier: MIT
// The coin-click and Reset sequences; see game.h for the order of events.
#include "puzzle/game.h"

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

}  // namespace puzzle
