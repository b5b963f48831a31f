// SPDX-License-Identifier: MIT
// The judge's properties over arbitrary bytes, checked with plain aborts so libFuzzer sees them.
#include "answer_properties.h"

#include "answer_stream.h"
#include "fewest_clicks.h"
#include "verdict_format.h"

#include "puzzle/board.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace checker_test {
namespace {

// Runs arbitrary bytes through the answer stream and aborts when a result breaks a property.
// checkAnswerProperties takes the first byte as a chunking seed and judges the rest twice, whole
// and in small pieces, which must agree. It then splits the input itself and checks each line
// against its verdict: a valid one by trimming and replaying it independently, an invalid one by
// its column and text. Last, it builds a canonical line from the same bytes and requires it to be
// accepted.
struct JudgedLine {
    checker::Verdict verdict;
    std::vector<int> cells;
};

// Gathers the cells of the line being read until the sink in judge takes them. A line that turns
// out invalid leaves the cells read before its rejection.
class CellRecorder : public checker::CellObserver {
public:
    void onCell(int cell) override { cells.push_back(cell); }
    std::vector<int> cells;
};

[[noreturn]] void fail(const char* what, std::string_view line) {
    std::fprintf(stderr, "property failed: %s\nline (%zu bytes):", what, line.size());
    // Bytes are printed in hex so that arbitrary input cannot garble the report, and only the
    // first 200, while the size above gives the full length.
    for (const char byte : line.substr(0, 200))
        std::fprintf(stderr, " %02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    std::fprintf(stderr, "\n");
    std::abort();
}

void require(bool holds, const char* what, std::string_view line) {
    if (!holds) fail(what, line);
}

// Chunk sizes come from a small generator seeded by the input, so the fuzzer can steer them.
std::vector<JudgedLine> judge(std::string_view input, std::uint32_t chunkSeed) {
    std::vector<JudgedLine> lines;
    CellRecorder recorder;
    checker::AnswerStream stream(
        [&](std::uint64_t lineNumber, const checker::Verdict& verdict) {
            if (lineNumber != lines.size() + 1) fail("lines are not numbered in order", "");
            // The stream calls this at the end of a line, before feeding any of the next, so the
            // recorder holds just this line's cells. Without the clear they would run on into the
            // next line.
            lines.push_back({verdict, recorder.cells});
            recorder.cells.clear();
        },
        &recorder);
    // The shifts and XORs below would keep a zero state at zero for good, so the lowest bit is
    // set.
    std::uint32_t state = chunkSeed | 1U;
    while (!input.empty()) {
        std::size_t size = input.size();
        // Seed 0 feeds the whole input at once. Otherwise chunks have 1 to 7 bytes: seed 1 gives
        // the state 270369, which leaves 1 modulo 7, so the first chunk has 2 bytes.
        if (chunkSeed != 0) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            size = std::min<std::size_t>(size, 1 + state % 7);
        }
        stream.feed(input.substr(0, size));
        input.remove_prefix(size);
    }
    stream.finish();
    return lines;
}

// A second, simpler statement of the stream's line rule to compare against: "a\n" is one line,
// "\n\n" is two empty ones, and empty input has none.
std::vector<std::string_view> splitLines(std::string_view input) {
    std::vector<std::string_view> lines;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(input);
            break;
        }
        lines.push_back(input.substr(0, end));
        input.remove_prefix(end + 1);
    }
    return lines;
}

bool isBlank(char byte) { return byte == ' ' || byte == '\t'; }

void checkValidLine(std::string_view raw, bool firstLine, const checker::ValidLine& verdict,
                    const std::vector<int>& cells) {
    // The trimming is redone in a fixed order: the mark is outermost in front and the carriage
    // return outermost behind, so both must go before the blanks can be stripped.
    std::string_view line = raw;
    const bool hasMark = firstLine && line.starts_with("\xEF\xBB\xBF");
    require(((verdict.trimmed & checker::kByteOrderMark) != 0) == hasMark, "byte-order mark reported wrongly",
            raw);
    if (hasMark) line.remove_prefix(3);
    const bool hasReturn = line.ends_with('\r');
    require(((verdict.trimmed & checker::kCarriageReturn) != 0) == hasReturn,
            "carriage return reported wrongly", raw);
    if (hasReturn) line.remove_suffix(1);
    // Measured after the mark and the carriage return are gone, so that only blanks can account
    // for a difference.
    const std::size_t before = line.size();
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    require(((verdict.trimmed & checker::kSurroundingBlanks) != 0) == (line.size() != before),
            "surrounding blanks reported wrongly", raw);

    // Rebuilding the text from the recorded cells catches anything wrongly tolerated, such as a
    // leading zero or an inner space: " 2:3,4\r" must trim to exactly "2:3,4".
    require(line == answerLine(cells), "valid line is not its canonical text", raw);
    require(verdict.clicks == cells.size(), "clicks differ from the cells read", raw);
    puzzle::Position position = puzzle::Position::initial();
    for (const int cell : cells) {
        require(puzzle::isCell(cell), "a cell outside the board was accepted", raw);
        position.click(cell);
    }
    require(verdict.position == position, "replay differs from the board rules", raw);
    require(verdict.solves == position.solved(), "solved-ness is wrong", raw);
    require(verdict.fewest == (position.solved() && verdict.clicks == checker::fewestClicks()),
            "fewest is wrong", raw);
}

void checkInvalidLine(std::string_view raw, const checker::Verdict& judged) {
    // The caller comes here only when the verdict is not a ValidLine; std::get would throw on one.
    const checker::InvalidLine& verdict = std::get<checker::InvalidLine>(judged);
    require(!verdict.reason.empty(), "invalid line has no reason", raw);
    // A column counts characters, so it cannot pass the number of bytes, except by one when the
    // fault is the line's end: "7" lacks its ':' at column 2.
    require(verdict.column >= 1 && verdict.column <= raw.size() + 1, "column lies outside the line", raw);
    const std::string text = checker::describe(judged);
    require(text.find('\n') == std::string::npos, "verdict text spans lines", raw);
    for (const char byte : text)
        require(static_cast<unsigned char>(byte) >= 0x20 && static_cast<unsigned char>(byte) < 0x7F,
                "verdict text is not printable ASCII", raw);
}

}  // namespace

// The count comes from the list itself, so it matches by construction; no cells give "0:".
std::string answerLine(const std::vector<int>& cells) {
    std::string text = std::to_string(cells.size()) + ":";
    for (std::size_t index = 0; index < cells.size(); ++index) {
        if (index != 0) text += ',';
        text += std::to_string(cells[index]);
    }
    return text;
}

void checkAnswerProperties(const std::uint8_t* data, std::size_t size) {
    // There is no first byte to take a seed from.
    if (size == 0) return;
    const std::uint32_t chunkSeed = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::vector<JudgedLine> whole = judge(input, 0);
    // Adding 1 keeps the seed from being 0, which would mean a single chunk and make this run the
    // same as the first.
    const std::vector<JudgedLine> chunked = judge(input, chunkSeed + 1);
    // The sizes are compared first because the loop indexes both lists together.
    require(whole.size() == chunked.size(), "chunking changes the number of lines", input);
    for (std::size_t index = 0; index < whole.size(); ++index) {
        require(whole[index].verdict == chunked[index].verdict, "chunking changes a verdict", input);
        require(whole[index].cells == chunked[index].cells, "chunking changes the cells", input);
    }

    const std::vector<std::string_view> raw = splitLines(input);
    require(raw.size() == whole.size(), "one verdict per line", input);
    for (std::size_t index = 0; index < raw.size(); ++index) {
        if (const auto* valid = std::get_if<checker::ValidLine>(&whole[index].verdict))
            checkValidLine(raw[index], index == 0, *valid, whole[index].cells);
        else
            checkInvalidLine(raw[index], whole[index].verdict);
    }

    // Every canonical line is valid, whatever its cells.
    std::vector<int> cells;
    // Maps each byte after the seed to a cell from 1 to 16: 44 leaves 12 modulo 16 and becomes
    // cell 13. Repeated cells are allowed, and input of one byte gives no cells.
    for (std::size_t index = 1; index < size; ++index) cells.push_back(data[index] % puzzle::kCellCount + 1);
    const std::string canonical = answerLine(cells);
    const std::vector<JudgedLine> judged = judge(canonical, chunkSeed + 1);
    // judged[0] is read only when there is exactly one line; otherwise the null pointer fails the
    // next check, which does not return.
    const auto* valid = judged.size() == 1 ? std::get_if<checker::ValidLine>(&judged[0].verdict) : nullptr;
    require(valid != nullptr && judged[0].cells == cells, "a canonical line is not accepted as written",
            canonical);
    checkValidLine(canonical, true, *valid, cells);
}

}  // namespace checker_test
