// SPDX-License-Identifier: MIT
// The coin-click and Reset sequences of the main window.
//
// A click on coin button n (1..32) of cell k runs, in this order:
//   1. countClick on the count field. Its change handler rewrites the answer line with the new
//      count and the old sequence.
//   2. recordCell(k) on the sequence field. Its change handler rewrites the answer line again,
//      now with both new values.
//   3. flip(k, n): seven cells turn over by showing and hiding coin buttons.
//   4. The solved test. When it passes, the answer line turns green and the solved picture is
//      shown and raised above every coin button.
// All of it runs before the window repaints, so only the final state is ever drawn.
//
// Once solved, a press on a coin (the keyboard can still reach the coins under the picture)
// does nothing at all until Reset: otherwise the winning answer would be extended behind the
// picture that says it is solved.
//
// Reset hides the solved picture below the coins, resets the board, then the record, and gives
// the answer line back its ordinary colour, so green always means the line solves the board.
#pragma once

#include <string_view>

#include "puzzle/board.h"
#include "puzzle/record.h"

namespace puzzle {

// What the sequences touch on the main window.
class GameControls {
public:
    virtual ~GameControls() = default;
    virtual CoinButtons& coins() = 0;
    virtual TextField& countField() = 0;
    virtual TextField& sequenceField() = 0;
    virtual void setAnswerLineSolvedColour(bool solved) = 0;
    virtual bool solvedPictureShown() const = 0;
    virtual void showSolvedPictureOnTop() = 0;
    virtual void hideSolvedPictureBelow() = 0;
};

void coinClick(GameControls& controls, int button);
void resetClick(GameControls& controls);

// A saved game put back in one pass: `count` and `sequence` are the record's two texts as clicks
// from the board the controls show would have written them (the count the number of cells, no
// click after the win). If they are, the board, the count, the sequence and the win are written
// once each, as that run of coinClick would have left them, and the result is true; otherwise
// nothing is touched. Checked on a Position, so its cost is one lookup a click and one pass over
// the texts, however long the game.
bool restoreRecord(GameControls& controls, std::string_view count, std::string_view sequence);

}  // namespace puzzle
