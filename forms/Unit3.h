// SPDX-License-Identifier: MIT
// The English instructions window.
#pragma once

#include "instructions.h"
#include "ui_Unit3.h"

class TForm3 : public TInstructionsForm, public Ui::TForm3 {
    Q_OBJECT

public:
    explicit TForm3(QWidget* parent = nullptr) : TInstructionsForm(parent) {
        setupUi(this);
        showTexts(Memo1, texts::english);
    }
};

extern TForm3* Form3;
