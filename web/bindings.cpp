// SPDX-License-Identifier: MIT
// The main window's controls as the rules of puzzle/ see them, over the page's DOM elements.
//
// As on the desktop, the state lives in the controls: a coin button is shown when its element
// has no `hidden` attribute, and the click count and the answer sequence are the values of two
// hidden <input>s. The coin-click and Reset sequences are puzzle::coinClick and
// puzzle::resetClick, the very code the desktop window runs.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/game.h"

namespace {

using emscripten::val;

val element(const std::string& id) { return val::global("document").call<val>("getElementById", id); }

// A text control whose value stays a JavaScript string: appending and joining happen there, so
// a click costs no copy of a long answer line into the module and back.
class DomTextField : public puzzle::TextField {
public:
    // `onChange` runs before a setter returns, and only when the value really changed.
    DomTextField(val control, std::function<void()> onChange = {})
        : control_(std::move(control)), onChange_(std::move(onChange)) {}

    std::string text() const override { return value().as<std::string>(); }
    bool isEmpty() const override { return value()["length"].as<int>() == 0; }
    void setText(std::string_view text) override { assign(val(std::string(text))); }
    void append(std::string_view suffix) override {
        if (!suffix.empty()) assign(value().call<val>("concat", std::string(suffix)));
    }
    void setJoined(const puzzle::TextField& head, std::string_view separator,
                   const puzzle::TextField& tail) override {
        assign(jsText(head).call<val>("concat", std::string(separator), jsText(tail)));
    }

private:
    val value() const { return control_["value"]; }

    static val jsText(const puzzle::TextField& field) {
        if (const auto* dom = dynamic_cast<const DomTextField*>(&field)) return dom->value();
        return val(field.text());
    }

    void assign(const val& text) {
        if (value().strictlyEquals(text)) return;
        control_.set("value", text);
        if (onChange_) onChange_();
    }

    val control_;
    std::function<void()> onChange_;
};

// The 32 coin <button>s, numbered as on the window: BitBtn1 … BitBtn32.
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
    // Only the shown button of a cell can be pressed, as on the desktop; a script could still
    // call click() on the hidden one, which must not break the one-shown-per-cell rule.
    if (button < 1 || button > puzzle::kButtonCount) return;
    if (!controls().coins().isShown(button)) return;
    puzzle::coinClick(controls(), button);
}

void resetClick() { puzzle::resetClick(controls()); }

}  // namespace

EMSCRIPTEN_BINDINGS(heads_tails) {
    emscripten::function("coinClick", &coinClick);
    emscripten::function("resetClick", &resetClick);
}
