// SPDX-License-Identifier: MIT
// The sentences a screen reader is told when something happens, composed from the game's state
// in the language shown: the desktop window and the browser page both take them from here.
#pragma once

#include <string>
#include <string_view>

#include "puzzle/board.h"
#include "texts/texts.h"

namespace texts {

// The key that has a screen reader say which cells show heads. The desktop's key sequence and
// the browser's KeyboardEvent.key spell it alike; no text box, screen reader or window manager
// of ours takes it.
inline constexpr std::string_view kBoardKey = "F2";

// After a press or Reset: the answer line as it now reads, then how many coins show heads, or
// that the board is solved ("1:2. Coins showing heads: 6"). An empty line is left out.
std::string toldAfterMove(const Language& language, std::string_view answerLine, puzzle::Position board);

// What toldAfterMove says after the answer line (all of it when the line is empty), for a caller
// that holds the line already: the page, whose answer line may be tens of thousands of characters.
std::string toldAfterAnswerLine(const Language& language, bool answerLineEmpty, puzzle::Position board);

// After a flag press: the language now shown, by its own name.
std::string toldLanguage(const Language& language);

// On the board key: the cells showing heads, in cell order ("Heads: 1, 3, 6"), or that the board
// is solved.
std::string toldBoard(const Language& language, puzzle::Position board);

// The language of a tag (as Language::code), or English for one the game does not speak.
const Language& languageOf(std::string_view code);

}  // namespace texts
