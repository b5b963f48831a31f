// SPDX-License-Identifier: MIT
// The instructions windows, one per language, all made from this class and their language's
// entry in the texts library (texts/): the entry names the window, the window description that
// lays it out and the caption and text it shows. They are application-modal (see their .ui), so
// while one is shown the main window takes no input, and closing one only hides it, keeping its
// place and any edits to its text for next time.
#pragma once

#include <memory>
#include <string_view>

#include "texts/texts.h"
#include "tform.h"

class TMemo;

class TInstructionsForm : public TForm {
    Q_OBJECT

public:
    // Laid out by the window description the entry names (instructionsLayout), named as the
    // entry says (instructionsWindow), with the entry's caption and text.
    explicit TInstructionsForm(const texts::Language& language, QWidget* parent = nullptr);
    ~TInstructionsForm() override;

    const texts::Language& language() const { return language_; }

    // The window's one control, the text box of the instructions.
    TMemo* Memo1 = nullptr;

private:
    const texts::Language& language_;
};

// Makes the instructions window of a language: Form2 and Form3 as their own classes (TForm2 and
// TForm3), any other as a TInstructionsForm.
std::unique_ptr<TInstructionsForm> makeInstructionsWindow(const texts::Language& language);

// The instructions window of a language, while it exists (start-up makes one for each).
TInstructionsForm* instructionsWindow(const texts::Language& language);

// Whether a window description of that name can lay out an instructions window.
bool isInstructionsLayout(std::string_view name);
