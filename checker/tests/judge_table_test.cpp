// SPDX-License-Identifier: MIT
// Exact verdicts, as text and as JSON, for a table of answer lines: every accepted form, every
// tolerated decoration and every reason for rejection.
// Catches a verdict, a reason or a column that differs from the one written in the table.
#include "answer_stream.h"
#include "verdict_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds answer lines to checker::AnswerStream and compares the verdicts with expectations written
// out by hand. Each table row runs as two tests, one for the exact text and JSON and one for small
// chunks; the tests after them cover byte-order marks on later lines, numbering, the summary and
// JSON escaping. All but the numbering and escaping tests go through judgeInChunks, which cuts the
// input into pieces, feeds them in order and returns the verdicts its callback collected.
// chunkSize must be at least 1: a size of 0 would take nothing off the input and loop forever.
std::vector<checker::Verdict> judgeInChunks(std::string_view input, std::size_t chunkSize) {
    std::vector<checker::Verdict> verdicts;
    // The callback copies each verdict into the vector and drops the line number; a test that
    // needs the number sets up its own stream.
    checker::AnswerStream stream(
        [&](std::uint64_t, const checker::Verdict& verdict) { verdicts.push_back(verdict); });
    while (!input.empty()) {
        // The last piece may be shorter: 5 bytes in chunks of 2 go in as 2, 2 and 1. The pieces
        // are views into the caller's bytes, not copies.
        const std::size_t size = std::min(chunkSize, input.size());
        stream.feed(input.substr(0, size));
        input.remove_prefix(size);
    }
    // Tells the stream that no more bytes follow, which settles a line without a line feed. Only
    // then is it known that the carriage return in "1:5\r" ends the line and that the lone byte
    // 0xC3 in "1:\xC3" is a cut-off sequence.
    stream.finish();
    return verdicts;
}

// One row of the table. The input must hold exactly one line, since the test asks for exactly one
// verdict and passes line number 1 to the JSON.
struct Case {
    // A row with a zero byte must build its string with an explicit length, as
    // std::string("1:5\0", 4) does; from a plain literal the string would end before that byte.
    std::string input;  // the whole stream: one line, perhaps with its line end
    // The whole result of checker::describe, compared for equality, so a changed word or comma in
    // a message fails its row.
    std::string text;
    // Ends with the closing brace but without the line feed, which the test adds. In R"(...)" the
    // outer parentheses belong to the literal's syntax and not to the text.
    std::string json;  // what follows {"file":"answers.txt","line":1,
};

// Has 31 digits, far beyond the 20 of the largest 64-bit number, so verdicts name its length
// instead of its value. It must stay above kCases, which uses it while being initialised; objects
// in one file are initialised in order.
const std::string kLong31 = "1000000000000000000000000000000";  // 10^30

// Missing cells are reported one past the last character before any trailing blanks: "2:5" gives
// column 4 and "3:  " column 3. A surplus cell is reported where it starts: "1:5,6" gives column
// 5. With several mistakes the first one decides, so "2:1,0 x" names the 0 and not the blank. The
// two counts around 18446744073709551615 sit on either side of the 64-bit limit: the lower one is
// quoted, the one above is described by its 20 digits.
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
    {"\n", "invalid at column 1: empty line",
     R"("valid":false,"column":1,"problem":"empty-line","reason":"empty line"})"},
    {" \t \r\n", "invalid at column 1: empty line",
     R"("valid":false,"column":1,"problem":"empty-line","reason":"empty line"})"},
    // Count and cells that do not match.
    {"2:5", "invalid at column 4: count 2 does not match the 1 cell given",
     R"("valid":false,"column":4,"problem":"count-mismatch","reason":"count 2 does not match the 1 cell given"})"},
    {"3:  ", "invalid at column 3: count 3 does not match the 0 cells given",
     R"("valid":false,"column":3,"problem":"count-mismatch","reason":"count 3 does not match the 0 cells given"})"},
    {"1:5,6", "invalid at column 5: more cells than the count 1",
     R"("valid":false,"column":5,"problem":"count-mismatch","reason":"more cells than the count 1"})"},
    {"0:5", "invalid at column 3: more cells than the count 0",
     R"("valid":false,"column":3,"problem":"count-mismatch","reason":"more cells than the count 0"})"},
    {kLong31 + ":5,6", "invalid at column 36: count of 31 digits is too large for the 2 cells given",
     R"("valid":false,"column":36,"problem":"count-mismatch","reason":"count of 31 digits is too large for the 2 cells given"})"},
    {"18446744073709551615:1",
     "invalid at column 23: count 18446744073709551615 does not match the 1 cell given",
     R"("valid":false,"column":23,"problem":"count-mismatch","reason":"count 18446744073709551615 does not match the 1 cell given"})"},
    {"18446744073709551616:1", "invalid at column 23: count of 20 digits is too large for the 1 cell given",
     R"("valid":false,"column":23,"problem":"count-mismatch","reason":"count of 20 digits is too large for the 1 cell given"})"},
    // Cells outside 1-16.
    {"1:17", "invalid at column 3: cell 17 is outside 1-16",
     R"("valid":false,"column":3,"problem":"cell-out-of-range","reason":"cell 17 is outside 1-16"})"},
    {"1:0", "invalid at column 3: cell 0 is outside 1-16",
     R"("valid":false,"column":3,"problem":"cell-out-of-range","reason":"cell 0 is outside 1-16"})"},
    {"2:1,0 x", "invalid at column 5: cell 0 is outside 1-16",
     R"("valid":false,"column":5,"problem":"cell-out-of-range","reason":"cell 0 is outside 1-16"})"},
    {"1:170x", "invalid at column 3: cell 170 is outside 1-16",
     R"("valid":false,"column":3,"problem":"cell-out-of-range","reason":"cell 170 is outside 1-16"})"},
    {"1:" + kLong31, "invalid at column 3: cell of 31 digits is outside 1-16",
     R"("valid":false,"column":3,"problem":"cell-out-of-range","reason":"cell of 31 digits is outside 1-16"})"},
    {"1:99999999999999999999", "invalid at column 3: cell 99999999999999999999 is outside 1-16",
     R"("valid":false,"column":3,"problem":"cell-out-of-range","reason":"cell 99999999999999999999 is outside 1-16"})"},
    // Empty entries.
    {"1:,5", "invalid at column 3: empty cell entry",
     R"("valid":false,"column":3,"problem":"empty-entry","reason":"empty cell entry"})"},
    {"2:5,", "invalid at column 5: empty cell entry at the end of the line",
     R"("valid":false,"column":5,"problem":"empty-entry","reason":"empty cell entry at the end of the line"})"},
    {"2:5, \r\n", "invalid at column 5: empty cell entry at the end of the line",
     R"("valid":false,"column":5,"problem":"empty-entry","reason":"empty cell entry at the end of the line"})"},
    {"1:5,,", "invalid at column 5: empty cell entry",
     R"("valid":false,"column":5,"problem":"empty-entry","reason":"empty cell entry"})"},
    // Missing count or colon.
    {"7", "invalid at column 2: missing ':' after the count",
     R"("valid":false,"column":2,"problem":"missing-colon","reason":"missing ':' after the count"})"},
    {"1,5", "invalid at column 2: missing ':' after the count",
     R"("valid":false,"column":2,"problem":"missing-colon","reason":"missing ':' after the count"})"},
    {":5", "invalid at column 1: missing count before ':'",
     R"("valid":false,"column":1,"problem":"missing-count","reason":"missing count before ':'"})"},
    {"  :", "invalid at column 3: missing count before ':'",
     R"("valid":false,"column":3,"problem":"missing-count","reason":"missing count before ':'"})"},
    // Signs.
    {"+1:5", "invalid at column 1: sign '+' is not allowed",
     R"("valid":false,"column":1,"problem":"sign","reason":"sign '+' is not allowed"})"},
    {"1:-5", "invalid at column 3: sign '-' is not allowed",
     R"("valid":false,"column":3,"problem":"sign","reason":"sign '-' is not allowed"})"},
    // Leading zeros.
    {"01:5", "invalid at column 1: leading zero in the count",
     R"("valid":false,"column":1,"problem":"leading-zero","reason":"leading zero in the count"})"},
    {"00:", "invalid at column 1: leading zero in the count",
     R"("valid":false,"column":1,"problem":"leading-zero","reason":"leading zero in the count"})"},
    {"1:05", "invalid at column 3: leading zero in a cell number",
     R"("valid":false,"column":3,"problem":"leading-zero","reason":"leading zero in a cell number"})"},
    {"2:1,00", "invalid at column 5: leading zero in a cell number",
     R"("valid":false,"column":5,"problem":"leading-zero","reason":"leading zero in a cell number"})"},
    // Blanks inside.
    {"1: 5", "invalid at column 3: space inside the line",
     R"("valid":false,"column":3,"problem":"blank-inside","reason":"space inside the line"})"},
    {"2:5\t ,6", "invalid at column 4: tab inside the line",
     R"("valid":false,"column":4,"problem":"blank-inside","reason":"tab inside the line"})"},
    {"7 :1", "invalid at column 2: space inside the line",
     R"("valid":false,"column":2,"problem":"blank-inside","reason":"space inside the line"})"},
    {"1:5 \xFF", "invalid at column 4: space inside the line",
     R"("valid":false,"column":4,"problem":"blank-inside","reason":"space inside the line"})"},
    // Control characters, a carriage return that does not end the line among them.
    {"1:5\r6", "invalid at column 4: control character U+000D (carriage return) inside the line",
     R"("valid":false,"column":4,"problem":"control-character","reason":"control character U+000D (carriage return) inside the line"})"},
    {"1:5\r \n", "invalid at column 4: control character U+000D (carriage return) inside the line",
     R"("valid":false,"column":4,"problem":"control-character","reason":"control character U+000D (carriage return) inside the line"})"},
    {"1:5\r\r\n", "invalid at column 4: control character U+000D (carriage return) inside the line",
     R"("valid":false,"column":4,"problem":"control-character","reason":"control character U+000D (carriage return) inside the line"})"},
    {std::string("1:5\0", 4), "invalid at column 4: control character U+0000",
     R"("valid":false,"column":4,"problem":"control-character","reason":"control character U+0000"})"},
    {"1:\x7F", "invalid at column 3: control character U+007F",
     R"("valid":false,"column":3,"problem":"control-character","reason":"control character U+007F"})"},
    // Other characters.
    {"1:5x", "invalid at column 4: unexpected character 'x'",
     R"("valid":false,"column":4,"problem":"unexpected-character","reason":"unexpected character 'x'"})"},
    {"1:5:", "invalid at column 4: unexpected character ':'",
     R"("valid":false,"column":4,"problem":"unexpected-character","reason":"unexpected character ':'"})"},
    {"1:\"", "invalid at column 3: unexpected character '\"'",
     R"("valid":false,"column":3,"problem":"unexpected-character","reason":"unexpected character '\"'"})"},
    {"1:\\", "invalid at column 3: unexpected character '\\'",
     R"("valid":false,"column":3,"problem":"unexpected-character","reason":"unexpected character '\\'"})"},
    {"1:\xC3\xA9", "invalid at column 3: unexpected character U+00E9",
     R"("valid":false,"column":3,"problem":"unexpected-character","reason":"unexpected character U+00E9"})"},
    {"1:\xEF\xBC\x95", "invalid at column 3: unexpected character U+FF15",
     R"("valid":false,"column":3,"problem":"unexpected-character","reason":"unexpected character U+FF15"})"},
    {"\xC2\x85", "invalid at column 1: control character U+0085",
     R"("valid":false,"column":1,"problem":"control-character","reason":"control character U+0085"})"},
    {"1:\xF0\x9F\x98\x80", "invalid at column 3: unexpected character U+1F600",
     R"("valid":false,"column":3,"problem":"unexpected-character","reason":"unexpected character U+1F600"})"},
    // Columns count characters and skip a byte-order mark.
    {"\xEF\xBB\xBF"
     "1:17",
     "invalid at column 3: cell 17 is outside 1-16",
     R"("valid":false,"column":3,"problem":"cell-out-of-range","reason":"cell 17 is outside 1-16"})"},
    {"  1:17", "invalid at column 5: cell 17 is outside 1-16",
     R"("valid":false,"column":5,"problem":"cell-out-of-range","reason":"cell 17 is outside 1-16"})"},
    {" \xEF\xBB\xBF"
     "1:5",
     "invalid at column 2: unexpected character U+FEFF",
     R"("valid":false,"column":2,"problem":"unexpected-character","reason":"unexpected character U+FEFF"})"},
    // Invalid UTF-8: stray, truncated, overlong, surrogate and too-large sequences.
    {"1:5\xFF", "invalid at column 4: invalid UTF-8 sequence starting with byte 0xFF",
     R"("valid":false,"column":4,"problem":"invalid-utf8","reason":"invalid UTF-8 sequence starting with byte 0xFF"})"},
    {"1:\x80", "invalid at column 3: invalid UTF-8 sequence starting with byte 0x80",
     R"("valid":false,"column":3,"problem":"invalid-utf8","reason":"invalid UTF-8 sequence starting with byte 0x80"})"},
    {"1:\xC3", "invalid at column 3: invalid UTF-8 sequence starting with byte 0xC3",
     R"("valid":false,"column":3,"problem":"invalid-utf8","reason":"invalid UTF-8 sequence starting with byte 0xC3"})"},
    {"1:\xE2\x82\n", "invalid at column 3: invalid UTF-8 sequence starting with byte 0xE2",
     R"("valid":false,"column":3,"problem":"invalid-utf8","reason":"invalid UTF-8 sequence starting with byte 0xE2"})"},
    {"\xC0\xB1:", "invalid at column 1: invalid UTF-8 sequence starting with byte 0xC0",
     R"("valid":false,"column":1,"problem":"invalid-utf8","reason":"invalid UTF-8 sequence starting with byte 0xC0"})"},
    {"\xE0\x80\xB1", "invalid at column 1: invalid UTF-8 sequence starting with byte 0xE0",
     R"("valid":false,"column":1,"problem":"invalid-utf8","reason":"invalid UTF-8 sequence starting with byte 0xE0"})"},
    {"1:\xED\xA0\x80", "invalid at column 3: invalid UTF-8 sequence starting with byte 0xED",
     R"("valid":false,"column":3,"problem":"invalid-utf8","reason":"invalid UTF-8 sequence starting with byte 0xED"})"},
    {"1:\xF4\x90\x80\x80", "invalid at column 3: invalid UTF-8 sequence starting with byte 0xF4",
     R"("valid":false,"column":3,"problem":"invalid-utf8","reason":"invalid UTF-8 sequence starting with byte 0xF4"})"},
    {"1:1\xC3\xA9\xFF", "invalid at column 4: unexpected character U+00E9",
     R"("valid":false,"column":4,"problem":"unexpected-character","reason":"unexpected character U+00E9"})"},
};

// Names the failing line readably instead of as the bytes of a Case.
void PrintTo(const Case& c, std::ostream* out) { *out << testing::PrintToString(c.input); }

// Holds no state; it gives the two tests below a shared suite name and access to the current row
// through GetParam.
class JudgeTable : public testing::TestWithParam<Case> {};

TEST_P(JudgeTable, GivesTheExactVerdictAsTextAndJson) {
    const Case& c = GetParam();
    // A chunk size above the input's length hands over the whole input in a single feed.
    const std::vector<checker::Verdict> verdicts = judgeInChunks(c.input, c.input.size() + 1);
    // Must be an ASSERT, because verdicts[0] is read next and would be out of bounds in an empty
    // vector.
    ASSERT_EQ(verdicts.size(), 1U);
    EXPECT_EQ(checker::describe(verdicts[0]), c.text);
    std::string json;
    checker::appendJson(json, "answers.txt", 1, verdicts[0]);
    // The prefix holds the file name and line number passed to appendJson above; the row supplies
    // the rest up to the brace. The line feed is part of the expected output, so objects appended
    // one after another each get their own line.
    EXPECT_EQ(json, R"({"file":"answers.txt","line":1,)" + c.json + "\n");
}

TEST_P(JudgeTable, GivesTheSameVerdictWhateverTheChunkBoundaries) {
    const Case& c = GetParam();
    const std::vector<checker::Verdict> whole = judgeInChunks(c.input, c.input.size() + 1);
    // Sizes 1 to 3 cut every sequence of two to four bytes somewhere in at least one run. In
    // chunks of 2, a byte-order mark followed by "1:5\n" arrives as EF BB, BF 31, 3A 35 and 0A, so
    // the mark is split; in chunks of 3 it arrives whole. A carriage return and its line feed are
    // always apart in chunks of 1.
    for (std::size_t chunkSize : {1U, 2U, 3U})
        EXPECT_EQ(judgeInChunks(c.input, chunkSize), whole) << "chunks of " << chunkSize;
}

// GoogleTest numbers the rows by position, so inserting one in the middle renumbers the tests
// after it; the printed input is the surer way to find a failing row.
INSTANTIATE_TEST_SUITE_P(AnswerLines, JudgeTable, testing::ValuesIn(kCases));

TEST(AnswerStream, AcceptsAByteOrderMarkOnlyAtTheStartOfTheStream) {
    // In chunks of 4 the first mark arrives whole, while the second is split: its first two bytes
    // end the second chunk and its last byte starts the third.
    const auto verdicts = judgeInChunks(
        "\xEF\xBB\xBF"
        "0:\n\xEF\xBB\xBF"
        "0:\n",
        4);
    ASSERT_EQ(verdicts.size(), 2U);
    EXPECT_EQ(checker::describe(verdicts[0]), "valid (trimmed byte-order mark), does not solve (0 clicks)");
    // On a later line the mark is an ordinary character with a column of its own, hence column 1.
    EXPECT_EQ(checker::describe(verdicts[1]), "invalid at column 1: unexpected character U+FEFF");
}

TEST(AnswerStream, NumbersLinesAndJudgesALastLineWithoutLineFeed) {
    std::vector<std::uint64_t> numbers;
    std::vector<std::string> texts;
    // Sets up the stream directly because judgeInChunks drops the line numbers. Each verdict is
    // turned into text inside the callback, so no verdict needs to be kept.
    checker::AnswerStream stream([&](std::uint64_t number, const checker::Verdict& verdict) {
        numbers.push_back(number);
        texts.push_back(checker::describe(verdict));
    });
    stream.feed("0:\n\n1:");
    stream.feed("5");
    stream.finish();
    // The empty line takes number 2 like any other. The parentheses around the vector keep the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(numbers, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"valid, does not solve (0 clicks)", "invalid at column 1: empty line",
                                        "valid, does not solve (1 click)"}));
}

TEST(AnswerStream, SeesNoLineInAnEmptyStreamOrAfterAFinalLineFeed) {
    EXPECT_TRUE(judgeInChunks("", 1).empty());
    // A line feed ends a line and does not begin another, so "0:\n" is one line, not two. A lone
    // "\n", by contrast, is one empty line, as the table shows.
    EXPECT_EQ(judgeInChunks("0:\n", 1).size(), 1U);
}

TEST(Summary, CountsLinesValidSolvingAndFewest) {
    checker::Summary summary;
    // The lines are chosen so that all four totals differ and a mixed-up counter shows. All 4
    // count as lines, "1:17" drops out of the valid ones (3), "0:" out of the solving ones (2),
    // and the nine-click line out of the fewest (1).
    for (const auto& verdict : judgeInChunks("7:2,4,7,10,11,12,13\n9:2,4,7,10,11,12,13,1,1\n0:\n1:17\n", 5))
        summary.add(verdict);
    EXPECT_EQ(checker::describe(summary), "summary: 4 lines, 3 valid, 2 solving, 1 fewest");
    std::string json;
    checker::appendJson(json, summary);
    EXPECT_EQ(json, "{\"summary\":{\"lines\":4,\"valid\":3,\"solving\":2,\"fewest\":1}}\n");
}

TEST(JsonString, EscapesQuotesControlsAndBytesThatAreNotUtf8) {
    std::string out;
    // The length of 13 counts bytes, not escapes as typed. The last three are not valid UTF-8: a
    // stray FF, then E2 82, a three-byte sequence that lacks its end.
    checker::appendJsonString(out, std::string("a\"b\\c\n\x01\x7F\xC3\xA9\xFF\xE2\x82", 13));
    EXPECT_EQ(out, "\"a\\\"b\\\\c\\u000a\\u0001\\u007f\xC3\xA9\\ufffd\\ufffd\\ufffd\"");
}

}  // namespace
