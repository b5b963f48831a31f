// SPDX-License-Identifier: MIT
// Exact verdicts, as text and as JSON, for a table of answer lines: every accepted form, every
// tolerated decoration and every reason for rejection.
// Catches a verdict, a reason or a column that differs from the one written in the table.
#include "answer_stream.h"
#include "verdict_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Cuts a byte stream into chunks of at most chunkSize bytes, feeds them in order to a fresh
// AnswerStream and returns the verdicts in the order the stream reports them. The tests below use
// it wherever line numbers do not matter, since its callback drops them. chunkSize must be at
// least 1: with 0 the loop would take nothing from a non-empty input and never end.
std::vector<checker::Verdict> judgeInChunks(std::string_view input, std::size_t chunkSize) {
    std::vector<checker::Verdict> verdicts;
    checker::AnswerStream stream(
        [&](std::uint64_t, const checker::Verdict& verdict) { verdicts.push_back(verdict); });
    while (!input.empty()) {
        // The last chunk may be shorter: 5 bytes in chunks of 2 go in as 2, 2 and 1.
        const std::size_t size = std::min(chunkSize, input.size());
        stream.feed(input.substr(0, size));
        input.remove_prefix(size);
    }
    // A last line without a line feed could still go on until this call, so leaving it out would
    // lose the verdict of such a line. For an empty input this is the only call the stream gets.
    stream.finish();
    return verdicts;
}

// One row of the table. The json part runs up to and including the closing brace but not the line
// feed, because the test adds both the common start and the line feed before comparing.
struct Case {
    std::string input;  // the whole stream: one line, perhaps with its line end
    std::string text;
    std::string json;  // what follows {"file":"answers.txt","line":1,
};

// Too long for 64 bits, whose largest number has 20 digits, so the expected reasons give its digit
// count instead of its value. It has to stay above kCases: both are built at start-up in the order
// they are written here, and the rows read this string.
const std::string kLong31 = "1000000000000000000000000000000";  // 10^30

// A rejected line: the text names the column and the reason, the JSON the same and the problem.
// A reason with a quote or a backslash, which JSON escapes, is written out as a Case instead.
Case invalid(std::string input, int column, std::string_view problem, std::string_view reason) {
    const std::string at = std::to_string(column);
    // For "1:17" at column 3 the finished piece is
    // "valid":false,"column":3,"problem":"cell-out-of-range","reason":"cell 17 is outside 1-16"
    // followed by the closing brace.
    std::string json = R"("valid":false,"column":)" + at + R"(,"problem":")";
    json.append(problem).append(R"(","reason":")").append(reason).append(R"("})");
    return {std::move(input), "invalid at column " + at + ": " + std::string(reason), std::move(json)};
}

// Where a line has several mistakes, the expected verdict names the leftmost: "2:1,0 x" fails on
// the 0, not on the blank or the x. A line with too few cells is reported one past its last
// character ("2:5" at column 4), one with too many at the first surplus cell ("1:5,6" at column
// 5). A cell given twice cancels out but still counts as two clicks. Literals are split after \xBF
// where a digit follows, because a hex escape would swallow that digit, and the row with a NUL
// passes its length, as the string would otherwise end there.
const std::vector<Case> kCases = {
    // Accepted forms.
    {"7:2,4,7,10,11,12,13", "valid, solves, fewest (7 clicks)",
     R"("valid":true,"clicks":7,"solves":true,"fewest":true,"trimmed":[]})"},
    {"7:13,12,11,10,7,4,2", "valid, solves, fewest (7 clicks)",
     R"("valid":true,"clicks":7,"solves":true,"fewest":true,"trimmed":[]})"},
    {"9:2,4,7,1,10,11,1,12,13", "valid, solves, not fewest (9 clicks; fewest is 7)",
     R"("valid":true,"clicks":9,"solves":true,"fewest":false,"trimmed":[]})"},
    {"0:", "valid, does not solve (0 clicks)",
     R"("valid":true,"clicks":0,"solves":false,"fewest":false,"trimmed":[]})"},
    {"1:16", "valid, does not solve (1 click)",
     R"("valid":true,"clicks":1,"solves":false,"fewest":false,"trimmed":[]})"},
    {"6:2,4,7,10,11,12", "valid, does not solve (6 clicks)",
     R"("valid":true,"clicks":6,"solves":false,"fewest":false,"trimmed":[]})"},
    {"10:1,2,3,4,5,6,7,8,9,10", "valid, does not solve (10 clicks)",
     R"("valid":true,"clicks":10,"solves":false,"fewest":false,"trimmed":[]})"},
    // Tolerated decorations.
    {"7:2,4,7,10,11,12,13\r\n", "valid (trimmed CRLF), solves, fewest (7 clicks)",
     R"("valid":true,"clicks":7,"solves":true,"fewest":true,"trimmed":["crlf"]})"},
    {"  \t7:2,4,7,10,11,12,13", "valid (trimmed surrounding blanks), solves, fewest (7 clicks)",
     R"("valid":true,"clicks":7,"solves":true,"fewest":true,"trimmed":["blanks"]})"},
    {"0: \t ", "valid (trimmed surrounding blanks), does not solve (0 clicks)",
     R"("valid":true,"clicks":0,"solves":false,"fewest":false,"trimmed":["blanks"]})"},
    {"\xEF\xBB\xBF"
     "1:5\n",
     "valid (trimmed byte-order mark), does not solve (1 click)",
     R"("valid":true,"clicks":1,"solves":false,"fewest":false,"trimmed":["byte-order-mark"]})"},
    {"\xEF\xBB\xBF \t1:5 \r\n",
     "valid (trimmed byte-order mark, surrounding blanks, CRLF), does not solve (1 click)",
     R"("valid":true,"clicks":1,"solves":false,"fewest":false,"trimmed":["byte-order-mark","blanks","crlf"]})"},
    {"1:5\r", "valid (trimmed CRLF), does not solve (1 click)",
     R"("valid":true,"clicks":1,"solves":false,"fewest":false,"trimmed":["crlf"]})"},
    // Empty lines.
    invalid("\n", 1, "empty-line", "empty line"),
    invalid(" \t \r\n", 1, "empty-line", "empty line"),
    // Count and cells that do not match.
    invalid("2:5", 4, "count-mismatch", "count 2 does not match the 1 cell given"),
    invalid("3:  ", 3, "count-mismatch", "count 3 does not match the 0 cells given"),
    invalid("1:5,6", 5, "count-mismatch", "more cells than the count 1"),
    invalid("0:5", 3, "count-mismatch", "more cells than the count 0"),
    invalid(kLong31 + ":5,6", 36, "count-mismatch", "count of 31 digits is too large for the 2 cells given"),
    invalid("18446744073709551615:1", 23, "count-mismatch",
            "count 18446744073709551615 does not match the 1 cell given"),
    invalid("18446744073709551616:1", 23, "count-mismatch",
            "count of 20 digits is too large for the 1 cell given"),
    // Cells outside 1-16.
    invalid("1:17", 3, "cell-out-of-range", "cell 17 is outside 1-16"),
    invalid("1:0", 3, "cell-out-of-range", "cell 0 is outside 1-16"),
    invalid("2:1,0 x", 5, "cell-out-of-range", "cell 0 is outside 1-16"),
    invalid("1:170x", 3, "cell-out-of-range", "cell 170 is outside 1-16"),
    invalid("1:" + kLong31, 3, "cell-out-of-range", "cell of 31 digits is outside 1-16"),
    invalid("1:99999999999999999999", 3, "cell-out-of-range", "cell 99999999999999999999 is outside 1-16"),
    // Empty entries.
    invalid("1:,5", 3, "empty-entry", "empty cell entry"),
    invalid("2:5,", 5, "empty-entry", "empty cell entry at the end of the line"),
    invalid("2:5, \r\n", 5, "empty-entry", "empty cell entry at the end of the line"),
    invalid("1:5,,", 5, "empty-entry", "empty cell entry"),
    // Missing count or colon.
    invalid("7", 2, "missing-colon", "missing ':' after the count"),
    invalid("1,5", 2, "missing-colon", "missing ':' after the count"),
    invalid(":5", 1, "missing-count", "missing count before ':'"),
    invalid("  :", 3, "missing-count", "missing count before ':'"),
    // Signs.
    invalid("+1:5", 1, "sign", "sign '+' is not allowed"),
    invalid("1:-5", 3, "sign", "sign '-' is not allowed"),
    // Leading zeros.
    invalid("01:5", 1, "leading-zero", "leading zero in the count"),
    invalid("00:", 1, "leading-zero", "leading zero in the count"),
    invalid("1:05", 3, "leading-zero", "leading zero in a cell number"),
    invalid("2:1,00", 5, "leading-zero", "leading zero in a cell number"),
    // Blanks inside.
    invalid("1: 5", 3, "blank-inside", "space inside the line"),
    invalid("2:5\t ,6", 4, "blank-inside", "tab inside the line"),
    invalid("7 :1", 2, "blank-inside", "space inside the line"),
    invalid("1:5 \xFF", 4, "blank-inside", "space inside the line"),
    // Control characters, a carriage return that does not end the line among them.
    invalid("1:5\r6", 4, "control-character", "control character U+000D (carriage return) inside the line"),
    invalid("1:5\r \n", 4, "control-character", "control character U+000D (carriage return) inside the line"),
    invalid("1:5\r\r\n", 4, "control-character",
            "control character U+000D (carriage return) inside the line"),
    invalid(std::string("1:5\0", 4), 4, "control-character", "control character U+0000"),
    invalid("1:\x7F", 3, "control-character", "control character U+007F"),
    // Other characters.
    invalid("1:5x", 4, "unexpected-character", "unexpected character 'x'"),
    invalid("1:5:", 4, "unexpected-character", "unexpected character ':'"),
    {"1:\"", "invalid at column 3: unexpected character '\"'",
     R"("valid":false,"column":3,"problem":"unexpected-character","reason":"unexpected character '\"'"})"},
    {"1:\\", "invalid at column 3: unexpected character '\\'",
     R"("valid":false,"column":3,"problem":"unexpected-character","reason":"unexpected character '\\'"})"},
    invalid("1:\xC3\xA9", 3, "unexpected-character", "unexpected character U+00E9"),
    invalid("1:\xEF\xBC\x95", 3, "unexpected-character", "unexpected character U+FF15"),
    invalid("\xC2\x85", 1, "control-character", "control character U+0085"),
    invalid("1:\xF0\x9F\x98\x80", 3, "unexpected-character", "unexpected character U+1F600"),
    // Columns count characters and skip a byte-order mark.
    invalid("\xEF\xBB\xBF"
            "1:17",
            3, "cell-out-of-range", "cell 17 is outside 1-16"),
    invalid("  1:17", 5, "cell-out-of-range", "cell 17 is outside 1-16"),
    invalid(" \xEF\xBB\xBF"
            "1:5",
            2, "unexpected-character", "unexpected character U+FEFF"),
    // Invalid UTF-8: stray, truncated, overlong, surrogate and too-large sequences.
    invalid("1:5\xFF", 4, "invalid-utf8", "invalid UTF-8 sequence starting with byte 0xFF"),
    invalid("1:\x80", 3, "invalid-utf8", "invalid UTF-8 sequence starting with byte 0x80"),
    invalid("1:\xC3", 3, "invalid-utf8", "invalid UTF-8 sequence starting with byte 0xC3"),
    invalid("1:\xE2\x82\n", 3, "invalid-utf8", "invalid UTF-8 sequence starting with byte 0xE2"),
    invalid("\xC0\xB1:", 1, "invalid-utf8", "invalid UTF-8 sequence starting with byte 0xC0"),
    invalid("\xE0\x80\xB1", 1, "invalid-utf8", "invalid UTF-8 sequence starting with byte 0xE0"),
    invalid("1:\xED\xA0\x80", 3, "invalid-utf8", "invalid UTF-8 sequence starting with byte 0xED"),
    invalid("1:\xF4\x90\x80\x80", 3, "invalid-utf8", "invalid UTF-8 sequence starting with byte 0xF4"),
    invalid("1:1\xC3\xA9\xFF", 4, "unexpected-character", "unexpected character U+00E9"),
};

// Names the failing line readably instead of as the bytes of a Case.
void PrintTo(const Case& c, std::ostream* out) { *out << testing::PrintToString(c.input); }

// Carries one row of kCases into each TEST_P below, so a new row is checked both for its exact
// wording and for its independence from chunking.
class JudgeTable : public testing::TestWithParam<Case> {};

TEST_P(JudgeTable, GivesTheExactVerdictAsTextAndJson) {
    const Case& c = GetParam();
    // One more than the length puts the whole input into a single chunk, and keeps the chunk size
    // above zero whatever the row holds.
    const std::vector<checker::Verdict> verdicts = judgeInChunks(c.input, c.input.size() + 1);
    // Has to be an ASSERT, as the lines below index the first verdict. It also checks that a line
    // end closes the line without starting another, empty one.
    ASSERT_EQ(verdicts.size(), 1U);
    EXPECT_EQ(checker::describe(verdicts[0]), c.text);
    std::string json;
    checker::appendJson(json, "answers.txt", 1, verdicts[0]);
    // The file name and line number passed above must match this fixed start. Comparing the whole
    // string also pins the order of the keys and the single line feed at the end.
    EXPECT_EQ(json, R"({"file":"answers.txt","line":1,)" + c.json + "\n");
}

// Compares with the verdict for the unsplit input, not with the table, so the exact wording rests
// on the test above. Equality covers every field of a verdict, including the replayed position,
// which neither expected output of a row shows.
TEST_P(JudgeTable, GivesTheSameVerdictWhateverTheChunkBoundaries) {
    const Case& c = GetParam();
    const std::vector<checker::Verdict> whole = judgeInChunks(c.input, c.input.size() + 1);
    // Chunks of one byte separate a carriage return from its line feed and split every multi-byte
    // character. The larger sizes cut elsewhere: with 3, the four bytes of U+1F600 in
    // "1:\xF0\x9F\x98\x80" are divided after the first.
    for (std::size_t chunkSize : {1U, 2U, 3U})
        EXPECT_EQ(judgeInChunks(c.input, chunkSize), whole) << "chunks of " << chunkSize;
}

// Google Test names the instances by their index in kCases, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(AnswerLines, JudgeTable, testing::ValuesIn(kCases));

// Both lines hold the same bytes, so only their place in the stream can make the verdicts differ.
// Chunks of 4 bytes also split the second mark: its first two bytes end the second chunk and its
// last byte opens the third.
TEST(AnswerStream, AcceptsAByteOrderMarkOnlyAtTheStartOfTheStream) {
    const auto verdicts = judgeInChunks(
        "\xEF\xBB\xBF"
        "0:\n\xEF\xBB\xBF"
        "0:\n",
        4);
    ASSERT_EQ(verdicts.size(), 2U);
    EXPECT_EQ(checker::describe(verdicts[0]), "valid (trimmed byte-order mark), does not solve (0 clicks)");
    EXPECT_EQ(checker::describe(verdicts[1]), "invalid at column 1: unexpected character U+FEFF");
}

// Uses a stream of its own because judgeInChunks discards the line numbers. The empty second line
// still takes a number, so the last line is number 3.
TEST(AnswerStream, NumbersLinesAndJudgesALastLineWithoutLineFeed) {
    std::vector<std::uint64_t> numbers;
    std::vector<std::string> texts;
    checker::AnswerStream stream([&](std::uint64_t number, const checker::Verdict& verdict) {
        numbers.push_back(number);
        texts.push_back(checker::describe(verdict));
    });
    // The last line is cut between its colon and its cell. Its verdict of 1 click shows that the
    // stream joins the pieces: "1:" alone would be a count mismatch.
    stream.feed("0:\n\n1:");
    stream.feed("5");
    stream.finish();
    EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"valid, does not solve (0 clicks)", "invalid at column 1: empty line",
                                        "valid, does not solve (1 click)"}));
}

// A line feed ends a line and does not begin one, so finish() adds no verdict after "0:\n". A lone
// "\n", by contrast, is one empty line, as the table has it.
TEST(AnswerStream, SeesNoLineInAnEmptyStreamOrAfterAFinalLineFeed) {
    EXPECT_TRUE(judgeInChunks("", 1).empty());
    EXPECT_EQ(judgeInChunks("0:\n", 1).size(), 1U);
}

// The four lines are one with the fewest clicks, one that solves in 9 because its two clicks on
// cell 1 cancel, one valid without solving, and one invalid. That makes the totals 4, 3, 2 and 1,
// all different, so two counters that were mixed up would show.
TEST(Summary, CountsLinesValidSolvingAndFewest) {
    checker::Summary summary;
    for (const auto& verdict : judgeInChunks("7:2,4,7,10,11,12,13\n9:2,4,7,10,11,12,13,1,1\n0:\n1:17\n", 5))
        summary.add(verdict);
    EXPECT_EQ(checker::describe(summary), "summary: 4 lines, 3 valid, 2 solving, 1 fewest");
    std::string json;
    checker::appendJson(json, summary);
    EXPECT_EQ(json, "{\"summary\":{\"lines\":4,\"valid\":3,\"solving\":2,\"fewest\":1}}\n");
}

TEST(JsonString, EscapesQuotesControlsAndBytesThatAreNotUtf8) {
    std::string out;
    checker::appendJsonString(out, std::string("a\"b\\c\n\x01\x7F\xC3\xA9\xFF\xE2\x82", 13));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000a\\u0001\\u007f\xC3\xA9\\ufffd\\ufffd\\ufffd\"");
}

}  // namespace
