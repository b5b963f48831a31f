// SPDX-License-Identifier: MIT
// Shared set-up for tests that drive the real windows: the program's look, and a fresh set of
// windows for each test.
#pragma once

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "startup.h"
#include "texts/texts.h"

class FormFixture {
public:
    static void setUpOnce() { setUpLook(*qobject_cast<QApplication*>(QCoreApplication::instance())); }

    // Creates the windows as start-up does and waits until the main window is active.
    bool start() {
        create();
        return QTest::qWaitForWindowActive(Form1);
    }
    void create() { windows_ = std::make_unique<Windows>(); }
    void stop() { windows_.reset(); }

    // The visible button of a cell: the one a person would click.
    static TBitBtn* visibleCoin(int cell) {
        TBitBtn* front = Form1->coinButton(cell);
        return front->isVisible() ? front : Form1->coinButton(cell + 16);
    }
    static void clickCell(int cell) { QTest::mouseClick(visibleCoin(cell), Qt::LeftButton); }
    // A click that comes through the main window, as the window system delivers a person's
    // click: it reaches the control under the mouse, and nothing while the window is disabled.
    static void clickThroughWindow(QWidget* control, QPoint at = {-1, -1}) {
        if (at == QPoint(-1, -1)) at = control->rect().center();
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, control->mapTo(Form1, at));
    }
    static QPoint cellCentre(int cell) { return Form1->coinButton(cell)->geometry().center(); }

    // A data row per language of the list, in the order of the flags, by its tag: its index in
    // the column "index". A test that walks these notices a language wired in part.
    static void addLanguageRows() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < texts::languages().size(); ++i)
            QTest::newRow(texts::languages()[i]->code.data()) << int(i);
    }
    static const texts::Language& languageAt(int index) { return *texts::languages()[std::size_t(index)]; }
    static TImage* flagAt(int index) { return Form1->flags()[std::size_t(index)]; }
    static TImage* flagOf(const texts::Language& language) {
        const auto list = texts::languages();
        return flagAt(int(std::find(list.begin(), list.end(), &language) - list.begin()));
    }

private:
    std::unique_ptr<Windows> windows_;
};
