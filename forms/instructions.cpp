// SPDX-License-Identifier: MIT
// The instructions windows' common settings.
#include "instructions.h"

#include "language.h"
#include "tmemo.h"

TInstructionsForm::TInstructionsForm(QWidget* parent) : TForm(parent) {
    // Closing the main window ends the program even while this window is around.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TInstructionsForm::showTexts(TMemo* memo, const texts::Language& language) {
    setCaption(qText(language.instructions));
    memo->setText(qText(language.instructionsText));
    memo->setAccessibleName(windowTitle());
}
