// SPDX-License-Identifier: MIT
// Start-up in order: the look, Form1 shown, the instructions windows (Form2, Form3) hidden.
#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMetaEnum>
#include <QPalette>
#include <QStyleFactory>
#include <algorithm>
#include <string>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "look/palette.h"
#include "picturefile.h"

namespace {

// The palette of look/palette.h, which the page's colours are written from too.
QPalette windowsColours() {
    QPalette p;
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const look::PaletteColour& colour : look::kPalette) {
        bool known = false;
        const int role = roles.keyToValue(std::string(colour.role).c_str(), &known);
        if (!known) qFatal("look/palette.h: no colour role %s in Qt", std::string(colour.role).c_str());
        const QColor rgb{QRgb(colour.rgb)};
        if (colour.group == look::Group::Disabled)
            p.setColor(QPalette::Disabled, QPalette::ColorRole(role), rgb);
        else
            p.setColor(QPalette::ColorRole(role), rgb);
    }
    return p;
}

}  // namespace

// Only the regular face: the bold one there (tahomabd.ttf) draws glyphs as thin as the regular
// ones, while Qt emboldens the regular face into a proper bold.
bool addTahoma() {
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    return QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
}

void setUpLook(QApplication& app) {
    // The built-in "Windows" style draws the classic bevelled push button with the one-pixel
    // shift on press, the look the window was designed with; Fusion would round and tint it.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(style);
    app.setPalette(windowsColours());
    addTahoma();
    // Hinting only vertically keeps the font's own advances, so every text is as wide as the
    // windows were laid out for on every platform; full hinting (Windows' engine, or a
    // fontconfig that asks for it) rounds each advance up and pushes captions out of their
    // buttons. The windows' fonts (their .ui files) take this from the application's font.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
    // The sizes a window manager shows; launchers take the large ones from the icon theme.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(loadPicture(QStringLiteral(":/icons/heads-tails-%1.png").arg(size), 1.0));
    app.setWindowIcon(icon);
}

Windows::Windows() {
    form1_ = std::make_unique<TForm1>();
    Form1 = form1_.get();
    Form1->show();
    // In the order of the windows' names: Form2, then Form3, as start-up has always made them.
    std::vector<const texts::Language*> languages(texts::languages().begin(), texts::languages().end());
    std::ranges::sort(languages, {}, &texts::Language::instructionsWindow);
    for (const texts::Language* language : languages) {
        instructions_.push_back(makeInstructionsWindow(*language));
        if (auto* turkish = qobject_cast<TForm2*>(instructions_.back().get())) Form2 = turkish;
        if (auto* english = qobject_cast<TForm3*>(instructions_.back().get())) Form3 = english;
    }
}

Windows::~Windows() {
    Form3 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
}
