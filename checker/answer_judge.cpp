// The answer-line judge: a UTF-8 decoder feeding a character state machine.
#include "answer_judge.h"

#include "fewest_clicks.h"

#include <array>
#include <cstdio>
#include <limits>
#include <utility>

namespace checker {
namespace {

constexpr int kLowestCell = 1;
constexpr int kHighestCell = puzzle::kCellCount;

// The cells each click turns over, looked up rather than recomputed on every click of a long line.
const std::array<std::uint16_t, puzzle::kCellCount + 1>& turnedByCell() {
    static const auto table = [] {
        std::array<std::uint16_t, puzzle::kCellCount + 1> masks{};
        for (int cell = kLowestCell; cell <= kHighestCell; ++cell)
            masks[static_cast<std::size_t>(cell)] = puzzle::turnedBy(cell);
        return masks;
    }();
    return table;
}

bool isDigit(char32_t character) { return character >= U'0' && character <= U'9'; }
bool isBlank(char32_t character) { return character == U' ' || character == U'\t'; }
int digitValue(char32_t character) { return static_cast<int>(character - U'0'); }

// "U+00E9": a name that is plain ASCII, so no output can be garbled by what was pasted.
std::string codePointName(char32_t character) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

std::string cellsText(std::uint64_t cells) {
    return std::to_string(cells) + (cells == 1 ? " cell" : " cells");
}

}  // namespace

std::string_view problemCode(Problem problem) {
    switch (problem) {
        case Problem::None: return "none";
        case Problem::EmptyLine: return "empty-line";
        case Problem::MissingCount: return "missing-count";
        case Problem::MissingColon: return "missing-colon";
        case Problem::LeadingZero: return "leading-zero";
        case Problem::Sign: return "sign";
        case Problem::BlankInside: return "blank-inside";
        case Problem::EmptyEntry: return "empty-entry";
        case Problem::CellOutOfRange: return "cell-out-of-range";
        case Problem::CountMismatch: return "count-mismatch";
        case Problem::ControlCharacter: return "control-character";
        case Problem::UnexpectedCharacter: return "unexpected-character";
        case Problem::InvalidUtf8: return "invalid-utf8";
    }
    return "unknown";
}

LineJudge::LineJudge(CellObserver* observer)
    : observer_(observer), tails_(puzzle::Position::initial().tailsMask()) {}

void LineJudge::startLine(bool byteOrderMarkAllowed) {
    *this = LineJudge(observer_);
    byteOrderMarkAllowed_ = byteOrderMarkAllowed;
}

void LineJudge::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        if (state_ == State::Decided) return;
        const auto unit = static_cast<unsigned char>(byte);
        if (utf8Needed_ == 0) {
            if (unit < 0x80) {
                onCharacter(unit);
                continue;
            }
            // The lead byte fixes the length and the allowed range of the second byte.
            utf8Lead_ = unit;
            utf8Low_ = 0x80;
            utf8High_ = 0xBF;
            if (unit >= 0xC2 && unit <= 0xDF) {
                utf8Needed_ = 1;
                utf8Value_ = unit & 0x1FU;
            } else if (unit >= 0xE0 && unit <= 0xEF) {
                utf8Needed_ = 2;
                utf8Value_ = unit & 0x0FU;
                if (unit == 0xE0) utf8Low_ = 0xA0;   // overlong below U+0800
                if (unit == 0xED) utf8High_ = 0x9F;  // surrogates
            } else if (unit >= 0xF0 && unit <= 0xF4) {
                utf8Needed_ = 3;
                utf8Value_ = unit & 0x07U;
                if (unit == 0xF0) utf8Low_ = 0x90;   // overlong below U+10000
                if (unit == 0xF4) utf8High_ = 0x8F;  // above U+10FFFF
            } else {
                onInvalidUtf8(unit);
            }
            continue;
        }
        if (unit < utf8Low_ || unit > utf8High_) {
            onInvalidUtf8(utf8Lead_);
            continue;
        }
        utf8Value_ = (utf8Value_ << 6) | (unit & 0x3FU);
        utf8Low_ = 0x80;
        utf8High_ = 0xBF;
        if (--utf8Needed_ == 0) onCharacter(utf8Value_);
    }
}

void LineJudge::onCharacter(char32_t character) {
    if (byteOrderMarkAllowed_) {
        byteOrderMarkAllowed_ = false;
        if (character == U'\uFEFF') {
            trimmed_ |= kByteOrderMark;
            return;
        }
    }
    ++column_;
    // A number ends at its first non-digit; judging it there keeps an out-of-range cell ahead
    // of whatever follows it.
    if (!isDigit(character) && endNumber()) return;
    if (carriageReturn_ != 0 && (isBlank(character) || character == U'\r')) {
        rejectPending();
        return;
    }
    if (isBlank(character)) {
        if (state_ == State::Start) {
            trimmed_ |= kSurroundingBlanks;
        } else if (blankRun_ == 0) {
            // Trailing or inside: only what follows the run can tell.
            blankRun_ = column_;
            blankRunIsTab_ = character == U'\t';
        }
        return;
    }
    if (character == U'\r') {
        carriageReturn_ = column_;
        return;
    }
    if (rejectPending()) return;
    contentEnd_ = column_;
    step(character);
}

bool LineJudge::endNumber() {
    if (state_ == State::BadCellDigits) {
        finishBadCell();
        return true;
    }
    if (state_ == State::Cell) {
        endCell();
        return state_ == State::Decided;
    }
    return false;
}

void LineJudge::onInvalidUtf8(unsigned char leadByte) {
    utf8Needed_ = 0;
    ++column_;
    if (endNumber()) return;
    if (rejectPending()) return;
    char text[64];
    std::snprintf(text, sizeof text, "invalid UTF-8 sequence starting with byte 0x%02X",
                  static_cast<unsigned>(leadByte));
    reject(Problem::InvalidUtf8, column_, text);
}

// Blanks or a carriage return followed by more of the line were inside it, not around it.
// Blanks after a carriage return are rejected at once, so a blank run always comes first.
bool LineJudge::rejectPending() {
    if (blankRun_ != 0) {
        reject(Problem::BlankInside, blankRun_,
               blankRunIsTab_ ? "tab inside the line" : "space inside the line");
        return true;
    }
    if (carriageReturn_ != 0) {
        reject(Problem::ControlCharacter, carriageReturn_,
               "control character U+000D (carriage return) inside the line");
        return true;
    }
    return false;
}

void LineJudge::step(char32_t character) {
    switch (state_) {
        case State::Start:
            if (isDigit(character)) {
                state_ = State::Count;
                countColumn_ = column_;
                countStartsWithZero_ = character == U'0';
                count_ = static_cast<std::uint64_t>(digitValue(character));
                countDigits_ = 1;
            } else if (character == U':') {
                reject(Problem::MissingCount, column_, "missing count before ':'");
            } else {
                rejectCharacter(character);
            }
            return;
        case State::Count:
            if (isDigit(character)) {
                if (countStartsWithZero_) {
                    reject(Problem::LeadingZero, countColumn_, "leading zero in the count");
                    return;
                }
                ++countDigits_;
                const auto digit = static_cast<std::uint64_t>(digitValue(character));
                constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
                if (countTooLarge_ || count_ > (kMax - digit) / 10)
                    countTooLarge_ = true;
                else
                    count_ = count_ * 10 + digit;
            } else if (character == U':') {
                state_ = State::AfterColon;
            } else if (character == U',') {
                reject(Problem::MissingColon, column_, "missing ':' after the count");
            } else {
                rejectCharacter(character);
            }
            return;
        case State::AfterColon:
        case State::AfterComma:
            if (isDigit(character))
                startCell(character);
            else if (character == U',')
                reject(Problem::EmptyEntry, column_, "empty cell entry");
            else
                rejectCharacter(character);
            return;
        case State::Cell:
            // Only digits reach here: onCharacter ends the cell at anything else.
            if (cellStartsWithZero_) {
                reject(Problem::LeadingZero, cellColumn_, "leading zero in a cell number");
                return;
            }
            cellText_[cellDigits_++] = static_cast<char>(character);
            cellValue_ = cellValue_ * 10 + digitValue(character);
            if (cellValue_ > kHighestCell) state_ = State::BadCellDigits;
            return;
        case State::BadCellDigits:
            if (cellDigits_ < kShownDigits) cellText_[cellDigits_] = static_cast<char>(character);
            ++cellDigits_;
            return;
        case State::CellEnded:
            if (character == U',')
                state_ = State::AfterComma;
            else
                rejectCharacter(character);
            return;
        case State::Decided:
            return;
    }
}

void LineJudge::startCell(char32_t digit) {
    if (!countTooLarge_ && cells_ == count_) {
        reject(Problem::CountMismatch, column_, "more cells than the count " + std::to_string(count_));
        return;
    }
    ++cells_;
    state_ = State::Cell;
    cellColumn_ = column_;
    cellStartsWithZero_ = digit == U'0';
    cellValue_ = digitValue(digit);
    cellText_[0] = static_cast<char>(digit);
    cellDigits_ = 1;
}

void LineJudge::endCell() {
    if (cellValue_ < kLowestCell) {
        finishBadCell();
        return;
    }
    tails_ ^= turnedByCell()[static_cast<std::size_t>(cellValue_)];
    if (observer_ != nullptr) observer_->onCell(cellValue_);
    state_ = State::CellEnded;
}

void LineJudge::finishBadCell() {
    std::string reason;
    if (cellDigits_ <= kShownDigits)
        reason = "cell " + std::string(cellText_, static_cast<std::size_t>(cellDigits_));
    else
        reason = "cell of " + std::to_string(cellDigits_) + " digits";
    reason += " is outside " + std::to_string(kLowestCell) + "-" + std::to_string(kHighestCell);
    reject(Problem::CellOutOfRange, cellColumn_, std::move(reason));
}

void LineJudge::rejectCharacter(char32_t character) {
    if (character == U'+' || character == U'-') {
        reject(Problem::Sign, column_,
               std::string("sign '") + static_cast<char>(character) + "' is not allowed");
    } else if (character < 0x20 || (character >= 0x7F && character <= 0x9F)) {
        reject(Problem::ControlCharacter, column_, "control character " + codePointName(character));
    } else if (character < 0x7F) {
        reject(Problem::UnexpectedCharacter, column_,
               std::string("unexpected character '") + static_cast<char>(character) + "'");
    } else {
        reject(Problem::UnexpectedCharacter, column_,
               "unexpected character " + codePointName(character));
    }
}

void LineJudge::reject(Problem problem, std::uint64_t column, std::string reason) {
    state_ = State::Decided;
    rejection_.valid = false;
    rejection_.problem = problem;
    rejection_.column = column;
    rejection_.reason = std::move(reason);
}

Verdict LineJudge::finishLine() {
    // A sequence cut short by the end of the line is invalid too.
    if (utf8Needed_ != 0 && state_ != State::Decided) onInvalidUtf8(utf8Lead_);
    if (state_ == State::BadCellDigits) finishBadCell();
    if (state_ == State::Cell) endCell();
    if (state_ == State::Decided) return std::move(rejection_);

    if (carriageReturn_ != 0) trimmed_ |= kCarriageReturn;
    if (blankRun_ != 0) trimmed_ |= kSurroundingBlanks;
    const std::uint64_t endColumn = contentEnd_ + 1;
    switch (state_) {
        case State::Start:
            reject(Problem::EmptyLine, 1, "empty line");
            break;
        case State::Count:
            reject(Problem::MissingColon, endColumn, "missing ':' after the count");
            break;
        case State::AfterComma:
            reject(Problem::EmptyEntry, endColumn, "empty cell entry at the end of the line");
            break;
        case State::AfterColon:
        case State::CellEnded:
            if (countTooLarge_)
                reject(Problem::CountMismatch, endColumn,
                       "count of " + std::to_string(countDigits_) + " digits is too large for the " +
                           cellsText(cells_) + " given");
            else if (cells_ != count_)
                reject(Problem::CountMismatch, endColumn,
                       "count " + std::to_string(count_) + " does not match the " +
                           cellsText(cells_) + " given");
            break;
        case State::Cell:
        case State::BadCellDigits:
        case State::Decided:
            break;
    }
    if (state_ == State::Decided) return std::move(rejection_);

    Verdict verdict;
    verdict.valid = true;
    verdict.clicks = cells_;
    verdict.position = puzzle::Position(tails_);
    verdict.solves = verdict.position.solved();
    verdict.fewest = verdict.solves && verdict.clicks == fewestClicks();
    verdict.trimmed = trimmed_;
    return verdict;
}

}  // namespace checker
