// SPDX-License-Identifier: MIT
// The instructions windows: made from their language's entry, laid out by a window description.
#include "instructions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Unit2.h"
#include "Unit3.h"
#include "language.h"
#include "tmemo.h"
#include "ui_Unit2.h"
#include "ui_Unit3.h"

namespace {

// A window description applied to a window; its text box is what it lays out.
template <class Description>
TMemo* layOut(TForm* window) {
    Description description;
    description.setupUi(window);
    return description.Memo1;
}

// The window descriptions an instructions window can be laid out by, by name.
constexpr std::pair<std::string_view, TMemo* (*)(TForm*)> kLayouts[] = {
    {"Unit2", &layOut<Ui::TForm2>},
    {"Unit3", &layOut<Ui::TForm3>},
};

// The windows that exist, for instructionsWindow().
std::vector<TInstructionsForm*>& windows() {
    static std::vector<TInstructionsForm*> all;
    return all;
}

}  // namespace

TInstructionsForm::TInstructionsForm(const texts::Language& language, QWidget* parent)
    : TForm(parent), language_(language) {
    // Named before the description is applied, which names only a window that has no name.
    setObjectName(qText(language.instructionsWindow));
    const auto layout = std::ranges::find(kLayouts, language.instructionsLayout,
                                          &std::pair<std::string_view, TMemo* (*)(TForm*)>::first);
    // A name that is no description leaves the first one (a test names the language).
    Memo1 = (layout != std::end(kLayouts) ? layout->second : kLayouts[0].second)(this);
    // Closing the main window ends the program even while this window is around.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The caption and the text come from the texts library (the description holds only the
    // layout); the text box is named by the caption.
    setCaption(qText(language.instructions));
    Memo1->setText(qText(language.instructionsText));
    Memo1->setAccessibleName(windowTitle());
    windows().push_back(this);
}

TInstructionsForm::~TInstructionsForm() { std::erase(windows(), this); }

std::unique_ptr<TInstructionsForm> makeInstructionsWindow(const texts::Language& language) {
    if (language.instructionsWindow == "Form2") return std::make_unique<TForm2>(language);
    if (language.instructionsWindow == "Form3") return std::make_unique<TForm3>(language);
    return std::make_unique<TInstructionsForm>(language);
}

TInstructionsForm* instructionsWindow(const texts::Language& language) {
    for (TInstructionsForm* window : windows())
        if (&window->language() == &language) return window;
    return nullptr;
}

bool isInstructionsLayout(std::string_view name) {
    return std::ranges::any_of(kLayouts, [name](const auto& layout) { return layout.first == name; });
}
