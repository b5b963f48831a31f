// SPDX-License-Identifier: MIT
// The coin-click and Reset sequences; see game.h for the order of events.
#include "puzzle/game.h"

#include <cstdint>
#include <optional>
#include <string>

namespace puzzle {
namespace {

// The position `sequence` leaves, played from `from` as coinClick would record it ("" or cells
// 1..16 as recordCell writes them, joined by ','), with the number of its clicks; nothing if the
// text is not such a record or a click follows the win, which coinClick would not have recorded.
struct Replay {
    Position position;
    std::uint64_t clicks;
};
std::optional<Replay> replay(Position from, std::string_view sequence) {
    Replay played{from, 0};
    if (sequence.empty()) return played;
    std::size_t at = 0;
    while (true) {
        int cell = 0;
        const std::size_t start = at;
        while (at < sequence.size() && sequence[at] >= '0' && sequence[at] <= '9' && at - start < 2)
            cell = 10 * cell + (sequence[at++] - '0');
        // As recordCell writes a cell: no sign, no leading zero.
        if (at == start || sequence[start] == '0' || !isCell(cell)) return std::nullopt;
        if (played.position.solved()) return std::nullopt;
        played.position.click(cell);
        ++played.clicks;
        if (at == sequence.size()) return played;
        if (sequence[at++] != ',') return std::nullopt;
    }
}

}  // namespace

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
    const std::optional<Replay> played = replay(positionOf(controls.coins()), sequence);
    if (!played || count != std::to_string(played->clicks)) return false;
    show(controls.coins(), played->position);
    controls.countField().setText(count);
    controls.sequenceField().setText(sequence);
    if (played->position.solved()) {
        controls.setAnswerLineSolvedColour(true);
        controls.showSolvedPictureOnTop();
    }
    return true;
}

}  // namespace puzzle
