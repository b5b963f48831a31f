// SPDX-License-Identifier: MIT
// The Turkish instructions window, laid out by Unit2.ui (the texts library's Turkish entry names
// it): an instructions window of its own class, as it has always been.
#pragma once

#include "instructions.h"

class TForm2 final : public TInstructionsForm {
    Q_OBJECT

public:
    using TInstructionsForm::TInstructionsForm;
};

extern TForm2* Form2;
