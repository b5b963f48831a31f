// SPDX-License-Identifier: MIT
// The game's facts that the tests of every language share, each taken from its one home: the
// start position from the rules (puzzle/board.h) and the solution from the checker's search over
// the rules (checker/fewest_clicks.h). The C++ tests include this; test-facts (facts.cpp) writes
// the same values, with where the main window's controls lie and their colours, to facts.json for
// the scripts.
#pragma once

#include <QList>
#include <QString>

#include "fewest_clicks.h"
#include "puzzle/board.h"

namespace facts {

// A position as rows of faces, top row first: "HHTH/THTH/TTTT/HHHH".
inline QString facesText(puzzle::Position position) {
    QString text;
    for (int cell = 1; cell <= puzzle::kCellCount; ++cell) {
        if (cell > 1 && puzzle::columnOf(cell) == 1) text += QLatin1Char('/');
        text += QLatin1Char(position.face(cell) == puzzle::Face::Heads ? 'H' : 'T');
    }
    return text;
}

inline QString startFaces() { return facesText(puzzle::Position::initial()); }

// The cells of the shortest set of clicks that solves the start, in cell order.
inline QList<int> solution() {
    QList<int> cells;
    for (int cell = 1; cell <= puzzle::kCellCount; ++cell)
        if (checker::fewestSolvingCells() & puzzle::cellBit(cell)) cells.append(cell);
    return cells;
}

// The other cells, in cell order. Only one set of cells clicked an odd number of times solves the
// start (test_rules tries every set), so clicks on these alone, however many and in
// whatever order, never solve the board: what a long game that must not end clicks.
inline QList<int> neverSolvingCells() {
    QList<int> cells;
    for (int cell = 1; cell <= puzzle::kCellCount; ++cell)
        if (!(checker::fewestSolvingCells() & puzzle::cellBit(cell))) cells.append(cell);
    return cells;
}

}  // namespace facts
