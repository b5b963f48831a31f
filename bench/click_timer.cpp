// SPDX-License-Identifier: MIT
// click-timer: times a real coin click through X input, from the fake press to the repaint of the
// answer line reaching the X server, after a history of H clicks, for each H of a list.
//
// usage: click-timer [-H HISTORIES] [-n CLICKS] [-w WARM_UP] [-T TIMEOUT_S] FACTS_JSON -- PROGRAM [ARGS...]
//
// The game reads no command line and keeps no state between runs, so a history can only be
// played: the timer starts PROGRAM, waits for its main window (the first window of the child
// process, by _NET_WM_PID) to be painted, then clicks one coin again and again through XTEST,
// as the X server's own pointer. The click protocol, per click:
//   1. wait until the game is idle in its event loop (its main thread asleep in poll(), per /proc),
//      then take every event already queued (XSync), so that no earlier repaint is counted; the
//      answer line's repaints found there are reported as "late" (a click may repaint it twice);
//   2. read the clock, send the press and the release at the coin's centre, flush;
//   3. wait for the first XDamage report on the window whose rectangle meets the answer line
//      (Memo1): the game has handled the click, rewritten the answer line and its repaint has
//      reached the server. The answer line changes with every click, so every click repaints it.
// The history's clicks are played the same way, each waiting for its repaint, so X's queue never
// holds more than one click; the histories follow one another in one game (0, then on to 10,000,
// then to 30,000), and the warm-up and timed clicks of one history count in the next one's.
// Before timing, WARM_UP untimed clicks (default 10) let the game settle after the history.
//
// The clicked cell is chosen so that the board is never solved (a solved board ignores clicks):
// clicking one cell again and again shows only two positions, the start and the start with that
// cell's row and column turned over; the timer checks by the game's own rules (puzzle/) that
// neither is solved and takes the highest-numbered cell that passes, so that each click adds a
// two-digit cell to the answer line where it can.
// Where the window's controls lie comes from FACTS_JSON (tests/facts.cpp writes it): the coins'
// centres and the answer line's centre and size.
//
// It prints one line of key=value pairs per history:
//   history=… clicks=… median_us=… p90_us=… min_us=… cpu_us=… late=… played_s=…
// where cpu_us is the game's processor
// time per timed click (all its threads, from /proc in clock ticks, so to about 10 ms over all
// the timed clicks), late the number of the answer line's repaints that came after the one that
// ended a timed click's timing, and played_s how long playing up to this history took. Exit
// status 0 on success, 1 when the game did not show a window or did not repaint a click within
// TIMEOUT_S, 2 on bad usage.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "x_window.h"

namespace {

using xwindow::nowMs;

// What the timer reads from facts.json. Qt writes it indented, one value per line; the reader
// below takes values by key inside a named object, which is all this file's shape needs.
struct Facts {
    std::vector<int> coinX, coinY;                            // by cell, 1-based
    int memoX = 0, memoY = 0, memoWidth = 0, memoHeight = 0;  // window coordinates
};

// The text of the value of "key" inside the object "object": from after its colon to the end
// of its value.
std::string valueOf(const std::string& text, const std::string& object, const std::string& key) {
    std::size_t from = text.find("\"" + object + "\"");
    if (from == std::string::npos) return {};
    from = text.find('{', from);
    if (from == std::string::npos) return {};
    const std::size_t to = text.find('}', from);
    if (to == std::string::npos) return {};
    const std::size_t at = text.find("\"" + key + "\"", from);
    if (at == std::string::npos || at > to) return {};
    const std::size_t colon = text.find(':', at);
    std::size_t end = colon + 1;
    while (end < text.size() && (text[end] == ' ' || text[end] == '\n')) ++end;
    if (end < text.size() && text[end] == '[') return text.substr(end, text.find(']', end) - end + 1);
    if (end < text.size() && text[end] == '"') return text.substr(end + 1, text.find('"', end + 1) - end - 1);
    return text.substr(end, text.find_first_of(",\n}", end) - end);
}

std::vector<int> numbersIn(const std::string& value) {
    std::vector<int> numbers;
    std::string digits = value;
    for (char& c : digits)
        if (c != '-' && (c < '0' || c > '9')) c = ' ';
    std::istringstream in(digits);
    for (int number = 0; in >> number;) numbers.push_back(number);
    return numbers;
}

bool readFacts(const char* path, Facts& facts) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) return false;
    facts.coinX.assign(puzzle::kCellCount + 1, 0);
    facts.coinY.assign(puzzle::kCellCount + 1, 0);
    for (int cell = 1; cell <= puzzle::kCellCount; ++cell) {
        const std::vector<int> centre = numbersIn(valueOf(text, "centres", "BitBtn" + std::to_string(cell)));
        if (centre.size() != 2) return false;
        facts.coinX[cell] = centre[0];
        facts.coinY[cell] = centre[1];
    }
    const std::vector<int> centre = numbersIn(valueOf(text, "centres", "Memo1"));
    const std::vector<int> size = numbersIn(valueOf(text, "sizes", "Memo1"));
    if (centre.size() != 2 || size.size() != 2) return false;
    facts.memoWidth = size[0];
    facts.memoHeight = size[1];
    facts.memoX = centre[0] - (size[0] - 1) / 2;
    facts.memoY = centre[1] - (size[1] - 1) / 2;
    return true;
}

// The highest-numbered cell whose clicks never solve the board, or 0.
int cellThatNeverSolves() {
    const puzzle::Position start = puzzle::Position::initial();
    for (int cell = puzzle::kCellCount; cell >= 1; --cell) {
        puzzle::Position clicked = start;
        clicked.click(cell);
        if (!start.solved() && !clicked.solved()) return cell;
    }
    return 0;
}

struct Session {
    Display* display = nullptr;
    pid_t child = -1;
    Window window = None;
    int damageEvent = 0;
    Facts facts;
    double timeoutMs = 0;
    int pointerX = -1, pointerY = -1;
    long lateRepaints = 0;  // repaints of the answer line found when a click began
};

bool meetsAnswerLine(const Session& s, const XRectangle& area) {
    const Facts& f = s.facts;
    return area.x < f.memoX + f.memoWidth && f.memoX < area.x + area.width &&
           area.y < f.memoY + f.memoHeight && f.memoY < area.y + area.height;
}

// Hands each X event to `done` until it says so; false after the session's deadline or when
// the game has ended.
template <typename Done>
bool waitForEvent(Session& s, Done done) {
    const double deadline = nowMs() + s.timeoutMs;
    pollfd connection{ConnectionNumber(s.display), POLLIN, 0};
    for (;;) {
        while (XPending(s.display)) {
            XEvent event;
            XNextEvent(s.display, &event);
            if (done(event)) return true;
        }
        if (waitpid(s.child, nullptr, WNOHANG) == s.child) {
            s.child = -1;
            return false;
        }
        const double left = deadline - nowMs();
        if (left <= 0) return false;
        poll(&connection, 1, static_cast<int>(std::min(left, 50.0)) + 1);
    }
}

// Waits for a damage report on the window that meets the answer line.
bool waitForAnswerLineRepaint(Session& s) {
    return waitForEvent(s, [&](const XEvent& event) {
        if (event.type != s.damageEvent + XDamageNotify) return false;
        const auto* notify = reinterpret_cast<const XDamageNotifyEvent*>(&event);
        return notify->drawable == s.window && meetsAnswerLine(s, notify->area);
    });
}

// The game's main thread's state, wait channel and time on the processor (ns), from /proc.
struct ThreadState {
    char state = '?';
    std::string waitChannel;
    unsigned long long runNs = 0;
};

ThreadState threadState(pid_t pid) {
    const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/";
    ThreadState thread;
    std::ifstream stat(task + "stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size()) thread.state = line[close + 2];
    std::ifstream(task + "wchan") >> thread.waitChannel;
    std::ifstream(task + "schedstat") >> thread.runNs;
    return thread;
}

// Some kernels hide wait channels ("0"); the thread's state and run time then decide alone.
bool asleepInPoll(const ThreadState& thread) {
    return thread.state == 'S' &&
           (thread.waitChannel == "do_sys_poll" || thread.waitChannel == "0" || thread.waitChannel.empty());
}

// Waits until the game's main thread is idle in its event loop: asleep in poll(), without
// running, over two looks 200 µs apart. A click can repaint the answer line more than once
// (about one click in twelve did, before the answer line kept its lines edit by edit); a repaint
// that came after the one the timer took would otherwise be taken for the next click's. Xlib
// also waits for replies in poll(), but for far less than 200 µs on a local server.
bool waitUntilIdle(Session& s) {
    const double deadline = nowMs() + s.timeoutMs;
    ThreadState before = threadState(s.child);
    while (nowMs() < deadline) {
        usleep(200);
        const ThreadState now = threadState(s.child);
        if (asleepInPoll(now) && asleepInPoll(before) && now.runNs == before.runNs) return true;
        before = now;
    }
    return false;
}

// Puts the pointer on the cell's coin, where the window is now (the window manager may move it),
// once the game is idle, and drops every event already queued, counting the answer line's
// repaints among them.
bool aimAt(Session& s, int cell) {
    if (!waitUntilIdle(s)) return false;
    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(s.display, s.window, DefaultRootWindow(s.display), s.facts.coinX[cell],
                          s.facts.coinY[cell], &x, &y, &child);
    if (x != s.pointerX || y != s.pointerY) {
        XTestFakeMotionEvent(s.display, -1, x, y, CurrentTime);
        s.pointerX = x;
        s.pointerY = y;
    }
    XSync(s.display, False);
    while (XPending(s.display)) {
        XEvent event;
        XNextEvent(s.display, &event);
        const auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
        if (event.type == s.damageEvent + XDamageNotify && notify->drawable == s.window &&
            meetsAnswerLine(s, notify->area))
            ++s.lateRepaints;
    }
    return true;
}

// One click on the cell; the microseconds from just before the press to the answer line's
// repaint, kNotIdle when the game did not go idle before it, kNoRepaint when the repaint did not
// come, each within the deadline.
constexpr double kNotIdle = -2, kNoRepaint = -1;

double click(Session& s, int cell) {
    if (!aimAt(s, cell)) return kNotIdle;
    const double start = nowMs();
    XTestFakeButtonEvent(s.display, 1, True, CurrentTime);
    XTestFakeButtonEvent(s.display, 1, False, CurrentTime);
    XFlush(s.display);
    if (!waitForAnswerLineRepaint(s)) return kNoRepaint;
    return (nowMs() - start) * 1e3;
}

// Starts the program and waits for its window's first paint: the first damage report on its
// first mapped window after that window's Expose (as window-timer tells its first paint).
bool startGame(Session& s, char** command) {
    const Window root = DefaultRootWindow(s.display);
    XSelectInput(s.display, root, SubstructureNotifyMask);
    XSync(s.display, False);
    s.child = fork();
    if (s.child < 0) return false;
    if (s.child == 0) {
        close(ConnectionNumber(s.display));
        execvp(command[0], command);
        std::perror("click-timer: exec");
        _exit(127);
    }
    std::vector<std::pair<Window, Damage>> damages;
    bool exposed = false;
    const bool painted = waitForEvent(s, [&](const XEvent& event) {
        if (event.type == CreateNotify && event.xcreatewindow.parent == root && s.window == None) {
            // Damage is watched from the window's creation, so no paint passes unseen.
            const Window window = event.xcreatewindow.window;
            XSelectInput(s.display, window, StructureNotifyMask | ExposureMask);
            damages.emplace_back(window, XDamageCreate(s.display, window, XDamageReportRawRectangles));
            XSync(s.display, False);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(s.display, window, &attributes) && attributes.map_state != IsUnmapped &&
                xwindow::windowPid(s.display, window) == s.child) {
                s.window = window;
                exposed = true;
            }
        } else if (event.type == MapNotify && s.window == None && event.xmap.event == event.xmap.window &&
                   xwindow::windowPid(s.display, event.xmap.window) == s.child) {
            s.window = event.xmap.window;
        } else if (event.type == Expose && event.xexpose.window == s.window) {
            exposed = true;
        } else if (event.type == s.damageEvent + XDamageNotify) {
            return reinterpret_cast<const XDamageNotifyEvent*>(&event)->drawable == s.window && exposed;
        }
        return false;
    });
    if (!painted) return false;
    // Only the main window's damage is needed from here on.
    for (const auto& [window, damage] : damages)
        if (window != s.window) XDamageDestroy(s.display, damage);
    XSync(s.display, False);
    return true;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    // Nearest rank.
    const std::size_t rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int usage() {
    std::fputs(
        "usage: click-timer [-H HISTORIES] [-n CLICKS] [-w WARM_UP] [-T TIMEOUT_S] FACTS_JSON -- PROGRAM "
        "[ARGS...]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> histories{0, 10000, 30000};
    long clicks = 101, warmUp = 10, timeoutS = 10;
    const auto takeHistories = [&histories](const char* value) {
        histories.clear();
        std::string list = value;
        std::replace(list.begin(), list.end(), ',', ' ');
        std::istringstream in(list);
        for (long h = 0; in >> h;) histories.push_back(h);
        return true;
    };
    if (!xwindow::readOptions(argc, argv,
                              {{'H', takeHistories},
                               xwindow::numberOption('n', clicks, 1),
                               xwindow::numberOption('w', warmUp),
                               xwindow::numberOption('T', timeoutS, 1)}) ||
        argc - optind < 2 || histories.empty() || !std::is_sorted(histories.begin(), histories.end()))
        return usage();

    Session s;
    s.timeoutMs = static_cast<double>(timeoutS) * 1e3;
    if (!readFacts(argv[optind], s.facts)) {
        std::fprintf(stderr, "click-timer: cannot read the coins and the answer line from %s\n",
                     argv[optind]);
        return 2;
    }
    const int cell = cellThatNeverSolves();
    if (cell == 0) {
        std::fputs("click-timer: every cell's clicks reach the solved position\n", stderr);
        return 2;
    }
    s.display = XOpenDisplay(nullptr);
    if (!s.display) {
        std::fputs("click-timer: cannot open the X display\n", stderr);
        return 2;
    }
    int damageError = 0, xtest = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(s.display, &s.damageEvent, &damageError) ||
        !XTestQueryExtension(s.display, &xtest, &xtest, &major, &minor)) {
        std::fputs("click-timer: the X server lacks the DAMAGE or XTEST extension\n", stderr);
        return 2;
    }
    XSetErrorHandler(xwindow::ignoreXError);
    if (!startGame(s, argv + optind + 1)) {
        std::fprintf(stderr, "click-timer: no painted window within %ld s\n", timeoutS);
        if (s.child > 0) xwindow::endProgram(s.child);
        return 1;
    }
    std::fprintf(stderr,
                 "click-timer: clicking cell %d; %ld timed clicks after %ld untimed at each history\n", cell,
                 clicks, warmUp);

    long played = 0;
    auto fail = [&](double result, const char* what) {
        std::fprintf(stderr, "click-timer: %s within %ld s of %s click %ld\n",
                     s.child < 0          ? "the game ended"
                     : result == kNotIdle ? "the game did not go idle"
                                          : "the answer line was not repainted",
                     timeoutS, what, played + 1);
        if (s.child > 0) xwindow::endProgram(s.child);
        return 1;
    };
    for (const long history : histories) {
        const double playStart = nowMs();
        for (; played < history; ++played) {
            if (const double us = click(s, cell); us < 0) return fail(us, "history");
            if ((played + 1) % 5000 == 0)
                std::fprintf(stderr, "click-timer: %ld clicks played, %.0f s\n", played + 1,
                             (nowMs() - playStart) / 1e3);
        }
        const double playedS = (nowMs() - playStart) / 1e3;
        for (long i = 0; i < warmUp; ++i, ++played)
            if (const double us = click(s, cell); us < 0) return fail(us, "warm-up");
        std::vector<double> samples;
        const double cpuBefore = xwindow::cpuMs(s.child);
        s.lateRepaints = 0;
        for (long i = 0; i < clicks; ++i, ++played) {
            const double us = click(s, cell);
            if (us < 0) return fail(us, "timed");
            samples.push_back(us);
        }
        const double cpuUs = (xwindow::cpuMs(s.child) - cpuBefore) * 1e3 / static_cast<double>(clicks);
        std::printf(
            "history=%ld clicks=%ld median_us=%.0f p90_us=%.0f min_us=%.0f cpu_us=%.0f late=%ld "
            "played_s=%.1f\n",
            history, clicks, median(samples), percentile(samples, 0.9), percentile(samples, 0), cpuUs,
            s.lateRepaints, playedS);
        std::fflush(stdout);
    }
    xwindow::endProgram(s.child);
    XCloseDisplay(s.display);
    return 0;
}
