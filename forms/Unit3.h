// SPDX-License-Identifier: MIT
// The English instructions window, laid out by Unit3.ui (the texts library's English entry names
// it): an instructions window of its own class, as it has always been.
#pragma once

#include "instructions.h"

class TForm3 final : public TInstructionsForm {
    Q_OBJECT

public:
    using TInstructionsForm::TInstructionsForm;
};

extern TForm3* Form3;
