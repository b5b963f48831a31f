// SPDX-License-Identifier: MIT
// The coin board: sixteen cells, the face table, and the flip, solved-test and reset rules.
//
// The board keeps no state of its own. On the main window its state is which of each cell's two
// coin buttons is shown, reached through CoinButtons; the same rules also run on a plain
// bit set (Position) for the answer checker and for exhaustive tests.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace puzzle {

inline constexpr int kCellCount = 16;
inline constexpr int kButtonCount = 2 * kCellCount;
inline constexpr int kSide = 4;

// Cells are numbered 1..16 row by row from the top left; rows and columns count from 1.
constexpr int rowOf(int cell) { return (cell - 1) / kSide + 1; }
constexpr int columnOf(int cell) { return (cell - 1) % kSide + 1; }
constexpr bool isCell(int cell) { return cell >= 1 && cell <= kCellCount; }
// A cell's bit in a set of cells: bit (cell - 1).
constexpr std::uint16_t cellBit(int cell) { return static_cast<std::uint16_t>(1U << (cell - 1)); }

// Cell k has a front button k and a back button k + 16 at the same place.
constexpr int frontButton(int cell) { return cell; }
constexpr int backButton(int cell) { return cell + kCellCount; }
constexpr int cellOfButton(int button) { return button > kCellCount ? button - kCellCount : button; }
constexpr int otherButton(int button) {
    return button > kCellCount ? button - kCellCount : button + kCellCount;
}

enum class Face : std::uint8_t { Heads, Tails };

// The picture each front button carries; the back button carries the other face.
Face frontFace(int cell);
Face buttonFace(int button);

namespace detail {
// Built at compile time, so that replaying a long answer costs one lookup a click.
inline constexpr std::array<std::uint16_t, kCellCount> kTurnedBy = [] {
    std::array<std::uint16_t, kCellCount> masks{};
    for (int cell = 1; cell <= kCellCount; ++cell) {
        auto& mask = masks[static_cast<std::size_t>(cell - 1)];
        for (int other = 1; other <= kCellCount; ++other)
            if (rowOf(other) == rowOf(cell) || columnOf(other) == columnOf(cell)) mask |= cellBit(other);
    }
    return masks;
}();
}  // namespace detail

// Bit (cell - 1) set: the cells that one click on `cell` turns over (its row and column).
constexpr std::uint16_t turnedBy(int cell) { return detail::kTurnedBy[static_cast<std::size_t>(cell - 1)]; }

// A board as a bit set: bit (cell - 1) set means the cell shows tails.
class Position {
public:
    static Position initial();
    static constexpr std::uint16_t kAllTails = 0xFFFF;

    constexpr explicit Position(std::uint16_t tailsMask) : tails_(tailsMask) {}

    void click(int cell) { tails_ ^= turnedBy(cell); }
    bool solved() const { return tails_ == kAllTails; }
    Face face(int cell) const { return (tails_ & cellBit(cell)) != 0 ? Face::Tails : Face::Heads; }
    int headsCount() const { return kCellCount - std::popcount(tails_); }
    std::uint16_t tailsMask() const { return tails_; }

    friend bool operator==(Position, Position) = default;

private:
    std::uint16_t tails_;
};

// The coin buttons as the board sees them: buttons are numbered 1..32 as on the window.
class CoinButtons {
public:
    virtual ~CoinButtons() = default;
    virtual bool isShown(int button) const = 0;
    // Must do nothing when the button already has that visibility.
    virtual void setShown(int button, bool shown) = 0;
};

// Hides the clicked button of `cell`, shows its partner, and toggles both buttons of the other
// cells that turnedBy(cell) names: the six others of its row and column.
void flip(CoinButtons& buttons, int cell, int clickedButton);

// Whether the position the buttons show is solved.
bool isSolved(const CoinButtons& buttons);

// Sets the front buttons 1..16 in order, then the back buttons 17..32, to the initial position:
// every front button shown.
void reset(CoinButtons& buttons);

// The position the buttons show, read from the front buttons alone.
Position positionOf(const CoinButtons& buttons);

// Shows the buttons of `position`: in each cell the one carrying its face.
void show(CoinButtons& buttons, Position position);

}  // namespace puzzle
