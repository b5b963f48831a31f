// The entry point: create the windows, run the event loop until the main window closes.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Unit1.h"
#include "startup.h"

namespace {

bool haveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

int main(int, char** argv) {
    if (!haveDisplay()) {
        std::fputs("heads-tails: no display to open a window on (DISPLAY is not set).\n"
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
    QApplication app(argc, args);
    setUpLook(app);
    Windows windows;
    QObject::connect(Form1, &TForm::closing, &app, &QApplication::quit);
    return app.exec();
}
