// SPDX-License-Identifier: MIT
// What the two instructions windows share: they are application-modal (see their .ui), so while
// one is shown the main window takes no input, and closing it only hides it, keeping its place
// and any edits to its text for next time.
#pragma once

#include "texts/texts.h"
#include "tform.h"

class TMemo;

class TInstructionsForm : public TForm {
    Q_OBJECT

public:
    explicit TInstructionsForm(QWidget* parent = nullptr);

protected:
    // The caption and the memo's text come from the texts library (the window description holds
    // only the layout); the memo is named by the caption.
    void showTexts(TMemo* memo, const texts::Language& language);
};
