// SPDX-License-Identifier: MIT
// The game's texts in each language it speaks: what the windows show and what a screen reader is
// told. Plain UTF-8, no GUI types, so that the desktop and the browser page read the same table.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace texts {

struct Language {
    std::string_view code;  // the language's tag (BCP 47), as the page's lang attribute takes it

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
    // The language's name in itself: its flag's spoken name, and what is told when it is shown.
    std::string_view name;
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

extern const Language english;
extern const Language turkish;

// Every language, in the order of the window's flags.
std::span<const Language* const> languages();

// The spoken name of coin button n (1..32): its cell and the face its picture shows.
std::string coinName(const Language& language, int button);

}  // namespace texts
