// SPDX-License-Identifier: MIT
// Judges one answer line, fed in pieces of any size, in constant memory.
//
// An answer line is the click count in decimal, ':', then the clicked cells 1-16 in click order,
// joined by ',' with no spaces ("7:2,4,7,10,11,12,13"; "0:" has no clicks). Blanks around the
// line, a carriage return before the line feed and a UTF-8 byte-order mark at the start of a
// file are tolerated and reported; anything else makes the line invalid, and the verdict names
// the column of the first offending character. Columns count characters (Unicode code points)
// from 1 at the start of the line, leading blanks included and a byte-order mark excluded; an
// invalid UTF-8 sequence counts as one column.
//
// The judge trims the line and hands its content to the grammar (answer_grammar.h). Every
// character an answer line may hold is ASCII, so the first other character decides the line:
// it is the only one ever decoded (utf8.h), and every column named before it counts bytes.
#pragma once

#include "answer_grammar.h"
#include "verdict.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace checker {

class LineJudge {
public:
    explicit LineJudge(CellObserver* observer = nullptr);

    // Begins a new line. Only the first line of a file may start with a byte-order mark.
    void startLine(bool byteOrderMarkAllowed);
    // The next bytes of the line; they must not contain the line feed.
    void feed(std::string_view bytes);
    // Ends the line and returns its verdict.
    Verdict finishLine();

private:
    void onAscii(char character);
    void onNonAscii(char byte);
    bool decide(std::optional<InvalidLine> rejection);
    bool rejectPending();

    CellObserver* observer_;
    AnswerGrammar grammar_;
    std::optional<InvalidLine> rejection_;  // set once the line is decided; the rest is skipped
    bool byteOrderMarkAllowed_ = false;
    std::string nonAscii_;  // the bytes so far of the first character that is not ASCII

    std::uint8_t trimmed_ = 0;
    std::uint64_t column_ = 0;    // of the last character read
    std::uint64_t blankRun_ = 0;  // column of the first blank after content, 0 if none
    bool blankRunIsTab_ = false;
    std::uint64_t carriageReturn_ = 0;  // column of a carriage return, 0 if none
};

}  // namespace checker
