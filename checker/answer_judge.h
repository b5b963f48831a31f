// Judges one answer line, fed in pieces of any size, in constant memory.
//
// An answer line is the click count in decimal, ':', then the clicked cells 1-16 in click order,
// joined by ',' with no spaces ("7:2,4,7,10,11,12,13"; "0:" has no clicks). Blanks around the
// line, a carriage return before the line feed and a UTF-8 byte-order mark at the start of a
// file are tolerated and reported; anything else makes the line invalid, and the verdict names
// the column of the first offending character. Columns count characters (Unicode code points)
// from 1 at the start of the line, leading blanks included and a byte-order mark excluded; an
// invalid UTF-8 sequence counts as one column.
#pragma once

#include "puzzle/board.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace checker {

// Why a line is invalid; Problem::None for a valid line.
enum class Problem : std::uint8_t {
    None,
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

// A stable machine-readable name for the JSON output, e.g. "cell-out-of-range".
std::string_view problemCode(Problem problem);

// What was trimmed around a valid line, as bits of Verdict::trimmed.
enum Trimmed : std::uint8_t {
    kByteOrderMark = 1U << 0,
    kSurroundingBlanks = 1U << 1,
    kCarriageReturn = 1U << 2,
};

struct Verdict {
    bool valid = false;

    // Valid lines only.
    std::uint64_t clicks = 0;
    puzzle::Position position{0};
    bool solves = false;
    bool fewest = false;
    std::uint8_t trimmed = 0;

    // Invalid lines only.
    Problem problem = Problem::None;
    std::uint64_t column = 0;
    std::string reason;

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// Told every cell of the line in order as soon as it is read, so that tests can rebuild the line.
class CellObserver {
public:
    virtual ~CellObserver() = default;
    virtual void onCell(int cell) = 0;
};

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
    enum class State : std::uint8_t {
        Start,          // nothing but leading blanks yet
        Count,          // inside the count
        AfterColon,     // a cell or the end of the line must follow
        Cell,           // inside a cell number
        CellEnded,      // a ',' or the end of the line must follow
        AfterComma,     // a cell must follow
        BadCellDigits,  // reading the rest of an out-of-range cell to name it
        Decided,        // the line is invalid; the rest is skipped
    };

    void onCharacter(char32_t character);
    void onInvalidUtf8(unsigned char leadByte);
    void step(char32_t character);
    void startCell(char32_t digit);
    void endCell();
    // Ends a cell number in progress at a character that is not a digit; true when that
    // decided the line's verdict.
    bool endNumber();
    void finishBadCell();
    void rejectCharacter(char32_t character);
    bool rejectPending();
    void reject(Problem problem, std::uint64_t column, std::string reason);

    CellObserver* observer_;
    State state_ = State::Start;
    bool byteOrderMarkAllowed_ = false;
    std::uint8_t trimmed_ = 0;

    std::uint64_t column_ = 0;        // column of the last character read
    std::uint64_t contentEnd_ = 0;    // column of the last character that is not a blank
    std::uint64_t blankRun_ = 0;      // column of the first blank after content, 0 if none
    bool blankRunIsTab_ = false;
    std::uint64_t carriageReturn_ = 0;  // column of a carriage return, 0 if none

    // An unfinished UTF-8 sequence: bytes still needed, the bounds of the next byte (they
    // exclude overlong forms, surrogates and code points above U+10FFFF) and the value so far.
    std::uint8_t utf8Needed_ = 0;
    unsigned char utf8Lead_ = 0;
    unsigned char utf8Low_ = 0x80;
    unsigned char utf8High_ = 0xBF;
    char32_t utf8Value_ = 0;

    std::uint64_t count_ = 0;
    bool countTooLarge_ = false;  // does not fit 64 bits, so no line can have that many cells
    std::uint64_t countDigits_ = 0;
    std::uint64_t countColumn_ = 0;
    bool countStartsWithZero_ = false;

    std::uint64_t cells_ = 0;
    int cellValue_ = 0;  // stops growing once above 16
    std::uint64_t cellColumn_ = 0;
    std::uint64_t cellDigits_ = 0;
    bool cellStartsWithZero_ = false;
    static constexpr std::size_t kShownDigits = 20;
    char cellText_[kShownDigits] = {};  // the first digits, to name an out-of-range cell

    std::uint16_t tails_ = 0;
    Verdict rejection_;
};

}  // namespace checker
