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
    if (error != std::errc() || end != text.data() + text.size() || value < 0) value = 0;
    count.setText(std::to_string(value + 1));
}

void recordCell(TextField& sequence, int cell) {
    const std::string number = std::to_string(cell);
    if (!sequence.isEmpty()) {
        sequence.append("," + number);
        return;
    }
    sequence.setText(number);
}

void resetRecord(TextField& count, TextField& sequence) {
    count.setText("0");
    sequence.setText("");
}

void refreshAnswerLine(const TextField& count, const TextField& sequence, TextField& answerLine) {
    answerLine.setJoined(count, ":", sequence);
}

}  // namespace puzzle
