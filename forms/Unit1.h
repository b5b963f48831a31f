// SPDX-License-Identifier: MIT
// The main window: the coin grid, the answer line, Reset, the flags and the Instructions button.
#pragma once

#include <QTranslator>
#include <memory>

#include "language.h"
#include "tform.h"
#include "ui_Unit1.h"

class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Coin button n, 1..32: the front buttons of cells 1..16, then their back buttons.
    TBitBtn* coinButton(int n) const;

public slots:
    void FormShow();
    void BitBtnClick(int button);
    void BitBtn33Click();
    void BitBtn34Click();
    void Edit1Change();
    void Edit2Change();
    void Image1Click();
    void Image2Click();

private:
    // The language shown, as the Instructions button's caption records it.
    const texts::Language& languageShown() const;
    // Writes the five texts and the spoken names; the window starts with the English ones.
    void writeTexts(const texts::Language& language);
    void showTexts(const texts::Language& language);
    // Names the coins by cell and face, and the solved picture and the answer line's solved
    // description, in the given language.
    void tellScreenReaders(const texts::Language& language);
    // Has a screen reader say the answer line and the board after a press or Reset.
    void tellBoard();
    // Has a screen reader say which cells show heads (the board key).
    void tellHeads();

    class Controls;
    std::unique_ptr<Controls> controls_;
    // Qt's own Turkish texts (a text box's context menu, for one), installed while the window
    // is in Turkish.
    QTranslator qtTurkish_;
};

extern TForm1* Form1;
