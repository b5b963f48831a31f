// SPDX-License-Identifier: MIT
// The answer record's operations.
#include "puzzle/record.h"

#include <charconv>
#include <cstdint>

namespace puzzle {

void countClick(TextField& count) {
    const std::string text = count.text();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12x" yields 12 with end short of
    // the text; the end test turns that into 0.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) value = 0;
    count.setText(std::to_string(value + 1));
}

void recordCell(TextField& sequence, int cell) {
    std::string text = sequence.text();
    // "5" then cell 12 gives "5,12".
    if (!text.empty()) text += ',';
    text += std::to_string(cell);
    sequence.setText(text);
}

void resetRecord(TextField& count, TextField& sequence) {
    // From "2:5,12" the answer line passes through "0:5,12" before it becomes "0:".
    count.setText("0");
    sequence.setText("");
}

void refreshAnswerLine(const TextField& count, const TextField& sequence, TextField& answerLine) {
    answerLine.setText(count.text() + ':' + sequence.text());
}

}  // namespace puzzle
