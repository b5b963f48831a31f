// SPDX-License-Identifier: MIT
// A line's verdict: valid, with what its replay gives, or invalid, with where and why.
#pragma once

#include "puzzle/board.h"

#include <cstdint>
#include <string>
#include <variant>

namespace checker {

// What was trimmed around a valid line, as bits of ValidLine::trimmed.
enum Trimmed : std::uint8_t {
    kByteOrderMark = 1U << 0,
    kSurroundingBlanks = 1U << 1,
    kCarriageReturn = 1U << 2,
};

struct ValidLine {
    std::uint64_t clicks = 0;
    puzzle::Position position{0};  // after replaying the clicks from the start position
    bool solves = false;
    bool fewest = false;
    std::uint8_t trimmed = 0;

    friend bool operator==(const ValidLine&, const ValidLine&) = default;
};

// Why a line is invalid.
enum class Problem : std::uint8_t {
    EmptyLine,
    MissingCount,
    MissingColon,
    LeadingZero,
    Sign,
    BlankInside,
    EmptyEntry,
    CellOutOfRange,
    CountMismatch,
    ControlCharacter,
    UnexpectedCharacter,
    InvalidUtf8,
};

struct InvalidLine {
    Problem problem = Problem::EmptyLine;
    std::uint64_t column = 0;  // of the first offending character
    std::string reason;

    friend bool operator==(const InvalidLine&, const InvalidLine&) = default;
};

using Verdict = std::variant<ValidLine, InvalidLine>;

}  // namespace checker
