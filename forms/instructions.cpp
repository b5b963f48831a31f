// The instructions windows' close handler.
#include "instructions.h"

#include "Unit1.h"

TInstructionsForm::TInstructionsForm(QWidget* parent) : TForm(parent) {
    // Closing the main window ends the program even while this window is around.
    setAttribute(Qt::WA_QuitOnClose, false);
}

void TInstructionsForm::FormClose() {
    if (Form1) Form1->setInputEnabled(true);
}
