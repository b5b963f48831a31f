// SPDX-License-Identifier: MIT
// The answer-line judge: a line's edges (blanks, carriage return, byte-order mark) and its first
// character that is not ASCII; the content goes to the grammar.
#include "answer_judge.h"

#include "encoding/utf8.h"

#include <cstdio>
#include <utility>
#include <variant>

namespace checker {

using encoding::decodeUtf8;
using encoding::Utf8Character;

namespace {

InvalidLine invalidUtf8(unsigned char leadByte, std::uint64_t column) {
    char text[64];
    std::snprintf(text, sizeof text, "invalid UTF-8 sequence starting with byte 0x%02X",
                  static_cast<unsigned>(leadByte));
    return {Problem::InvalidUtf8, column, text};
}

}  // namespace

LineJudge::LineJudge(CellObserver* observer) : observer_(observer), grammar_(observer) {}

void LineJudge::startLine(bool byteOrderMarkAllowed) {
    *this = LineJudge(observer_);
    byteOrderMarkAllowed_ = byteOrderMarkAllowed;
}

void LineJudge::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        if (rejection_) return;
        if (static_cast<unsigned char>(byte) < 0x80 && nonAscii_.empty())
            onAscii(byte);
        else
            onNonAscii(byte);
    }
}

bool LineJudge::decide(std::optional<InvalidLine> rejection) {
    if (rejection) rejection_ = std::move(rejection);
    return rejection_.has_value();
}

void LineJudge::onAscii(char character) {
    byteOrderMarkAllowed_ = false;
    ++column_;
    if ((character < '0' || character > '9') && decide(grammar_.endNumber())) return;
    const bool blank = character == ' ' || character == '\t';
    if (carriageReturn_ != 0 && (blank || character == '\r')) {
        rejectPending();
        return;
    }
    if (blank) {
        if (!grammar_.started()) {
            trimmed_ |= kSurroundingBlanks;
        } else if (blankRun_ == 0) {
            // Trailing or inside: only what follows the run can tell.
            blankRun_ = column_;
            blankRunIsTab_ = character == '\t';
        }
        return;
    }
    if (character == '\r') {
        carriageReturn_ = column_;
        return;
    }
    if (rejectPending()) return;
    decide(grammar_.step(character, column_));
}

// Blanks or a carriage return followed by more of the line were inside it, not around it.
// Blanks after a carriage return are rejected at once, so a blank run always comes first.
bool LineJudge::rejectPending() {
    if (blankRun_ != 0)
        rejection_ = InvalidLine{Problem::BlankInside, blankRun_,
                                 blankRunIsTab_ ? "tab inside the line" : "space inside the line"};
    else if (carriageReturn_ != 0)
        rejection_ = InvalidLine{Problem::ControlCharacter, carriageReturn_,
                                 "control character U+000D (carriage return) inside the line"};
    return rejection_.has_value();
}

// The first character that is not ASCII decides the line, unless it is the byte-order mark.
void LineJudge::onNonAscii(char byte) {
    // Whatever the character turns out to be, it ends a number, and blanks before it were inside.
    if (nonAscii_.empty() && (decide(grammar_.endNumber()) || rejectPending())) return;
    nonAscii_ += byte;
    const Utf8Character decoded = decodeUtf8(nonAscii_);
    const std::uint64_t column = column_ + 1;
    switch (decoded.status) {
    case Utf8Character::Status::Incomplete:
        return;
    case Utf8Character::Status::Invalid:
        rejection_ = invalidUtf8(static_cast<unsigned char>(nonAscii_.front()), column);
        return;
    case Utf8Character::Status::Complete:
        if (byteOrderMarkAllowed_ && decoded.codePoint == U'\uFEFF') {
            trimmed_ |= kByteOrderMark;
            byteOrderMarkAllowed_ = false;
            nonAscii_.clear();
            return;
        }
        rejection_ = unexpectedCharacter(decoded.codePoint, column);
        return;
    }
}

Verdict LineJudge::finishLine() {
    // A character cut short by the end of the line is invalid too.
    if (!rejection_ && !nonAscii_.empty())
        rejection_ = invalidUtf8(static_cast<unsigned char>(nonAscii_.front()), column_ + 1);
    if (rejection_) return std::move(*rejection_);
    Verdict verdict = grammar_.finish();
    if (auto* valid = std::get_if<ValidLine>(&verdict)) {
        valid->trimmed = trimmed_;
        if (blankRun_ != 0) valid->trimmed |= kSurroundingBlanks;
        if (carriageReturn_ != 0) valid->trimmed |= kCarriageReturn;
    }
    return verdict;
}

}  // namespace checker
