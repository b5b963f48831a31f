// SPDX-License-Identifier: MIT
// The main window's texts in English and in Turkish: the five it shows, in the order a switch
// writes them, and the words a screen reader is told in the language shown.
#pragma once

#include <QString>

struct LanguageTexts {
    QString answerLabel;   // Label3
    QString reset;         // BitBtn33
    QString instructions;  // BitBtn34: also the record of the language shown
    QString caption;       // Form1
    QString credit;        // StatusBar1

    // Never shown: what a screen reader says.
    QString coinName;  // a coin button's name, from its cell (%1) and its face (%2)
    QString heads;
    QString tails;
    QString solved;  // the answer line's description once the board is solved, and the solved picture's name
    QString headsShown;  // told after a press and after Reset, with the number of coins showing heads (%1)
};

const LanguageTexts& englishTexts();
const LanguageTexts& turkishTexts();

// The accessible name of coin button n (1..32): its cell and the face its picture shows.
QString coinName(const LanguageTexts& texts, int button);
