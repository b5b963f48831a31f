// SPDX-License-Identifier: MIT
// The program started with no display, or where none can be opened: catches a crash (Qt on its
// own aborts with a core dump), a wrong exit status, and a message that does not say why in one
// line or, with no display at all, how to get one. Needs no display itself.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Each test starts the game binary as a child process with a doctored copy of this process's
// environment, waits for it to end, then judges its exit code and what it wrote to standard error.
// The data-driven test runs once per row, each naming the variables to set and a fragment the
// message must contain. The other sets nothing, so the message has to offer help instead of a
// reason.
class TestDisplay : public QObject {
    Q_OBJECT

private slots:
    void unopenableDisplayEndsWithOneLineAndStatus2_data() {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("reason");
        QTest::newRow("X display nobody serves") << QStringList{QStringLiteral("DISPLAY=:9999")}
                                                 << QStringLiteral("could not connect to display :9999");
        QTest::newRow("Wayland socket that does not exist")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"),
                           QStringLiteral("WAYLAND_DISPLAY=ht-nowhere")}
            << QStringLiteral("wl_display");
        // Both variables are set, yet the row expects the X display's name, so a message that
        // mentions only the Wayland socket fails.
        QTest::newRow("Wayland, then X, both missing")
            << QStringList{QStringLiteral("WAYLAND_DISPLAY=ht-nowhere"), QStringLiteral("DISPLAY=:9999")}
            << QStringLiteral(":9999");
        QTest::newRow("platform Qt does not have")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=nonesuch")} << QStringLiteral("nonesuch");
    }

    void unopenableDisplayEndsWithOneLineAndStatus2() {
        QFETCH(QStringList, settings);
        QFETCH(QString, reason);
        // An empty directory of its own: a relative WAYLAND_DISPLAY is looked up under
        // XDG_RUNTIME_DIR, so no socket of the running session can be found there.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Inherited values would otherwise mix with the row's settings and could lead the game to
        // a real display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // Splits at the first '=' only: "DISPLAY=:9999" gives the name "DISPLAY" and the value
        // ":9999", and any later '=' stays in the value.
        for (const QString& setting : settings)
            environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));

        QProcess game;
        game.setProcessEnvironment(environment);
        game.start(QStringLiteral(HT_GAME_BINARY), {});
        // False after 15 seconds, and also when the binary could not be started.
        QVERIFY(game.waitForFinished(15000));
        const QString message = QString::fromLocal8Bit(game.readAllStandardError());
        // Comes before the exit code, which means nothing after a crash.
        QVERIFY2(game.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("crashed: ") + message));
        QCOMPARE(game.exitCode(), 2);
        // One newline, at the very end, means exactly one finished line; an extra line from Qt
        // would fail here.
        QVERIFY2(message.endsWith(QLatin1Char('\n')) && message.count(QLatin1Char('\n')) == 1,
                 qPrintable(message));
        QVERIFY2(message.startsWith(QStringLiteral("heads-tails: no display could be opened: ")),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    void saysHowToGetADisplayWhenThereIsNone() {
        QProcess game;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        game.setProcessEnvironment(environment);
        game.start(QStringLiteral(HT_GAME_BINARY), {});
        QVERIFY2(game.waitForFinished(15000), "the game did not end without a display");
        QCOMPARE(game.exitCode(), 2);
        const QString message = QString::fromUtf8(game.readAllStandardError());
        QVERIFY2(message.contains(QStringLiteral("no display")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("xvfb-run")), qPrintable(message));
    }
};

// Creates a QCoreApplication, not a QApplication, so the test itself runs without a display.
QTEST_GUILESS_MAIN(TestDisplay)
#include "test_display.moc"
