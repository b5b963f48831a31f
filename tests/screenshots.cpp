// SPDX-License-Identifier: MIT
// heads-tails-screenshots: draws the docs' pictures of the desktop windows from this build, played
// as a person plays them, under a real X server with a window manager, so that a window's
// picture shows the frame a player sees (scripts/screenshots.sh runs it under scripts/with-x.sh).
// Run as it is it writes the ordinary pictures; with QT_SCALE_FACTOR=2, the one at twice the
// density.
//
// usage: heads-tails-screenshots OUTPUT_DIR
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "Unit1.h"
#include "facts.h"
#include "instructions.h"
#include "sample_texts.h"
#include "startup.h"
#include "tmemo.h"

namespace {

constexpr int kDeadlineMs = 30000;

void fail(const QString& why) {
    std::fprintf(stderr, "heads-tails-screenshots: %s\n", qPrintable(why));
    std::exit(1);
}

// The window as the screen shows it, frame included, once the window manager has framed it and
// two pictures in a row agree (nothing is still being drawn).
QImage framed(QList<QWidget*> windows) {
    QRect area;
    for (QWidget* window : windows) {
        if (!QTest::qWaitForWindowExposed(window, kDeadlineMs)) fail(window->objectName() + " was not shown");
        if (!QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, kDeadlineMs))
            fail(window->objectName() + " got no frame from the window manager");
        area |= window->frameGeometry();
    }
    QScreen* screen = windows.front()->screen();
    QImage last;
    QImage shot;
    const bool settled = QTest::qWaitFor(
        [&] {
            last = shot;
            shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
            return !last.isNull() && shot == last;
        },
        kDeadlineMs);
    if (!settled) fail(QStringLiteral("the screen did not settle"));
    return shot;
}

// The window's client area as it paints itself.
QImage client(QWidget* window) { return window->grab().toImage(); }

void save(const QImage& picture, const QString& folder, const QString& name) {
    if (!picture.save(QDir(folder).filePath(name))) fail(QStringLiteral("cannot write ") + name);
    std::printf("%s\n", qPrintable(QDir(folder).filePath(name)));
}

// The windows as start-up makes them, the main window active, as a player finds it.
std::unique_ptr<Windows> startGame() {
    auto windows = std::make_unique<Windows>();
    if (!QTest::qWaitForWindowActive(Form1, kDeadlineMs))
        fail(QStringLiteral("the main window did not become active"));
    return windows;
}

void clickCells(const QList<int>& cells) {
    for (const int cell : cells) {
        TBitBtn* front = Form1->coinButton(cell);
        QTest::mouseClick(front->isVisible() ? front : Form1->coinButton(cell + 16), Qt::LeftButton);
    }
}

void showLanguage(const texts::Language& language) {
    const auto& list = texts::languages();
    const auto at = std::ranges::find(list, &language) - list.begin();
    QTest::mouseClick(Form1->flags()[std::size_t(at)], Qt::LeftButton);
}

// The instructions of a language, its box scrolled to the top or to the end.
QImage instructions(const texts::Language& language, bool scrolledToEnd) {
    TInstructionsForm* window = instructionsWindow(language);
    window->show();
    if (!QTest::qWaitForWindowExposed(window, kDeadlineMs)) fail(window->objectName() + " was not shown");
    QScrollBar* bar = window->Memo1->verticalScrollBar();
    bar->setValue(scrolledToEnd ? bar->maximum() : bar->minimum());
    const QImage picture = client(window);
    window->hide();
    return picture;
}

// TMemo above Qt's own box, at the answer line's width and at the instructions box's size, in
// DejaVu Sans 11 px, both holding a right-to-left text.
QImage memoBesideQt(const QString& text) {
    QWidget sheet;
    sheet.setFixedSize(657, 484);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const struct {
        QSize size;
        QString text;
        int left;
    } boxes[] = {{{221, 87}, text, 10}, {{408, 208}, text + QLatin1Char(' ') + text, 238}};
    for (const auto& box : boxes) {
        for (const bool ours : {true, false}) {
            const int top = ours ? 10 : 250;
            auto* caption =
                new QLabel(ours ? QStringLiteral("TMemo %1x%2").arg(box.size.width()).arg(box.size.height())
                                : QStringLiteral("QPlainTextEdit"),
                           &sheet);
            caption->move(box.left, top);
            QPlainTextEdit* edit = ours ? new TMemo(&sheet) : new QPlainTextEdit(&sheet);
            if (!ours) edit->document()->setDocumentMargin(1);
            edit->setFont(font);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setGeometry(QRect(QPoint(box.left, top + 20), box.size));
            if (auto* memo = qobject_cast<TMemo*>(edit))
                memo->setText(box.text);
            else
                edit->setPlainText(box.text);
        }
    }
    sheet.show();
    if (!QTest::qWaitForWindowExposed(&sheet, kDeadlineMs)) fail(QStringLiteral("the boxes were not shown"));
    return client(&sheet);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: heads-tails-screenshots OUTPUT_DIR\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    setUpLook(app);
    auto windows = startGame();

    if (Form1->devicePixelRatioF() == 2.0) {
        clickCells({1});
        save(framed({Form1}), out, QStringLiteral("screenshot-2x.png"));
        return 0;
    }

    clickCells({5, 12, 1});
    save(framed({Form1}), out, QStringLiteral("screenshot.png"));
    QTest::mouseClick(Form1->BitBtn33, Qt::LeftButton);
    clickCells(facts::solution());
    save(framed({Form1}), out, QStringLiteral("screenshot-solved.png"));
    QTest::mouseClick(Form1->BitBtn33, Qt::LeftButton);

    showLanguage(texts::turkish);
    clickCells({5, 12, 1, 1, 12, 5});
    QTest::mouseClick(Form1->BitBtn34, Qt::LeftButton);
    save(framed({Form1, instructionsWindow(texts::turkish)}), out,
         QStringLiteral("screenshot-turkish-instructions.png"));
    instructionsWindow(texts::turkish)->hide();

    // Each instructions window by the name its pictures have in the docs.
    const std::pair<const texts::Language*, QString> named[] = {{&texts::english, QStringLiteral("english")},
                                                                {&texts::turkish, QStringLiteral("turkish")}};
    for (const auto& [language, name] : named)
        save(instructions(*language, false), out,
             QStringLiteral("screenshot-instructions-%1-tahoma.png").arg(name));

    // Without Tahoma: the system's fallback font, as where fonts-wine is missing.
    windows.reset();
    QFontDatabase::removeAllApplicationFonts();
    windows = startGame();
    clickCells({1});
    const QImage english = framed({Form1});
    showLanguage(texts::turkish);
    const QImage turkish = framed({Form1});
    QImage both(english.width() + turkish.width(), std::max(english.height(), turkish.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, english);
        painter.drawImage(english.width(), 0, turkish);
    }
    save(both, out, QStringLiteral("screenshot-fallback-font.png"));
    for (const auto& [language, name] : named) {
        save(instructions(*language, false), out,
             QStringLiteral("screenshot-instructions-%1-fallback.png").arg(name));
        save(instructions(*language, true), out,
             QStringLiteral("screenshot-instructions-%1-fallback-scrolled.png").arg(name));
    }
    windows.reset();

    save(memoBesideQt(samples::hebrew()), out, QStringLiteral("screenshot-memo-hebrew.png"));
    save(memoBesideQt(samples::arabic()), out, QStringLiteral("screenshot-memo-arabic.png"));
    return 0;
}
