// SPDX-License-Identifier: MIT
// Properties the judge must have for any bytes at all, shared by the libFuzzer target and the
// seeded random-bytes test; and the answer line of a list of cells, for every checker test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace checker_test {

// The answer line the game shows after clicking `cells` in order: "3:2,4,7".
std::string answerLine(const std::vector<int>& cells);

// Judges `data` as a whole stream and aborts with a message on stderr if any property fails:
// the same verdicts whatever the chunk boundaries; one verdict per line; a valid line, with the
// decorations it reports trimmed, is exactly the canonical text of its cells and its replay;
// an invalid line names a column inside it. Also judges a canonical line built from the bytes.
void checkAnswerProperties(const std::uint8_t* data, std::size_t size);

}  // namespace checker_test
