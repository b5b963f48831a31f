// What the two instructions windows share: closing one gives the main window its input back.
// Closing only hides the window, so its place and any edits to its text stay for next time.
#pragma once

#include "tform.h"

class TInstructionsForm : public TForm {
    Q_OBJECT

public:
    explicit TInstructionsForm(QWidget* parent = nullptr);

public slots:
    void FormClose();
};
