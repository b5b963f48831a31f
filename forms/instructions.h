// SPDX-License-Identifier: MIT
// What the two instructions windows share: they are application-modal (see their .ui), so while
// one is shown the main window takes no input, and closing it only hides it, keeping its place
// and any edits to its text for next time.
#pragma once

#include "tform.h"

class TInstructionsForm : public TForm {
    Q_OBJECT

public:
    explicit TInstructionsForm(QWidget* parent = nullptr);
};
