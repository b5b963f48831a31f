// SPDX-License-Identifier: MIT
// The answer record: the click count and the answer sequence, held as the texts of two text
// fields, and the answer line "count:sequence" rebuilt whenever either of them changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puzzle {

// A text field as the record sees it. Setting the text it already holds must do nothing;
// setting a different text must run the field's change handler before the setter returns.
class TextField {
public:
    virtual ~TextField() = default;
    virtual std::string text() const = 0;
    virtual void setText(std::string_view text) = 0;
};

// click count := count + 1. The count is a text only the program writes; a text that is not a
// count reads as 0. It is widened to 64 bits so that it can never wrap.
void countClick(TextField& count);

// Appends "," and the cell number, or sets the sequence to the number when it is empty.
void recordCell(TextField& sequence, int cell);

// The cells of a sequence as recordCell writes it (cell numbers in decimal without leading zeros,
// joined by "," with nothing else), in click order; nothing for any other text. For a front end
// that plays a sequence it kept back through the rules.
std::optional<std::vector<int>> sequenceCells(std::string_view sequence);

// Count to "0", then sequence to "": each change refreshes the answer line on its own.
void resetRecord(TextField& count, TextField& sequence);

// The change handler of both fields: answer line := count + ":" + sequence.
void refreshAnswerLine(const TextField& count, const TextField& sequence, TextField& answerLine);

}  // namespace puzzle
