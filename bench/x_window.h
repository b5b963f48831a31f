// SPDX-License-Identifier: MIT
// What the X timing tools (window-timer, click-timer) share: reading their options, a monotonic
// clock, telling a program's windows by their _NET_WM_PID or title, a process's CPU time, and
// ending the program they started.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace xwindow {

// An option of a tool's command line: its letter, and what takes its value (false for a value it
// does not take).
struct Option {
    char letter;
    std::function<bool(const char* value)> take;
};

// An option whose value is a whole number of at least `least`, written to `to`.
Option numberOption(char letter, long& to, long least = 0);

// Reads the options (getopt; each takes a value) up to the first operand or "--", leaving optind
// at it; false on an option not among them or a value refused, when the tool shows its usage.
bool readOptions(int argc, char** argv, const std::vector<Option>& options);

// Milliseconds on CLOCK_MONOTONIC.
double nowMs();

// An X error handler that ignores every error: a window may be destroyed between the event that
// named it and our requests about it.
int ignoreXError(Display*, XErrorEvent*);

// The window's _NET_WM_PID, or -1.
long windowPid(Display* display, Window window);

// The window's _NET_WM_NAME, or its WM_NAME when it has none.
std::string windowTitle(Display* display, Window window);

// The process's user and system time so far (all its threads), in milliseconds; -1 when it
// cannot be read.
double cpuMs(long pid);

// SIGTERM, then SIGKILL if it has not ended within two seconds; reaps it either way.
void endProgram(pid_t child);

}  // namespace xwindow
