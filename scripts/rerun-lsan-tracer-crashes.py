#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# After a failed ctest run in a sanitizer build: runs once more the failed tests whose output
# shows that LeakSanitizer's own tracer crashed and shows no other failure; fails at once, naming
# them, if any failed test shows anything else.
#
# usage: scripts/rerun-lsan-tracer-crashes.py BUILD_DIR   (ASAN_OPTIONS etc. from the environment)
#
# LeakSanitizer stops the process's threads with a tracer before it looks for leaks at exit. Now
# and then the tracer itself dies of signal 11 after every case has passed, in ScanRangeForPointers,
# on a range of the main thread's dynamic thread-local storage that is not mapped; it then prints
# its two lines and the process exits 1. That is a fault of the sanitizer, not of the program, and
# the only failure this lets past.
import re
import subprocess
import sys
from pathlib import Path

TRACER_CRASH = [re.compile(r"^Tracer caught signal 11: addr=0x[0-9a-f]+ pc=0x[0-9a-f]+ sp=0x[0-9a-f]+$", re.MULTILINE),
                re.compile(r"^==\d+==LeakSanitizer has encountered a fatal error\.$", re.MULTILINE)]
# What any other failure prints: a sanitizer's report, a QtTest failure or crash, a script's FAIL,
# a Python traceback, or a deadline.
OTHER_FAILURE = re.compile(r"ERROR: (?:Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|"
                           r"^FAIL|FAIL!|Received signal|Traceback|timed out|Totals: \d+ passed, [1-9]",
                           re.MULTILINE)
# One test's record in ctest's LastTest.log: its name, its output and how it ended.
RECORD = re.compile(r'^\d+/\d+ Test: (?P<name>\S+)\n.*?^Output:\n-+\n(?P<output>.*?)<end of output>\n'
                    r'.*?^Test (?P<status>\w+)\.\n"(?P=name)" end time', re.MULTILINE | re.DOTALL)


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} BUILD_DIR")
    build = Path(sys.argv[1])
    temporary = build / "Testing" / "Temporary"
    failed = [line.split(":", 1)[1] for line in
              (temporary / "LastTestsFailed.log").read_text().split()]
    records = {m["name"]: m for m in RECORD.finditer((temporary / "LastTest.log").read_text(errors="replace"))}
    rerun, other = [], []
    for name in failed:
        record = records.get(name)
        tracer_only = (record is not None and record["status"] == "Failed"
                       and all(line.search(record["output"]) for line in TRACER_CRASH)
                       and not OTHER_FAILURE.search(record["output"]))
        (rerun if tracer_only else other).append(name)
    if other:
        print(f"== failed, not by LeakSanitizer's tracer alone: {' '.join(other)}", file=sys.stderr)
        return 1
    print(f"== LeakSanitizer's tracer crashed at the exit of {' '.join(rerun)}, which passed otherwise:"
          " once more", flush=True)
    pattern = "^(" + "|".join(re.escape(name) for name in rerun) + ")$"
    return subprocess.run(["ctest", "--test-dir", str(build), "--output-on-failure", "--no-tests=error",
                           "-R", pattern]).returncode


if __name__ == "__main__":
    sys.exit(main())
