// SPDX-License-Identifier: MIT
// The grammar of an answer line's content, between the blanks around it: the count, ':', the
// cells joined by ',', and the replay of those cells on the board.
#pragma once

#include "verdict.h"

#include "puzzle/board.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace checker {

// Told every cell of the line in order as soon as it is read, so that tests can rebuild the line.
class CellObserver {
public:
    virtual ~CellObserver() = default;
    virtual void onCell(int cell) = 0;
};

// The verdict on a character that the line may not hold where it stands: a sign, a control
// character or any other. Columns count characters.
InvalidLine unexpectedCharacter(char32_t character, std::uint64_t column);

// Reads the content characters one at a time with their columns. Only ASCII reaches it: any
// other character is already the line's first offending one. Each call returns the line's
// rejection when that character decides it; after one, the grammar is not fed again.
class AnswerGrammar {
public:
    explicit AnswerGrammar(CellObserver* observer);

    // Whether any content character has been read.
    bool started() const { return lastColumn_ != 0; }
    // Ends a cell number in progress. To be called at every character that is not a digit,
    // before anything else judges it, so that an out-of-range cell is named ahead of whatever
    // follows it.
    std::optional<InvalidLine> endNumber();
    // The next content character, not a blank, a carriage return or a line feed.
    std::optional<InvalidLine> step(char character, std::uint64_t column);
    // The end of the line's content; what was trimmed is left to the caller.
    Verdict finish();

private:
    enum class State : std::uint8_t {
        Start,       // nothing yet
        Count,       // inside the count
        AfterColon,  // a cell or the end of the line must follow
        Cell,        // inside a cell number
        CellEnded,   // a ',' or the end of the line must follow
        AfterComma,  // a cell must follow
    };

    // A decimal number read digit by digit, however long.
    struct Number {
        static constexpr std::size_t kShownDigits = 20;
        std::uint64_t column = 0;  // of its first digit
        std::uint64_t digits = 0;
        std::uint64_t value = 0;        // exact while not tooLarge
        bool tooLarge = false;          // above the limit it was read with; value stops growing
        char shown[kShownDigits] = {};  // its first digits, to name it

        void start(char digit, std::uint64_t at, std::uint64_t limit);
        void add(char digit, std::uint64_t limit);
        bool startsWithZero() const { return shown[0] == '0'; }
    };

    std::optional<InvalidLine> startCell(char digit, std::uint64_t column);
    std::optional<InvalidLine> moveTo(State next);
    InvalidLine cellOutOfRange() const;

    CellObserver* observer_;
    State state_ = State::Start;
    Number count_;
    Number cell_;
    std::uint64_t cells_ = 0;
    puzzle::Position position_;
    std::uint64_t lastColumn_ = 0;  // of the last content character
};

}  // namespace checker
