// SPDX-License-Identifier: MIT
// The main window's handlers: they run the click and Reset sequences of the puzzle rules on the
// window's own controls, switch the language and open the instructions.
#include "Unit1.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QShortcut>
#include <algorithm>

#include "instructions.h"
#include "language.h"
#include "puzzle/game.h"
#include "textfield.h"
#include "texts/spoken.h"

TForm1* Form1 = nullptr;

namespace {
// As the controls' own setters do, these tell a screen reader nothing when nothing changes.
void setSpokenName(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) widget->setAccessibleName(name);
}
void setSpokenDescription(QWidget* widget, const QString& description) {
    if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}
}  // namespace

// The window's controls as the puzzle rules see them.
class TForm1::Controls final : public puzzle::GameControls, public puzzle::CoinButtons {
public:
    explicit Controls(TForm1& form)
        : form_(form), count_(form.Edit2), sequence_(form.Edit1), answerLine_(form.Memo1) {}

    puzzle::CoinButtons& coins() override { return *this; }
    puzzle::TextField& countField() override { return count_; }
    puzzle::TextField& sequenceField() override { return sequence_; }
    puzzle::TextField& answerLine() { return answerLine_; }

    bool isShown(int button) const override { return !form_.coinButton(button)->isHidden(); }
    void setShown(int button, bool shown) override {
        TBitBtn* coin = form_.coinButton(button);
        // QWidget::setVisible(true) is not a no-op on a button that was only ever shown with
        // its window; the rules rely on an unchanged visibility doing nothing.
        if (coin->isHidden() == shown) coin->setVisible(shown);
    }

    void setAnswerLineSolvedColour(bool solved) override {
        // The solved colour is the window description's (Memo1's solvedFontColor), which the page
        // takes too.
        form_.Memo1->setFontColor(solved ? form_.Memo1->property("solvedFontColor").value<QColor>()
                                         : form_.palette().color(QPalette::WindowText));
        // What the green tells the eye, the description tells a screen reader, without moving
        // the focus.
        setSpokenDescription(form_.Memo1, solved ? qText(form_.languageShown().solved) : QString());
    }
    bool solvedPictureShown() const override { return !form_.Panel1->isHidden(); }
    void showSolvedPictureOnTop() override {
        form_.Panel1->setVisible(true);
        form_.Panel1->bringToFront();
    }
    void hideSolvedPictureBelow() override {
        form_.Panel1->setVisible(false);
        form_.Panel1->sendToBack();
    }

private:
    TForm1& form_;
    TextFieldOf<TEdit> count_;
    TextFieldOf<TEdit> sequence_;
    TextFieldOf<TMemo> answerLine_;
};

TForm1::TForm1(QWidget* parent) : TForm(parent) {
    setupUi(this);
    controls_ = std::make_unique<Controls>(*this);
    auto* coins = new QButtonGroup(this);
    for (int n = 1; n <= puzzle::kButtonCount; ++n) coins->addButton(coinButton(n), n);
    connect(coins, &QButtonGroup::idClicked, this, &TForm1::BitBtnClick);
    setUpFlags();
    // The texts live in the texts library, not in the window description: the window starts in
    // the list's first language, English.
    // The board key: wherever the focus is in the window, a screen reader hears which cells show
    // heads, and the focus stays.
    auto* boardKey = new QShortcut(QKeySequence(qText(texts::kBoardKey)), this);
    connect(boardKey, &QShortcut::activated, this, &TForm1::tellHeads);
    writeTexts(*texts::languages().front());
}

TForm1::~TForm1() = default;

TBitBtn* TForm1::coinButton(int n) const {
    static constexpr TBitBtn* Ui::TForm1::*kButtons[puzzle::kButtonCount] = {
        &TForm1::BitBtn1,  &TForm1::BitBtn2,  &TForm1::BitBtn3,  &TForm1::BitBtn4,  &TForm1::BitBtn5,
        &TForm1::BitBtn6,  &TForm1::BitBtn7,  &TForm1::BitBtn8,  &TForm1::BitBtn9,  &TForm1::BitBtn10,
        &TForm1::BitBtn11, &TForm1::BitBtn12, &TForm1::BitBtn13, &TForm1::BitBtn14, &TForm1::BitBtn15,
        &TForm1::BitBtn16, &TForm1::BitBtn17, &TForm1::BitBtn18, &TForm1::BitBtn19, &TForm1::BitBtn20,
        &TForm1::BitBtn21, &TForm1::BitBtn22, &TForm1::BitBtn23, &TForm1::BitBtn24, &TForm1::BitBtn25,
        &TForm1::BitBtn26, &TForm1::BitBtn27, &TForm1::BitBtn28, &TForm1::BitBtn29, &TForm1::BitBtn30,
        &TForm1::BitBtn31, &TForm1::BitBtn32,
    };
    return this->*kButtons[n - 1];
}

void TForm1::FormShow() { Memo1->setFocus(Qt::OtherFocusReason); }

void TForm1::BitBtnClick(int button) {
    const QString count = Edit2->text();
    puzzle::coinClick(*controls_, button);
    // A press on a solved board changes nothing, so the win is told once.
    if (Edit2->text() != count) tellBoard();
}

void TForm1::BitBtn33Click() {
    puzzle::resetClick(*controls_);
    tellBoard();
}

void TForm1::Edit1Change() {
    puzzle::refreshAnswerLine(controls_->countField(), controls_->sequenceField(), controls_->answerLine());
}

void TForm1::Edit2Change() { Edit1Change(); }

const texts::Language& TForm1::languageShown() const {
    for (const texts::Language* language : texts::languages())
        if (BitBtn34->text() == qText(language->instructions)) return *language;
    return *texts::languages().front();
}

void TForm1::tellScreenReaders(const texts::Language& language) {
    for (int n = 1; n <= puzzle::kButtonCount; ++n)
        setSpokenName(coinButton(n), qText(texts::coinName(language, n)));
    setSpokenName(Image3, qText(language.solved));
    if (!Memo1->accessibleDescription().isEmpty()) setSpokenDescription(Memo1, qText(language.solved));
}

// What a sighted player reads off the window after a press: the answer line, and the coins that
// still show heads or the win. The focus may have parked on the window (the pressed coin hid),
// where a screen reader would say nothing more, so the announcer says it.
void TForm1::tellBoard() {
    Announcer1->announcePress(qText(texts::toldAfterMove(languageShown(), Memo1->text().toStdString(),
                                                         puzzle::positionOf(controls_->coins()))));
}

void TForm1::tellHeads() {
    Announcer1->announce(qText(texts::toldBoard(languageShown(), puzzle::positionOf(controls_->coins()))));
}

void TForm1::writeTexts(const texts::Language& language) {
    Label3->setCaption(qText(language.answerLabel));
    BitBtn33->setText(qText(language.reset));
    BitBtn34->setText(qText(language.instructions));
    setCaption(qText(language.caption));
    StatusBar1->setSimpleText(qText(language.credit));
    tellScreenReaders(language);
}

void TForm1::showTexts(const texts::Language& language) {
    const QString label = Label3->text();
    writeTexts(language);
    if (Label3->text() != label) {
        // The answer line is named by its label, but Qt tells a screen reader only that the
        // label was renamed; one that keeps names would go on saying the old one.
        QAccessibleEvent renamed(Memo1, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

// The flags' pictures and spoken names come from the languages' entries; the window description
// gives the first two flags and their places.
void TForm1::setUpFlags() {
    const auto languages = texts::languages();
    flags_ = {Image1, Image2};
    for (std::size_t index = 0; index < languages.size(); ++index) {
        const texts::Language& language = *languages[index];
        if (index >= flags_.size()) {
            auto* flag = new TImage(this);
            flag->setObjectName(QStringLiteral("Flag_") + qText(language.code));
            flag->setCursor(Qt::PointingHandCursor);
            flag->move(placeFlag(static_cast<int>(index)));
            connect(flag, &TImage::clicked, this, [this, flag] { FlagClick(flag); });
            flag->raise();
            flags_.push_back(flag);
        }
        flags_[index]->setPictureFile(QStringLiteral(":/") + qText(language.flag));
        flags_[index]->setAccessibleName(qText(language.name));
    }
    // A list shorter than the description's flags leaves the rest without a language.
    for (std::size_t index = languages.size(); index < flags_.size(); ++index) flags_[index]->hide();
    flags_.resize(std::min(flags_.size(), languages.size()));
}

// The top-right corner holds the two flags the window was designed with; further flags go into
// the status bar's empty left end (its credit line starts with spaces), as far from the left edge
// as the corner's flags are from the right one, at their pitch, centred on the bar's height.
// CONTRIBUTING.md says what happens when that is full too.
QPoint TForm1::placeFlag(int index) const {
    const int pitch = Image2->x() - Image1->x();
    const int margin = width() - (Image2->x() + Image2->width());
    const int top = StatusBar1->y() + (StatusBar1->height() - Image1->height()) / 2;
    return {margin + pitch * (index - 2), top};
}

void TForm1::Image1Click() { FlagClick(Image1); }

void TForm1::Image2Click() { FlagClick(Image2); }

void TForm1::FlagClick(TImage* flag) {
    const auto at = std::ranges::find(flags_, flag);
    if (at == flags_.end()) return;
    const texts::Language& language = *texts::languages()[static_cast<std::size_t>(at - flags_.begin())];
    showTexts(language);
    // Debian's qt6-translations-l10n; for a language it lacks, Qt's own texts stay English.
    if (qtTextsCode_ != qText(language.code)) {
        qtTextsCode_ = qText(language.code);
        QCoreApplication::removeTranslator(&qtTexts_);
        if (qtTexts_.load(QStringLiteral("qtbase_") + qtTextsCode_,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qtTexts_);
    }
    Announcer1->announce(qText(texts::toldLanguage(language)));
}

// Showing an instructions window disables this one: the instructions windows are
// application-modal, so until the shown one is closed (hidden) Qt gives this window no mouse or
// keyboard input and refuses the window manager's close, and the window manager keeps the
// instructions on top.
void TForm1::BitBtn34Click() {
    const texts::Language& shown = languageShown();
    if (TInstructionsForm* window = instructionsWindow(shown)) window->show();
    for (const texts::Language* language : texts::languages())
        if (TInstructionsForm* window = instructionsWindow(*language); window && language != &shown)
            window->hide();
}
