// SPDX-License-Identifier: MIT
// The entry point: create the windows, run the event loop until the main window closes.
#include <QApplication>
#include <QList>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "startup.h"

namespace {

bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// While QApplication connects to the display, Qt's messages are held back. When no platform
// can be opened Qt ends with qFatal, which aborts and dumps core; instead the program says in
// one line why, from the reasons Qt gave, and exits with status 2 as for no display at all.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage> heldMessages;
QtMessageHandler previousHandler = nullptr;

void holdDuringConnect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages.append({type, context.category, message});
        return;
    }
    QStringList reasons;
    for (const HeldMessage& held : heldMessages)
        if (!held.text.contains(QLatin1String("even though it was found")))
            reasons.append(held.text.trimmed());
    if (reasons.isEmpty()) reasons.append(message.section(QLatin1Char('\n'), 0, 0));
    const QByteArray line =
        "heads-tails: no display could be opened: " + reasons.join(QLatin1String("; ")).toLocal8Bit() + "\n";
    std::fputs(line.constData(), stderr);
    std::_Exit(2);
}

}  // namespace

int main(int, char** argv) {
    if (!haveDisplay()) {
        std::fputs(
            "heads-tails: no display to open a window on (DISPLAY is not set).\n"
            "Start it from a desktop session, or under a virtual X server:\n"
            "  xvfb-run -a heads-tails\n",
            stderr);
        return 2;
    }
    // The game needs no GLib main loop (no timers, no other event sources): Qt's own event
    // dispatcher starts about a tenth faster. An explicit choice in the environment stands.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    // Desktops match the window to its launcher entry by this name (on Wayland in particular).
    QGuiApplication::setDesktopFileName(QStringLiteral(HT_APP_ID));
    // The program reads no command line: Qt sees only the program's name.
    int argc = 1;
    char* args[] = {argv[0], nullptr};
    previousHandler = qInstallMessageHandler(holdDuringConnect);
    QApplication app(argc, args);
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : std::as_const(heldMessages))
        previousHandler(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.constData()),
                        held.text);
    heldMessages.clear();
    setUpLook(app);
    // Qt ends the event loop when the last visible window closes: the main window, since the
    // instructions windows block its close while one of them is open.
    Windows windows;
    return app.exec();
}
