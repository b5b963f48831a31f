// SPDX-License-Identifier: MIT
// The program as a whole: it starts with one window on screen, ends when the window manager
// closes that window, and says how to get a display when there is none.
#include <QProcess>
#include <QTest>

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
        QCOMPARE(title.trimmed(), QStringLiteral("Olvenar PC 2007/2 - Puzzle 3: Heads-Tails"));

        // Closed by the window manager (its close box), the process ends at once, although the
        // two hidden instructions windows still exist.
        QCOMPARE(QProcess::execute(QStringLiteral("wmctrl"),
                                   {QStringLiteral("-i"), QStringLiteral("-c"), windows.first()}),
                 0);
        QVERIFY2(game.waitForFinished(kDeadlineMs), "the game did not end after its window was closed");
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
    }

    void saysHowToGetADisplayWhenThereIsNone() {
        QProcess game;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        game.setProcessEnvironment(environment);
        game.start(QStringLiteral(HT_GAME_BINARY), {});
        QVERIFY2(game.waitForFinished(kDeadlineMs), "the game did not end without a display");
        QCOMPARE(game.exitCode(), 2);
        const QString message = QString::fromUtf8(game.readAllStandardError());
        QVERIFY2(message.contains(QStringLiteral("no display")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("xvfb-run")), qPrintable(message));
    }
};

QTEST_GUILESS_MAIN(TestProgramX11)
#include "test_program_x11.moc"
