// SPDX-License-Identifier: MIT
// Sanitizer builds: LeakSanitizer's check at exit waits until every other thread has ended.
//
// LeakSanitizer looks for leaks from an exit handler, registered before anything else: its
// tracer stops every thread with ptrace and scans their stacks and thread-local storage. Qt ends
// its D-Bus thread (the accessibility bridge's connections) from an exit handler of its own, run
// before that one, but QThread::wait() returns once the thread's function has returned, while
// the thread goes on through its way out (its thread-local data freed). Caught there, the thread
// was scanned where it no longer held what LeakSanitizer had recorded, and the tracer died of
// signal 11 in ScanRangeForPointers, most often after the bridge had served Orca for minutes.
// This handler is registered before main, so it runs after every handler Qt registers later and
// before LeakSanitizer's: the check then finds the main thread alone.
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

int threadCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 1;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count;
}

void awaitOtherThreads() {
    using namespace std::chrono_literals;
    // A thread that was asked to end ends within milliseconds; one that never ends (none of
    // Qt's at exit, checked against Qt 6.4.2) is left running after a while, and named.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (threadCount() > 1) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "threads_at_exit: %d other threads still running at exit\n",
                         threadCount() - 1);
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
}

const bool registered = std::atexit(awaitOtherThreads) == 0;

}  // namespace
