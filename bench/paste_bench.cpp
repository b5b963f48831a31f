// SPDX-License-Identifier: MIT
// bench-paste: one paste into a text box, timed with the paint that shows it, then one key
// typed after it, and the process's memory; TMemo against a plain QPlainTextEdit that wraps
// anywhere. bench/paste.sh runs every case, each in a process of its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tmemo.h"

namespace {

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

QString pasted(const QString& kind, qsizetype size) {
    QString piece;
    if (kind == QLatin1String("prose"))
        piece = QStringLiteral(
            "When you click any coin, all the coins at the row and column where the coin you\n"
            "clicked is located, turns to the other side. Make all the coins tails.\n");
    else if (kind == QLatin1String("run"))
        piece = QStringLiteral("1234567890");
    else
        piece = QStringLiteral("1,12,7,16,3,");
    QString text = piece.repeated(size / piece.size() + 1);
    text.truncate(size);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(
            stderr,
            "usage: bench-paste tmemo|plain answer|instructions prose|run|numbers BYTES empty|text\n");
        return 2;
    }
    const bool memo = args.at(1) == QLatin1String("tmemo");
    const bool answer = args.at(2) == QLatin1String("answer");
    const QString text = pasted(args.at(3), args.at(4).toLongLong());
    const bool before = args.at(5) == QLatin1String("text");

    QWidget window;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    QPlainTextEdit* edit = memo ? new TMemo(&window) : new QPlainTextEdit(&window);
    if (!memo) {
        edit->setWordWrapMode(QTextOption::WrapAnywhere);
        edit->document()->setDocumentMargin(1);
    }
    edit->setGeometry(answer ? QRect(76, 5, 221, 29) : QRect(9, 9, 408, 208));
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    window.resize(432, 230);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    if (before) edit->setPlainText(answer ? QStringLiteral("abc") : pasted(QStringLiteral("prose"), 900));
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    edit->viewport()->repaint();
    const long baseKiB = residentKiB();

    QElapsedTimer timer;
    timer.start();
    edit->insertPlainText(text);  // what a paste does with the clipboard's text
    edit->viewport()->repaint();
    QApplication::processEvents();
    const double pasteMs = timer.nsecsElapsed() / 1e6;

    // After the largest pastes a key in one long paragraph takes seconds in either box: fewer.
    const int keyCount = text.size() > 5'000'000 ? 3 : 15;
    std::vector<double> keys;
    for (int i = 0; i < keyCount; ++i) {
        timer.restart();
        QTest::keyClick(edit, Qt::Key_X);
        edit->viewport()->repaint();
        keys.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(keys.begin(), keys.end());
    std::printf("%.1f %.2f %ld\n", pasteMs, keys[keys.size() / 2], (residentKiB() - baseKiB) / 1024);
    return edit->toPlainText().endsWith(text + QString(keyCount, QLatin1Char('x'))) ? 0 : 1;
}
