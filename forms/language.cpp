// The two columns of texts. The Instructions captions here are the ones the Instructions button
// compares with, so the two can never differ.
#include "language.h"

const LanguageTexts& englishTexts() {
    static const LanguageTexts texts{
        QStringLiteral("The Answer:"),
        QStringLiteral("Reset"),
        QStringLiteral("Instructions"),
        QStringLiteral("Olvenar PC 2007/2 - Puzzle 3: Heads-Tails"),
        QStringLiteral("                      Made by the Heads-Tails team with C++ and Qt."),
    };
    return texts;
}

const LanguageTexts& turkishTexts() {
    static const LanguageTexts texts{
        QStringLiteral("Cevap:"),
        QStringLiteral(u"Sıfırla"),
        QStringLiteral(u"Açıklamalar"),
        QStringLiteral(u"Olvenar ZY 2007/2 - Soru 3: Yazı-Tura"),
        QStringLiteral(u"                      Heads-Tails ekibi tarafından C++ ve Qt ile yapılmıştır."),
    };
    return texts;
}
