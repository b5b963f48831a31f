// The main window's five texts in English and in Turkish, in the order a switch writes them.
#pragma once

#include <QString>

struct LanguageTexts {
    QString answerLabel;   // Label3
    QString reset;         // BitBtn33
    QString instructions;  // BitBtn34: also the record of the language shown
    QString caption;       // Form1
    QString credit;        // StatusBar1
};

const LanguageTexts& englishTexts();
const LanguageTexts& turkishTexts();
