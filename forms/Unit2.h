// SPDX-License-Identifier: MIT
// The Turkish instructions window.
#pragma once

#include "instructions.h"
#include "ui_Unit2.h"

class TForm2 : public TInstructionsForm, public Ui::TForm2 {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr) : TInstructionsForm(parent) {
        setupUi(this);
        showTexts(Memo1, texts::turkish);
    }
};

extern TForm2* Form2;
