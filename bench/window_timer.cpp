// SPDX-License-Identifier: MIT
// window-timer: starts a program under X11 and reports how long its window took to be mapped
// and first painted, then the process's CPU time, peak memory and shared libraries.
//
// usage: window-timer [-t TITLE] [-w WAIT_MS] [-T TIMEOUT_S] -- PROGRAM [ARGS...]
//
// The clock starts just before the fork. The timer watches the root window for new top-level
// windows and follows each one: "mapped" is the MapNotify of the first window of the program
// (its _NET_WM_PID is the child, or its title is TITLE) and "painted" the first XDamage report
// on that window after its first Expose event: the server reports damage when it maps the
// window (exposing it), and the program draws only once told of the exposure, so the first
// damage after the Expose is the program's own first drawing. WAIT_MS after that
// paint, when the program has settled, it reads /proc: utime + stime, VmHWM and the number of
// distinct shared objects mapped. Then it ends the program (SIGTERM, then SIGKILL) and prints
// one line of key=value pairs:
//   map_ms=… paint_ms=… cpu_ms=… vmhwm_kb=… so_mapped=…
// Exit status 0 on success, 1 when no painted window appeared within TIMEOUT_S, 2 on bad usage.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "x_window.h"

namespace {

using xwindow::cpuMs;
using xwindow::nowMs;
using xwindow::windowPid;
using xwindow::windowTitle;

std::string procField(long pid, const char* file, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return line.substr(std::strlen(key));
    return {};
}

int sharedObjects(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> objects;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            objects.insert(line.substr(path));
    }
    return static_cast<int>(objects.size());
}

int usage() {
    std::fputs("usage: window-timer [-t TITLE] [-w WAIT_MS] [-T TIMEOUT_S] -- PROGRAM [ARGS...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string title;
    long waitMs = 500;
    long timeoutS = 30;
    const auto takeTitle = [&title](const char* value) {
        title = value;
        return true;
    };
    if (!xwindow::readOptions(argc, argv,
                              {{'t', takeTitle},
                               xwindow::numberOption('w', waitMs),
                               xwindow::numberOption('T', timeoutS, 1)}) ||
        optind >= argc)
        return usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("window-timer: cannot open the X display\n", stderr);
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fputs("window-timer: the X server has no DAMAGE extension\n", stderr);
        return 2;
    }
    XSetErrorHandler(xwindow::ignoreXError);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[optind], argv + optind);
        std::perror("window-timer: exec");
        _exit(127);
    }

    // Follow each new top-level window until one of the program's is mapped, then its first paint.
    auto ours = [&](Window window) {
        const long pid = windowPid(display, window);
        if (pid == child) return true;
        return !title.empty() && windowTitle(display, window) == title;
    };
    // Damage is watched from the window's creation, so that the order of the reports is the server's.
    std::map<Window, Damage> damages;
    auto follow = [&](Window window) {
        XSelectInput(display, window, StructureNotifyMask | ExposureMask);
        damages[window] = XDamageCreate(display, window, XDamageReportRawRectangles);
        XSync(display, False);
    };
    Window target = None;
    bool exposedSeen = false;
    double mapMs = -1, paintMs = -1;
    auto mapped = [&](Window window, bool exposedAlready) {
        target = window;
        exposedSeen = exposedAlready;
        mapMs = nowMs() - start;
    };

    const double deadline = start + static_cast<double>(timeoutS) * 1e3;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (paintMs < 0) {
        while (XPending(display) && paintMs < 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root && target == None) {
                const Window window = event.xcreatewindow.window;
                follow(window);
                // It may have been mapped (and exposed) before we listened.
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, window, &attributes) &&
                    attributes.map_state != IsUnmapped && ours(window))
                    mapped(window, true);
            } else if (event.type == MapNotify && target == None && event.xmap.event == event.xmap.window &&
                       ours(event.xmap.window)) {
                mapped(event.xmap.window, false);
            } else if (event.type == Expose && event.xexpose.window == target) {
                exposedSeen = true;
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
                if (notify->drawable == target && exposedSeen) paintMs = nowMs() - start;
            }
        }
        if (paintMs >= 0) break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fputs("window-timer: the program ended before its window was painted\n", stderr);
            std::printf("error=exited\n");
            return 1;
        }
        const double left = deadline - nowMs();
        if (left <= 0) {
            std::fprintf(stderr, "window-timer: no painted window within %ld s\n", timeoutS);
            std::printf("error=timeout map_ms=%.1f\n", mapMs);
            xwindow::endProgram(child);
            return 1;
        }
        poll(&connection, 1, static_cast<int>(left < 50 ? left : 50));
    }
    for (const auto& [window, damage] : damages) XDamageDestroy(display, damage);
    XFlush(display);

    usleep(static_cast<useconds_t>(waitMs * 1000));
    const long pid = windowPid(display, target) > 0 ? windowPid(display, target) : child;
    const std::string hwm = procField(pid, "status", "VmHWM:");
    std::printf("map_ms=%.1f paint_ms=%.1f cpu_ms=%.0f vmhwm_kb=%ld so_mapped=%d\n", mapMs, paintMs,
                cpuMs(pid), std::atol(hwm.c_str()), sharedObjects(pid));
    std::fflush(stdout);
    xwindow::endProgram(child);
    XCloseDisplay(display);
    return 0;
}
