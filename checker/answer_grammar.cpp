// SPDX-License-Identifier: MIT
// The answer line's grammar as a state machine over its content characters.
#include "answer_grammar.h"

#include "fewest_clicks.h"

#include <cstdio>
#include <limits>
#include <string>
#include <utility>

namespace checker {
namespace {

// Checks an answer line one character at a time and replays its cells on the board as it goes, so
// the line is not held in memory. At a character that is not a digit the caller must call
// endNumber, which clicks a finished cell, before step, which moves state_ on or returns the
// rejection. Digits collect in count_ and cell_, each against its own limit. finish closes a last
// cell and then judges what only the end can show: a missing part, too few cells, and whether the
// clicks solve the board.
constexpr std::uint64_t kLargestCount = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kHighestCell = puzzle::kCellCount;

bool isDigit(char character) { return character >= '0' && character <= '9'; }

// "U+00E9": a name that is plain ASCII, so no output can be garbled by what was pasted.
std::string codePointName(char32_t character) {
    // The longest result is "U+", eight hex digits and the terminator, 11 bytes. %04X pads to four
    // digits but does not cut, so U+1F600 keeps its five.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

std::string cellsText(std::uint64_t cells) {
    return std::to_string(cells) + (cells == 1 ? " cell" : " cells");
}

}  // namespace

InvalidLine unexpectedCharacter(char32_t character, std::uint64_t column) {
    if (character == U'+' || character == U'-')
        return {Problem::Sign, column,
                std::string("sign '") + static_cast<char>(character) + "' is not allowed"};
    // Control characters are named by code point, since quoting one would put it raw into the
    // verdict. After this test, anything below 0x7F is printable and fits a char.
    if (character < 0x20 || (character >= 0x7F && character <= 0x9F))
        return {Problem::ControlCharacter, column, "control character " + codePointName(character)};
    if (character < 0x7F)
        return {Problem::UnexpectedCharacter, column,
                std::string("unexpected character '") + static_cast<char>(character) + "'"};
    return {Problem::UnexpectedCharacter, column, "unexpected character " + codePointName(character)};
}

void AnswerGrammar::Number::start(char digit, std::uint64_t at, std::uint64_t limit) {
    *this = Number{};
    // Set after the reset, which clears the digits and the tooLarge mark of the previous cell.
    column = at;
    add(digit, limit);
}

void AnswerGrammar::Number::add(char digit, std::uint64_t limit) {
    if (digits < kShownDigits) shown[digits] = digit;
    ++digits;
    // The limit is tested by division before multiplying, so the product cannot overflow even with
    // the largest 64-bit limit. With limit 16 and value 1, digit 6 gives (16 - 6) / 10 = 1 and the
    // value becomes 16; digit 7 gives 9 / 10 = 0, and 1 > 0 marks the number too large.
    const auto digitValue = static_cast<std::uint64_t>(digit - '0');
    if (tooLarge || value > (limit - digitValue) / 10)
        tooLarge = true;
    else
        value = value * 10 + digitValue;
}

AnswerGrammar::AnswerGrammar(CellObserver* observer)
    : observer_(observer), position_(puzzle::Position::initial()) {}

std::optional<InvalidLine> AnswerGrammar::endNumber() {
    if (state_ != State::Cell) return std::nullopt;
    if (cell_.tooLarge || cell_.value < 1) return cellOutOfRange();
    const int cell = static_cast<int>(cell_.value);
    // The click and the observer call happen before the rest of the line is known, so a line
    // rejected later has already reported its earlier cells.
    position_.click(cell);
    if (observer_ != nullptr) observer_->onCell(cell);
    state_ = State::CellEnded;
    return std::nullopt;
}

std::optional<InvalidLine> AnswerGrammar::step(char character, std::uint64_t column) {
    lastColumn_ = column;
    const bool digit = isDigit(character);
    switch (state_) {
    case State::Start:
        if (digit) {
            count_.start(character, column, kLargestCount);
            return moveTo(State::Count);
        }
        if (character == ':') return InvalidLine{Problem::MissingCount, column, "missing count before ':'"};
        break;
    case State::Count:
        if (digit) {
            // Judged when a second digit arrives, so "0:" passes while "07:" is rejected at column
            // 1.
            if (count_.startsWithZero())
                return InvalidLine{Problem::LeadingZero, count_.column, "leading zero in the count"};
            count_.add(character, kLargestCount);
            return std::nullopt;
        }
        if (character == ':') return moveTo(State::AfterColon);
        if (character == ',')
            return InvalidLine{Problem::MissingColon, column, "missing ':' after the count"};
        break;
    case State::AfterColon:
    case State::AfterComma:
        if (digit) return startCell(character, column);
        if (character == ',') return InvalidLine{Problem::EmptyEntry, column, "empty cell entry"};
        break;
    case State::Cell:
        // Only digits reach here: endNumber has ended the cell at anything else.
        if (cell_.startsWithZero())
            return InvalidLine{Problem::LeadingZero, cell_.column, "leading zero in a cell number"};
        cell_.add(character, kHighestCell);
        return std::nullopt;
    case State::CellEnded:
        if (character == ',') return moveTo(State::AfterComma);
        break;
    }
    return unexpectedCharacter(static_cast<unsigned char>(character), column);
}

std::optional<InvalidLine> AnswerGrammar::startCell(char digit, std::uint64_t column) {
    // Tested at the first digit of the extra cell: "1:2,3" is rejected at column 5. A count past
    // its limit has no usable value, so finish rejects that line instead.
    if (!count_.tooLarge && cells_ == count_.value)
        return InvalidLine{Problem::CountMismatch, column,
                           "more cells than the count " + std::to_string(count_.value)};
    ++cells_;
    cell_.start(digit, column, kHighestCell);
    return moveTo(State::Cell);
}

// Returns no rejection, so that step can change state and accept the character in one statement.
std::optional<InvalidLine> AnswerGrammar::moveTo(State next) {
    state_ = next;
    return std::nullopt;
}

InvalidLine AnswerGrammar::cellOutOfRange() const {
    std::string reason;
    // shown keeps only the first 20 digits, so a longer cell number is named by its length.
    if (cell_.digits <= Number::kShownDigits)
        reason = "cell " + std::string(cell_.shown, static_cast<std::size_t>(cell_.digits));
    else
        reason = "cell of " + std::to_string(cell_.digits) + " digits";
    reason += " is outside 1-" + std::to_string(kHighestCell);
    return {Problem::CellOutOfRange, cell_.column, std::move(reason)};
}

Verdict AnswerGrammar::finish() {
    // A cell at the very end has no following character to end it, so it is ended here, before the
    // state is judged.
    if (std::optional<InvalidLine> rejection = endNumber()) return std::move(*rejection);
    const std::uint64_t endColumn = lastColumn_ + 1;
    switch (state_) {
    case State::Start:
        return InvalidLine{Problem::EmptyLine, 1, "empty line"};
    case State::Count:
        return InvalidLine{Problem::MissingColon, endColumn, "missing ':' after the count"};
    case State::AfterComma:
        return InvalidLine{Problem::EmptyEntry, endColumn, "empty cell entry at the end of the line"};
    case State::AfterColon:
    case State::Cell:  // ended above
    case State::CellEnded:
        break;
    }
    if (count_.tooLarge)
        return InvalidLine{Problem::CountMismatch, endColumn,
                           "count of " + std::to_string(count_.digits) + " digits is too large for the " +
                               cellsText(cells_) + " given"};
    // startCell has already stopped any excess, so the cells are too few here: "3:1,2" is rejected
    // at column 6, just past its end.
    if (cells_ != count_.value)
        return InvalidLine{
            Problem::CountMismatch, endColumn,
            "count " + std::to_string(count_.value) + " does not match the " + cellsText(cells_) + " given"};
    const bool solves = position_.solved();
    // Testing solves first keeps the search behind fewestClicks from running for lines that do not
    // solve the board. LineJudge::finishLine fills in what was trimmed.
    return ValidLine{cells_, position_, solves, solves && cells_ == fewestClicks(), 0};
}

}  // namespace checker
