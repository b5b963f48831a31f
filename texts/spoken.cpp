// SPDX-License-Identifier: MIT
// The spoken sentences, from the texts of texts.cpp and the board's state.
#include "texts/spoken.h"

namespace texts {

namespace {
// Fills only the first %1; a pattern without one comes back unchanged. The work is done on a copy,
// as the language's texts are constant views.
std::string withNumber(std::string_view pattern, std::string_view value) {
    std::string sentence(pattern);
    if (const auto at = sentence.find("%1"); at != std::string::npos) sentence.replace(at, 2, value);
    return sentence;
}
}  // namespace

std::string toldAfterAnswerLine(const Language& language, bool answerLineEmpty, puzzle::Position board) {
    const std::string told = board.solved()
                                 ? std::string(language.solved)
                                 : withNumber(language.headsShown, std::to_string(board.headsCount()));
    // The separator is added here, not in toldAfterMove, so a caller that holds the answer line
    // can append this result as it is; after an empty line nothing precedes the sentence.
    return answerLineEmpty ? told : ". " + told;
}

std::string toldAfterMove(const Language& language, std::string_view answerLine, puzzle::Position board) {
    return std::string(answerLine) + toldAfterAnswerLine(language, answerLine.empty(), board);
}

std::string toldLanguage(const Language& language) { return std::string(language.name); }

std::string toldBoard(const Language& language, puzzle::Position board) {
    if (board.solved()) return std::string(language.solved);
    std::string cells;
    for (int cell = 1; cell <= puzzle::kCellCount; ++cell) {
        if (board.face(cell) != puzzle::Face::Heads) continue;
        // Written before every cell but the first, so none trails: for 1, 3, 6 it goes in ahead of
        // 3 and 6.
        if (!cells.empty()) cells += language.cellSeparator;
        cells += std::to_string(cell);
    }
    return withNumber(language.headsCells, cells);
}

const Language& languageOf(std::string_view code) {
    const Language* language = findLanguage(code);
    // findLanguage gives nullptr for an unknown tag, which must not be dereferenced.
    return language ? *language : english;
}

}  // namespace texts
