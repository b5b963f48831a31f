// SPDX-License-Identifier: MIT
// What the X timing tools share (x_window.h): their options, the clock, a window's process and
// title, a process's CPU time, ending a program.
#include "x_window.h"

#include <X11/Xatom.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace xwindow {

Option numberOption(char letter, long& to, long least) {
    // The returned function keeps a reference to `to`, so that variable must outlive the Option;
    // it is written only when the value is accepted.
    return {letter, [&to, least](const char* value) {
                char* end = nullptr;
                const long number = std::strtol(value, &end, 10);
                // The whole value must be a number: "250" passes, while "" (no digits read) and
                // "250ms" (stops at 'm') are refused.
                if (end == value || *end != '\0' || number < least) return false;
                to = number;
                return true;
            }};
}

bool readOptions(int argc, char** argv, const std::vector<Option>& options) {
    std::string letters;
    // The colon tells getopt that the letter takes a value, so letters t, w and T give "t:w:T:".
    for (const Option& option : options) letters += std::string{option.letter, ':'};
    for (int letter = 0; (letter = getopt(argc, argv, letters.c_str())) != -1;) {
        const auto option = std::find_if(options.begin(), options.end(),
                                         [letter](const Option& o) { return o.letter == letter; });
        // getopt returns '?' for an unknown letter or a missing value; that matches no listed
        // option, so it ends here too.
        if (option == options.end() || !option->take(optarg)) return false;
    }
    return true;
}

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Xlib's default handler would end the process. With this one installed, a request on a vanished
// window just fails, and windowPid returns -1.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

long windowPid(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // A missing property still returns Success, so the format and count are checked as well. Xlib
    // hands over format 32 items as longs, even where a long has 64 bits, hence the cast below.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

std::string windowTitle(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in 32-bit units, so at most 4096 bytes of the title are read.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) title = name;
        if (name) XFree(name);
    }
    return title;
}

double cpuMs(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it start past the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips ") ", so the first field read is number 3 of the line, where the index below starts.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) utime = std::stoul(field);
        if (index == 15) {
            stime = std::stoul(field);
            break;
        }
    }
    // Both times are in clock ticks: at 100 ticks a second, 30 + 12 ticks make 420 ms.
    return static_cast<double>(utime + stime) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void endProgram(pid_t child) {
    kill(child, SIGTERM);
    // 200 polls 10 ms apart give the two seconds. The process must be the caller's own child, not
    // yet reaped, for waitpid to return its id.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace xwindow
