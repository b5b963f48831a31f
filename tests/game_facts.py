# SPDX-License-Identifier: MIT
# What the scripted tests share: the game's facts as the build wrote them (facts.json, written by
# test-facts from the rules and the real main window, tests/facts.cpp), and the one model of the
# board that the scripts check the game against.
import json


class Facts:
    """The start position, the solution, and where each control of the main window lies."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as facts_file:
            data = json.load(facts_file)
        self.side = data["side"]
        self.start = data["start"]  # rows of faces, "HHTH/THTH/…"
        self.solution = data["solution"]  # the cells of the shortest solution, in cell order
        self.centres = {name: tuple(point) for name, point in data["centres"].items()}

    def centre(self, control):
        """A control's centre in the main window's client coordinates."""
        return self.centres[control]

    def cell_centre(self, cell):
        """The centre of a cell: its front button's, where its back button lies too."""
        return self.centre(f"BitBtn{cell}")

    def board(self):
        return Board(self.start, self.side)


class Board:
    """The faces the coins should show: a position, and the row-and-column rule."""

    def __init__(self, faces, side):
        self.side = side
        self.faces = list(faces.replace("/", ""))

    def click(self, cell):
        row, column = divmod(cell - 1, self.side)
        for other in range(len(self.faces)):
            if other // self.side == row or other % self.side == column:
                self.faces[other] = "T" if self.faces[other] == "H" else "H"

    def copy(self):
        return Board("".join(self.faces), self.side)

    def heads(self):
        return self.faces.count("H")
