// SPDX-License-Identifier: MIT
// The languages, the one place each is written (tests/test_language.cpp spells out what the
// windows must show, as the test of this list). CONTRIBUTING.md says how to add a language.
#include "texts/texts.h"

#include <array>

#include "puzzle/board.h"

namespace texts {

const Language english{
    .code = "en",
    .name = "English",
    .flag = "flag-en.bmp",
    .instructionsWindow = "Form3",
    .instructionsLayout = "Unit3",
    .answerLabel = "The Answer:",
    .reset = "Reset",
    .instructions = "Instructions",
    .caption = "Olvenar PC 2007/2 - Puzzle 3: Heads-Tails",
    .credit = "                      Made by the Heads-Tails team with C++ and Qt.",
    .instructionsText =
        "When you click any coin, all the coins at the row and column where the coin you \n"
        "clicked is located, turns to the other side.\n"
        "\n"
        "Make all the coins tails with minimum clicking count.\n"
        "\n"
        "(There are more than one way to make this, It is enough for you to find one of \n"
        "them.)\n"
        "\n"
        "Each time you click on a coin, the number of its location will be shown in the \n"
        "answer section which is on the top of the program interface. This will be your \n"
        "answer. You can copy this answer and paste it into the “Answering form” at the \n"
        "site.\n"
        "(The answers in another formats will be invalid!)\n"
        "\n"
        "Warning: Only the answers with the minimum clicking counts will get points!",
    .coinName = "Cell %1: %2",
    .heads = "heads",
    .tails = "tails",
    .solved = "Solved",
    .headsShown = "Coins showing heads: %1",
    .headsCells = "Heads: %1",
    .cellSeparator = ", ",
    .copy = "Copy",
    .copyName = "Copy the answer line",
    .copied = "Copied",
    .copyFailed = "Select and copy",
    .noWebAssembly = "This browser cannot run the game: WebAssembly is switched off or missing.",
    .loadFailed = "The game could not be loaded. Check the connection and try again.",
    .retry = "Try again",
    .pageCredit = "                      Made by the Heads-Tails team with C++ and WebAssembly.",
    .close = "Close",
};

// The faces are named as the Turkish instructions name them: "yazı" is tails.
const Language turkish{
    .code = "tr",
    .name = "Türkçe",
    .flag = "flag-tr.bmp",
    .instructionsWindow = "Form2",
    .instructionsLayout = "Unit2",
    .answerLabel = "Cevap:",
    .reset = "Sıfırla",
    .instructions = "Açıklamalar",
    .caption = "Olvenar ZY 2007/2 - Soru 3: Yazı-Tura",
    .credit = "                      Heads-Tails ekibi tarafından C++ ve Qt ile yapılmıştır.",
    .instructionsText =
        "Paralara tıkladığınızda, tıkladığınız paranın bulunduğu sütun ve satırdaki tüm paralar \n"
        "ters çevrilmektedir. \n"
        "\n"
        "\"En az tıklama sayısıyla\" tüm paraları \"yazı\" durumuna getiriniz. \n"
        "\n"
        "(Bunu sağlamanın birden çok yolu vardır, bunlardan bir tanesini bulmanız yeterlidir.)\n"
        "\n"
        "Paralara her tıkladığınızda, tıkladığınız paranın konum sıra numarası program \n"
        "arayüzünün üst kısmında yer alan cevap bölümünde gösterilecek ve işlemi \n"
        "sonuçlandırdığınızda oluşacak ifade sizin cevabınız olacaktır. Bu cevabı  kopyalayıp, \n"
        "sitedeki \"Cevap Giriş Formu\"na yapıştırabilirsiniz. (Başka formattaki cevaplar \n"
        "geçersiz sayılacaktır!)\n"
        "\n"
        "Uyarı: Sadece \"en az tıklama sayısına sahip cevaplar\" puan alacaktır!",
    .coinName = "Hücre %1: %2",
    .heads = "tura",
    .tails = "yazı",
    .solved = "Çözüldü",
    .headsShown = "Tura gösteren para sayısı: %1",
    .headsCells = "Tura: %1",
    .cellSeparator = ", ",
    .copy = "Kopyala",
    .copyName = "Cevap satırını kopyala",
    .copied = "Kopyalandı",
    .copyFailed = "Seçip kopyalayın",
    .noWebAssembly = "Bu tarayıcı oyunu çalıştıramıyor: WebAssembly kapalı ya da yok.",
    .loadFailed = "Oyun yüklenemedi. Bağlantıyı denetleyip yeniden deneyin.",
    .retry = "Yeniden dene",
    .pageCredit = "                      Heads-Tails ekibi tarafından C++ ve WebAssembly ile yapılmıştır.",
    .close = "Kapat",
};

// The order of the flags; the first is the language the game starts in.
constexpr std::array kLanguages{&english, &turkish};

// The span views the static array without copying it, so it stays valid for the whole run. Its
// pointers are never null, which is why callers dereference them unchecked.
std::span<const Language* const> languages() { return kLanguages; }

// Compares the whole code exactly, case included: "tr" finds Turkish, but "TR" and "tr-TR" do not.
const Language* findLanguage(std::string_view code) {
    // The first match wins, so a second entry with the same code would still be listed by
    // `languages()` but never be found here.
    for (const Language* language : kLanguages)
        if (language->code == code) return language;
    // Null tells the caller the code is unknown; `languageOf` is the variant that substitutes
    // English.
    return nullptr;
}

namespace {
// Replaces the first `marker` of `pattern`; a translation may put the cell and the face in
// either order, but names each once.
void fill(std::string& pattern, std::string_view marker, std::string_view value) {
    // `value` may be longer or shorter than the marker, and a pattern without the marker is left
    // as it is.
    if (const auto at = pattern.find(marker); at != std::string::npos)
        pattern.replace(at, marker.size(), value);
}
}  // namespace

// Takes a button number, counted from 1, not a cell number; the spoken number is the cell that
// button belongs to. A heads button on cell 5 gives "Cell 5: heads" in English and "Hücre 5: tura"
// in Turkish.
std::string coinName(const Language& language, int button) {
    const bool heads = puzzle::buttonFace(button) == puzzle::Face::Heads;
    // A copy of the pattern, because `fill` edits in place and the language's own text must stay
    // intact for the next coin.
    std::string name(language.coinName);
    // The cell goes in first: it is only a number, so it cannot bring in a "%2" that the next step
    // would mistake for the face's marker.
    fill(name, "%1", std::to_string(puzzle::cellOfButton(button)));
    fill(name, "%2", heads ? language.heads : language.tails);
    return name;
}

}  // namespace texts
