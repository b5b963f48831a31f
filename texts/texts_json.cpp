// SPDX-License-Identifier: MIT
// texts-json: writes the texts of every language, the coin buttons' table and the windows' palette
// as JSON on its standard output, for the programs that are not C++ (the browser page's generator,
// its tests, the screen-reader test). Every value is taken from the texts library, puzzle/ and
// look/; a language's fields are texts::kFields, by their names there.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "encoding/json.h"
#include "look/palette.h"
#include "puzzle/board.h"
#include "texts/spoken.h"
#include "texts/texts.h"

namespace {

std::string quoted(std::string_view text) { return encoding::jsonString(text); }

std::string_view faceName(puzzle::Face face) { return face == puzzle::Face::Heads ? "heads" : "tails"; }

// "#rrggbb", as CSS and the window descriptions' colours are written on the page.
std::string cssColour(std::uint32_t rgb) {
    char out[16];
    std::snprintf(out, sizeof out, "#%06x", static_cast<unsigned>(rgb & 0xffffff));
    return out;
}

std::string languageObject(const texts::Language& language) {
    std::string out = "{";
    for (const texts::Field& field : texts::kFields)
        out += "\n    " + quoted(field.name) + ": " + quoted(language.*field.member) + ",";
    // Button n's spoken name at index n - 1, composed by the one function that composes it.
    out += "\n    \"coinNames\": [";
    for (int button = 1; button <= puzzle::kButtonCount; ++button)
        out += (button > 1 ? ", " : "") + quoted(texts::coinName(language, button));
    return out + "]\n  }";
}

}  // namespace

int main() {
    std::string out = "{\n";
    out += "  \"buttonCount\": " + std::to_string(puzzle::kButtonCount) + ",\n";
    // The key that has a screen reader say which cells show heads (a KeyboardEvent.key value).
    out += "  \"boardKey\": " + quoted(texts::kBoardKey) + ",\n";
    // Button n at index n - 1: its cell and the face its picture shows.
    out += "  \"buttons\": [";
    for (int button = 1; button <= puzzle::kButtonCount; ++button) {
        out += std::string(button > 1 ? "," : "") + "\n    {\"button\": " + std::to_string(button) +
               ", \"cell\": " + std::to_string(puzzle::cellOfButton(button)) +
               ", \"face\": " + quoted(faceName(puzzle::buttonFace(button))) + "}";
    }
    out += "\n  ],\n";
    // The palette in the order it is set: each colour's role by its name in Qt, and whether it is
    // set for every colour group or for the disabled one alone.
    out += "  \"palette\": [";
    for (const look::PaletteColour& colour : look::kPalette) {
        out += std::string(&colour == look::kPalette ? "" : ",") + "\n    {\"role\": " + quoted(colour.role) +
               ", \"disabled\": " + (colour.group == look::Group::Disabled ? "true" : "false") +
               ", \"colour\": " + quoted(cssColour(colour.rgb)) + "}";
    }
    out += "\n  ],\n";
    // Keyed by language tag, in the order of the window's flags.
    out += "  \"languages\": {";
    bool first = true;
    for (const texts::Language* language : texts::languages()) {
        out += std::string(first ? "" : ",") + "\n  " + quoted(language->code) + ": " +
               languageObject(*language);
        first = false;
    }
    out += "\n  }\n}\n";
    std::fputs(out.c_str(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
