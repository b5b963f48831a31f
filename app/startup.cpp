// SPDX-License-Identifier: MIT
// Start-up in order: the look, Form1 shown, the instructions windows (Form2, Form3) hidden.
#include "startup.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>
#include <QStyleFactory>
#include <algorithm>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "picturefile.h"

namespace {

// Debian's fonts-wine ships a free Tahoma with the original metrics, in a folder fontconfig
// does not search; without it Qt falls back to a wider sans font. Only the regular face: the
// bold one there (tahomabd.ttf) draws glyphs as thin as the regular ones, while Qt emboldens
// the regular face into a proper bold.
void addTahoma() {
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
}

QPalette windowsColours() {
    QPalette p;
    const QColor buttonFace(240, 240, 240);
    p.setColor(QPalette::Window, buttonFace);
    p.setColor(QPalette::Button, buttonFace);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, buttonFace);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(227, 227, 227));
    p.setColor(QPalette::Mid, QColor(160, 160, 160));
    p.setColor(QPalette::Dark, QColor(160, 160, 160));
    p.setColor(QPalette::Shadow, QColor(105, 105, 105));
    p.setColor(QPalette::Highlight, QColor(0, 120, 215));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(109, 109, 109));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(109, 109, 109));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(109, 109, 109));
    return p;
}

}  // namespace

void setUpLook(QApplication& app) {
    // The built-in "Windows" style draws the classic bevelled push button with the one-pixel
    // shift on press, the look the window was designed with; Fusion would round and tint it.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(style);
    app.setPalette(windowsColours());
    addTahoma();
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
