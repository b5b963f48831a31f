// SPDX-License-Identifier: MIT
// The answer record's operations.
#include "puzzle/record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "puzzle/board.h"

namespace puzzle {

void countClick(TextField& count) {
    const std::string text = count.text();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is not a digit, so "12x" gives 12 with `end` short
    // of the text's end; it counts as 0 and 1 is written.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) value = 0;
    count.setText(std::to_string(value + 1));
}

void recordCell(TextField& sequence, int cell) {
    std::string text = sequence.text();
    if (!text.empty()) text += ',';
    text += std::to_string(cell);
    sequence.setText(text);
}

std::optional<std::vector<int>> sequenceCells(std::string_view sequence) {
    std::vector<int> cells;
    // An empty text is a record of no clicks, not a malformed one; the loop would reject it as an
    // empty entry.
    if (sequence.empty()) return cells;
    for (std::size_t from = 0;;) {
        // Without a further comma `find` returns npos, which `min` cuts to the text's size, the
        // value that ends the loop below.
        const std::size_t comma = std::min(sequence.find(',', from), sequence.size());
        const std::string_view entry = sequence.substr(from, comma - from);
        int cell = 0;
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), cell);
        // A trailing comma, as in "5,", leaves an empty last entry and is refused here.
        if (entry.empty() || entry.front() == '0' || error != std::errc() ||
            end != entry.data() + entry.size() || cell < 1 || cell > kCellCount)
            return std::nullopt;
        cells.push_back(cell);
        if (comma == sequence.size()) return cells;
        from = comma + 1;
    }
}

void resetRecord(TextField& count, TextField& sequence) {
    // Between the two calls the answer line shows "0:" with the old sequence.
    count.setText("0");
    sequence.setText("");
}

void refreshAnswerLine(const TextField& count, const TextField& sequence, TextField& answerLine) {
    answerLine.setText(count.text() + ':' + sequence.text());
}

}  // namespace puzzle
