// SPDX-License-Identifier: MIT
// The main window's controls as the rules of puzzle/ see them, over the page's DOM elements.
//
// As on the desktop, the state lives in the controls: a coin button is shown when its element
// (its face picture in its cell's page button) has no `hidden` attribute, and the click count and
// the answer sequence are the values of two hidden fields (elements whose text page.js holds). The
// coin-click and Reset sequences are puzzle::coinClick and puzzle::resetClick, the very code the
// desktop window runs; what a screen reader is told is composed by the texts library, as on the
// desktop.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/game.h"
#include "puzzle/record.h"
#include "texts/spoken.h"

namespace {

using emscripten::val;

val element(const std::string& id) { return val::global("document").call<val>("getElementById", id); }

// A text control of the page. The rules read and write whole texts, and a click writes the
// answer line twice: converting a long line between the module's UTF-8 and JavaScript's strings
// on every read and write would cost a pass over the line each time. So the field keeps a copy of
// its text here, and hands the page only the part of a new text that differs from the old one (a
// click appends to the sequence and changes the start of the answer line), through the text box's
// own setRangeText(text, start, end, "end"), which page.js gives the hidden fields too. The caret
// ends after the changed part: after a click, at the end of the line, where a new value leaves it.
class DomTextField : public puzzle::TextField {
public:
    // `onChange` runs before a setter returns, and only when the value really changed.
    DomTextField(val control, std::function<void()> onChange = {})
        : control_(std::move(control)), onChange_(std::move(onChange)) {
        resync();
    }

    std::string text() const override {
        catchUp();
        return text_;
    }

    void setText(std::string_view text) override {
        catchUp();
        // The unchanged ends, in ASCII only, where a byte is one UTF-16 code unit of the page's
        // string; the program writes nothing else.
        const std::string_view old(text_);
        const std::size_t head = asciiPrefix(text, old);
        if (text.size() == old.size() && text.substr(head) == old.substr(head)) return;
        const std::size_t tail = asciiSuffix(text.substr(head), old.substr(head));
        const std::string middle(text.substr(head, text.size() - head - tail));
        const int shownLength = shown_["length"].as<int>();
        control_.call<void>("setRangeText", middle, static_cast<int>(head),
                            shownLength - static_cast<int>(tail), std::string("end"));
        text_ = text;
        shown_ = control_["value"];
        if (onChange_) onChange_();
    }

    // The control's text as the page's own string.
    val shown() const {
        catchUp();
        return shown_;
    }

private:
    static bool isAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }
    static constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    static std::uint64_t word(const char* at) {
        std::uint64_t bytes;
        std::memcpy(&bytes, at, sizeof bytes);
        return bytes;
    }
    // The length of the longest run of ASCII bytes that a and b begin (asciiPrefix) or end
    // (asciiSuffix) with alike, compared eight bytes at a time: a click compares texts as long as
    // the game.
    static std::size_t asciiPrefix(std::string_view a, std::string_view b) {
        const std::size_t shorter = std::min(a.size(), b.size());
        std::size_t at = 0;
        while (at + 8 <= shorter && word(a.data() + at) == word(b.data() + at) &&
               !(word(a.data() + at) & kHighBits))
            at += 8;
        while (at < shorter && a[at] == b[at] && isAscii(a[at])) ++at;
        return at;
    }
    static std::size_t asciiSuffix(std::string_view a, std::string_view b) {
        const std::size_t shorter = std::min(a.size(), b.size());
        std::size_t at = 0;
        while (at + 8 <= shorter &&
               word(a.data() + a.size() - at - 8) == word(b.data() + b.size() - at - 8) &&
               !(word(a.data() + a.size() - at - 8) & kHighBits))
            at += 8;
        while (at < shorter && a[a.size() - 1 - at] == b[b.size() - 1 - at] && isAscii(a[a.size() - 1 - at]))
            ++at;
        return at;
    }

    // The player may have typed into the control since it was last written: then its value is
    // the text.
    void catchUp() const {
        if (!control_["value"].strictlyEquals(shown_)) resync();
    }
    void resync() const {
        shown_ = control_["value"];
        text_ = shown_.as<std::string>();
    }

    val control_;
    std::function<void()> onChange_;
    // The control's value when text_ was last taken from it or written to it.
    mutable val shown_ = val::undefined();
    mutable std::string text_;
};

// The window's 32 coin buttons, numbered as on the window: BitBtn1 … BitBtn32. The page has one
// <button> per cell, and a cell's two coin buttons are its two face pictures, named as they are:
// showing a coin button shows its face in the cell's one element, which a screen reader and the
// focus keep holding (page.js names the element by the face shown).
class DomCoinButtons : public puzzle::CoinButtons {
public:
    DomCoinButtons() {
        buttons_.reserve(puzzle::kButtonCount);
        for (int button = 1; button <= puzzle::kButtonCount; ++button)
            buttons_.push_back(element("BitBtn" + std::to_string(button)));
    }

    bool isShown(int button) const override { return !buttons_[index(button)]["hidden"].as<bool>(); }
    void setShown(int button, bool shown) override {
        // The DOM would accept the same value again; the rules rely on a true no-op.
        if (isShown(button) == shown) return;
        buttons_[index(button)].set("hidden", !shown);
    }

private:
    static std::size_t index(int button) { return static_cast<std::size_t>(button - 1); }
    std::vector<val> buttons_;
};

class PageControls : public puzzle::GameControls {
public:
    PageControls()
        : answerLine_(element("Memo1")),
          sequence_(element("Edit1"), [this] { refresh(); }),
          count_(element("Edit2"), [this] { refresh(); }),
          panel_(element("Panel1")) {}

    puzzle::CoinButtons& coins() override { return coins_; }
    puzzle::TextField& countField() override { return count_; }
    puzzle::TextField& sequenceField() override { return sequence_; }
    val answerLineShown() const { return answerLine_.shown(); }

    void setAnswerLineSolvedColour(bool solved) override {
        element("Memo1")["classList"].call<void>("toggle", std::string("solved"), solved);
    }
    bool solvedPictureShown() const override { return !panel_["hidden"].as<bool>(); }
    // The panel comes before the coins in the page, so it lies below them until raised.
    void showSolvedPictureOnTop() override {
        panel_.set("hidden", false);
        panel_["classList"].call<void>("add", std::string("raised"));
    }
    void hideSolvedPictureBelow() override {
        panel_.set("hidden", true);
        panel_["classList"].call<void>("remove", std::string("raised"));
    }

private:
    // Edit1Change and Edit2Change: answer line := count ":" sequence.
    void refresh() { puzzle::refreshAnswerLine(count_, sequence_, answerLine_); }

    DomCoinButtons coins_;
    DomTextField answerLine_;
    DomTextField sequence_;
    DomTextField count_;
    val panel_;
};

PageControls& controls() {
    // Built on first use, when the page's elements exist.
    static PageControls page;
    return page;
}

void coinClick(int button) {
    // Only the shown button of a cell can be pressed, as on the desktop: a call with the hidden
    // one must not break the one-shown-per-cell rule.
    if (button < 1 || button > puzzle::kButtonCount) return;
    if (!controls().coins().isShown(button)) return;
    puzzle::coinClick(controls(), button);
}

void resetClick() { puzzle::resetClick(controls()); }

// A saved game's record put back in one pass (puzzle::restoreRecord): true if it is one that clicks
// from the board shown would have written, and then written into the controls once.
bool restoreRecord(const std::string& count, const std::string& sequence) {
    return puzzle::restoreRecord(controls(), count, sequence);
}

// What a screen reader is told, in the language of the tag given, composed by the desktop's own
// functions from the page's controls.
// After a move, the answer line as the page holds it and the rest of texts::toldAfterMove's
// sentence: the line, as long as the game, need not cross from the module's UTF-8 once more.
val toldAfterMove(const std::string& code) {
    const val line = controls().answerLineShown();
    return line.call<val>("concat",
                          texts::toldAfterAnswerLine(texts::languageOf(code), line["length"].as<int>() == 0,
                                                     puzzle::positionOf(controls().coins())));
}
std::string toldBoard(const std::string& code) {
    return texts::toldBoard(texts::languageOf(code), puzzle::positionOf(controls().coins()));
}
std::string toldLanguage(const std::string& code) { return texts::toldLanguage(texts::languageOf(code)); }

}  // namespace

EMSCRIPTEN_BINDINGS(heads_tails) {
    emscripten::function("coinClick", &coinClick);
    emscripten::function("resetClick", &resetClick);
    emscripten::function("restoreRecord", &restoreRecord);
    emscripten::function("toldAfterMove", &toldAfterMove);
    emscripten::function("toldBoard", &toldBoard);
    emscripten::function("toldLanguage", &toldLanguage);
}
