// SPDX-License-Identifier: MIT
// The instructions windows' common settings.
#include "instructions.h"

TInstructionsForm::TInstructionsForm(QWidget* parent) : TForm(parent) {
    // Closing the main window ends the program even while this window is around.
    setAttribute(Qt::WA_QuitOnClose, false);
}
