// SPDX-License-Identifier: MIT
// The two columns of texts. The Instructions captions here are the ones the Instructions button
// compares with, so the two can never differ.
#include "language.h"

#include "puzzle/board.h"

const LanguageTexts& englishTexts() {
    static const LanguageTexts texts{
        QStringLiteral("The Answer:"),
        QStringLiteral("Reset"),
        QStringLiteral("Instructions"),
        QStringLiteral("Olvenar PC 2007/2 - Puzzle 3: Heads-Tails"),
        QStringLiteral("                      Made by the Heads-Tails team with C++ and Qt."),
        QStringLiteral("Cell %1: %2"),
        QStringLiteral("heads"),
        QStringLiteral("tails"),
        QStringLiteral("Solved"),
        QStringLiteral("Coins showing heads: %1"),
    };
    return texts;
}

// The faces are named as the Turkish instructions name them: "yazı" is tails.
const LanguageTexts& turkishTexts() {
    static const LanguageTexts texts{
        QStringLiteral("Cevap:"),
        QStringLiteral(u"Sıfırla"),
        QStringLiteral(u"Açıklamalar"),
        QStringLiteral(u"Olvenar ZY 2007/2 - Soru 3: Yazı-Tura"),
        QStringLiteral(u"                      Heads-Tails ekibi tarafından C++ ve Qt ile yapılmıştır."),
        QStringLiteral(u"Hücre %1: %2"),
        QStringLiteral("tura"),
        QStringLiteral(u"yazı"),
        QStringLiteral(u"Çözüldü"),
        QStringLiteral(u"Tura gösteren para sayısı: %1"),
    };
    return texts;
}

QString coinName(const LanguageTexts& texts, int button) {
    const bool heads = puzzle::buttonFace(button) == puzzle::Face::Heads;
    return texts.coinName.arg(puzzle::cellOfButton(button)).arg(heads ? texts.heads : texts.tails);
}
