// SPDX-License-Identifier: MIT
// The program as a whole on a real X server: catches a start with no window or more than one, a
// program that outlives its closed main window, or one that ends while the instructions window
// still blocks the main window. (Without a display: test_display.)
#include <QProcess>
#include <QTest>

#include "texts/texts.h"

namespace {

// How long the game or a tool may take to start, answer or end on a busy machine.
constexpr int kDeadlineMs = 60000;

QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kDeadlineMs))
        qWarning("timed out waiting for %s %s", qPrintable(program),
                 qPrintable(arguments.join(QLatin1Char(' '))));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The game's visible windows, as X window ids.
QStringList visibleWindows(const QProcess& game) {
    return output(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--pid"), QString::number(game.processId())})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool closeByWindowManager(const QString& window) {
    return QProcess::execute(QStringLiteral("wmctrl"),
                             {QStringLiteral("-i"), QStringLiteral("-c"), window}) == 0;
}

}  // namespace

class TestProgramX11 : public QObject {
    Q_OBJECT

private slots:
    void startsWithOneWindowAndEndsWhenItCloses() {
        QProcess game;
        game.start(QStringLiteral(HT_GAME_BINARY), {});
        QVERIFY(game.waitForStarted());
        // --sync waits until a visible window of the game exists.
        const QStringList search{QStringLiteral("search"), QStringLiteral("--sync"),
                                 QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(game.processId())};
        const QStringList windows =
            output(QStringLiteral("xdotool"), search).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(windows.size(), 1);
        const QString title =
            output(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), windows.first()});
        QCOMPARE(title.trimmed(), QString::fromUtf8(texts::english.caption.data(),
                                                    static_cast<qsizetype>(texts::english.caption.size())));

        // Closed by the window manager (its close box), the process ends at once, although the
        // two hidden instructions windows still exist.
        QCOMPARE(QProcess::execute(QStringLiteral("wmctrl"),
                                   {QStringLiteral("-i"), QStringLiteral("-c"), windows.first()}),
                 0);
        QVERIFY2(game.waitForFinished(kDeadlineMs), "the game did not end after its window was closed");
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
    }

    void endsWhenTheMainWindowClosesAndOnlyThen() {
        QProcess game;
        game.start(QStringLiteral(HT_GAME_BINARY), {});
        QVERIFY(game.waitForStarted());
        // Started under a sanitizer on a busy machine the window takes a while.
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(game).size(), 1, 30000);
        const QString main = visibleWindows(game).first();

        // The answer line has the focus at the start; Tab moves on to Instructions.
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("windowactivate"), QStringLiteral("--sync"), main,
                                    QStringLiteral("key"), QStringLiteral("Tab"), QStringLiteral("space")}),
                 0);
        QTRY_COMPARE(visibleWindows(game).size(), 2);
        QStringList windows = visibleWindows(game);
        windows.removeAll(main);
        QCOMPARE(windows.size(), 1);
        const QString instructions = windows.first();

        // While the instructions are open the main window refuses to close; the window manager
        // hands both requests to the game in this order. Closing the instructions only hides them.
        QVERIFY(closeByWindowManager(main));
        QVERIFY(closeByWindowManager(instructions));
        QTRY_COMPARE(visibleWindows(game), QStringList{main});
        QCOMPARE(game.state(), QProcess::Running);

        // Now the main window closes, and with it the program, although the instructions
        // windows still exist.
        QVERIFY(closeByWindowManager(main));
        QVERIFY(game.waitForFinished(5000));
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgramX11)
#include "test_program_x11.moc"
