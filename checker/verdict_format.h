// SPDX-License-Identifier: MIT
// The checker's output: verdicts and the summary as text or as JSON Lines.
#pragma once

#include "encoding/json.h"

#include "verdict.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace checker {

// A stable machine-readable name for the JSON output, e.g. "cell-out-of-range".
std::string_view problemCode(Problem problem);

struct Summary {
    std::uint64_t lines = 0;
    std::uint64_t valid = 0;
    std::uint64_t solving = 0;
    std::uint64_t fewest = 0;

    void add(const Verdict& verdict);
};

// "valid (trimmed surrounding blanks, CRLF), solves, fewest (7 clicks)" or
// "invalid at column 3: cell 17 is outside 1-16".
std::string describe(const Verdict& verdict);
// "summary: 5 lines, 4 valid, 2 solving, 1 fewest"
std::string describe(const Summary& summary);

// One JSON object on one line, with its line feed. The file is "-" for standard input.
void appendJson(std::string& out, std::string_view file, std::uint64_t lineNumber, const Verdict& verdict);
void appendJson(std::string& out, const Summary& summary);

using encoding::appendJsonString;

}  // namespace checker
