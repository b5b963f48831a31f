// SPDX-License-Identifier: MIT
// test-facts: writes facts.json, the game's facts for the tests that are not C++ (the screen-reader
// scripts, the browser tests): the start position, the solution and the cells that never solve
// the board as the C++ tests take them (facts.h), and the centre, size and colours of each named
// control of the main window, in the window's own coordinates, as the window description lays it
// out and colours it (the real window, built offscreen).
//
// usage: test-facts OUTPUT_FILE
#include <QApplication>
#include <QColor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include "Unit1.h"
#include "facts.h"
#include "startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        qCritical("usage: test-facts OUTPUT_FILE");
        return 2;
    }
    setUpLook(app);
    const Windows windows;
    QJsonObject centres;
    QJsonObject sizes;
    QJsonObject colours;
    for (const QWidget* control : Form1->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QPoint centre = control->mapTo(Form1, control->rect().center());
        centres.insert(control->objectName(), QJsonArray{centre.x(), centre.y()});
        sizes.insert(control->objectName(), QJsonArray{control->width(), control->height()});
        // Its colour properties, declared or set by the window description (the answer line's
        // solvedFontColor), as #rrggbb.
        QJsonObject own;
        for (const char* property : {"fontColor", "solvedFontColor"})
            if (const QVariant value = control->property(property); value.canConvert<QColor>())
                own.insert(QLatin1String(property), value.value<QColor>().name());
        if (!own.isEmpty()) colours.insert(control->objectName(), own);
    }
    const auto cellList = [](const QList<int>& cells) {
        QJsonArray list;
        for (const int cell : cells) list.append(cell);
        return list;
    };
    const QJsonObject json{
        {QStringLiteral("side"), puzzle::kSide},
        {QStringLiteral("start"), facts::startFaces()},
        {QStringLiteral("solution"), cellList(facts::solution())},
        // Clicks on these alone never solve the board: for games that must go on.
        {QStringLiteral("neverSolving"), cellList(facts::neverSolvingCells())},
        // Coin button n is BitBtn<n>; cell k's buttons are k (front) and k + 16 (back).
        {QStringLiteral("centres"), centres},
        // QRect::center() rounds down: a control's left edge is x - (width - 1) / 2, its top
        // y - (height - 1) / 2.
        {QStringLiteral("sizes"), sizes},
        {QStringLiteral("colours"), colours},
    };
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(QJsonDocument(json).toJson()) < 0 || !out.flush()) {
        qCritical("test-facts: cannot write %s", argv[1]);
        return 1;
    }
    return 0;
}
