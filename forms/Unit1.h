// SPDX-License-Identifier: MIT
// The main window: the coin grid, the answer line, Reset, the flags and the Instructions button.
#pragma once

#include <QTranslator>
#include <memory>
#include <vector>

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
    // The flag of each language, in the order of texts::languages(): Image1 and Image2 of the
    // window description, then one made here for each further language (see placeFlag).
    const std::vector<TImage*>& flags() const { return flags_; }

public slots:
    void FormShow();
    void BitBtnClick(int button);
    void BitBtn33Click();
    void BitBtn34Click();
    void Edit1Change();
    void Edit2Change();
    void Image1Click();
    void Image2Click();
    // What every flag does: shows its language.
    void FlagClick(TImage* flag);

private:
    void setUpFlags();
    // Where the flag of language `index` goes when the window description has no flag for it.
    QPoint placeFlag(int index) const;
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
    std::vector<TImage*> flags_;
    // Qt's own texts (a text box's context menu, for one) in the language shown, where Qt has
    // them.
    QTranslator qtTexts_;
    QString qtTextsCode_;
};

extern TForm1* Form1;
