// SPDX-License-Identifier: MIT
// What the X timing tools (window-timer, click-timer) share: a monotonic clock, telling a
// program's windows by their _NET_WM_PID or title, a process's CPU time, and ending the program
// they started.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

namespace xwindow {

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
