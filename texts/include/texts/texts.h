// SPDX-License-Identifier: MIT
// The languages the game speaks, as one list: each entry is a language's texts (what the windows
// show and what a screen reader is told), its own name, its tag, its flag picture and how its
// instructions window is laid out. Plain UTF-8, no GUI types, so that the desktop, the browser
// page, the artwork tool and the tests all walk the same list. CONTRIBUTING.md, "Adding a
// language", says what else a new entry needs (a flag drawing, perhaps a window description).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace texts {

struct Language {
    // Who the language is.
    std::string_view code;  // its tag (BCP 47), as the page's lang attribute and Qt's own
                            // translations (qtbase_<code>) take it
    std::string_view name;  // its own name for itself: what its flag is called to a screen reader
    std::string_view flag;  // its flag's picture among the game's pictures (resources/), drawn by
                            // tools/flag_art.cpp; "name@2x.bmp" beside it is the same at 2x

    // Its instructions window: the window's name (Form2 and Form3 are the Turkish and English
    // ones), and the window description (forms/<name>.ui) that lays it out. A language whose
    // text fits an existing layout names that one and needs no description of its own.
    std::string_view instructionsWindow;
    std::string_view instructionsLayout;

    // The main window's five texts, in the order a switch writes them.
    std::string_view answerLabel;   // Label3
    std::string_view reset;         // BitBtn33
    std::string_view instructions;  // BitBtn34, also the record of the language shown, and the
                                    // caption of this language's instructions window
    std::string_view caption;       // Form1
    std::string_view credit;        // StatusBar1

    // This language's instructions window: its text.
    std::string_view instructionsText;

    // Never shown: what a screen reader says.
    std::string_view coinName;  // a coin button's name, from its cell (%1) and its face (%2)
    std::string_view heads;
    std::string_view tails;
    std::string_view solved;      // the answer line's description once the board is solved, and the
                                  // solved picture's name
    std::string_view headsShown;  // told after a press and after Reset, with the number of coins
                                  // still showing heads (%1)
    // The board key's words, with the cells showing heads (%1), and what stands between two cells.
    std::string_view headsCells;
    std::string_view cellSeparator;

    // The browser page's own texts: its copy button, what it says when the game cannot run, and its
    // credit line.
    std::string_view copy;           // the copy button's caption
    std::string_view copyName;       // the copy button's spoken name
    std::string_view copied;         // the copy button's caption and name for a moment after a copy
    std::string_view copyFailed;     // the same when the browser refused to copy
    std::string_view noWebAssembly;  // the message when the browser cannot run WebAssembly
    std::string_view loadFailed;     // the message when the rules could not be fetched
    std::string_view retry;          // the button under that message that fetches them again
    std::string_view pageCredit;     // the page's status bar: the page is made without Qt
    std::string_view close;          // an instructions dialog's close box, spoken
};

// Every field of a Language by its name, in the order above: the JSON the other programs read
// (texts-json) and the tests that check every language has every field walk this table.
struct Field {
    std::string_view name;
    std::string_view Language::*member;
};
inline constexpr auto kFields = std::to_array<Field>({
    {"code", &Language::code},
    {"name", &Language::name},
    {"flag", &Language::flag},
    {"instructionsWindow", &Language::instructionsWindow},
    {"instructionsLayout", &Language::instructionsLayout},
    {"answerLabel", &Language::answerLabel},
    {"reset", &Language::reset},
    {"instructions", &Language::instructions},
    {"caption", &Language::caption},
    {"credit", &Language::credit},
    {"instructionsText", &Language::instructionsText},
    {"coinName", &Language::coinName},
    {"heads", &Language::heads},
    {"tails", &Language::tails},
    {"solved", &Language::solved},
    {"headsShown", &Language::headsShown},
    {"headsCells", &Language::headsCells},
    {"cellSeparator", &Language::cellSeparator},
    {"copy", &Language::copy},
    {"copyName", &Language::copyName},
    {"copied", &Language::copied},
    {"copyFailed", &Language::copyFailed},
    {"noWebAssembly", &Language::noWebAssembly},
    {"loadFailed", &Language::loadFailed},
    {"retry", &Language::retry},
    {"pageCredit", &Language::pageCredit},
    {"close", &Language::close},
});
// A field added to Language and not to the table above stops the build here.
static_assert(sizeof(Language) == kFields.size() * sizeof(std::string_view),
              "every field of texts::Language needs its row in texts::kFields");

// The two languages the game was made with; any others are reached through languages().
extern const Language english;
extern const Language turkish;

// Every language, in the order of the window's flags; the first is the one the game starts in.
std::span<const Language* const> languages();

// The language with this tag, or nullptr.
const Language* findLanguage(std::string_view code);

// The spoken name of coin button n (1..32): its cell and the face its picture shows.
std::string coinName(const Language& language, int button);

}  // namespace texts
