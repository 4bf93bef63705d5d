#!/usr/bin/env python3
"""Compares the cost of a whole redirected dialogue run with a minimal
static C program that reads the same input and makes the same number of
write calls.

Usage: run_cost.py PATH-TO-HELIO_FINDER PATH-TO-MINIMAL_RUN [PAIRS]

The two run in alternation, pair by pair, each with the 2004-06-21 12 h
answers in a pipe and its output to /dev/null; the figure is the ratio of
the median times, and of the instructions callgrind counts for one run of
each (start-up included).
"""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ANSWERS = b"52.25\n21\n2004\n6\n21\n12\n0\n0\n"
TARGET = 1.2


def timed_run(program, devnull):
    reader, writer = os.pipe()
    os.write(writer, ANSWERS)
    os.close(writer)
    start = time.perf_counter_ns()
    pid = os.posix_spawn(program, [program], os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, reader, 0),
                                       (os.POSIX_SPAWN_DUP2, devnull, 1)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    os.close(reader)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit("%s failed" % program)
    return elapsed


def instructions(program):
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                        program], input=ANSWERS, check=True, capture_output=True)
        return int(re.search(r"^summary:\s+(\d+)", open(out).read(), re.MULTILINE).group(1))


def main():
    program, baseline = sys.argv[1], sys.argv[2]
    pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    devnull = os.open(os.devnull, os.O_WRONLY)
    ours, theirs = [], []
    for _ in range(20):  # warm the caches
        timed_run(program, devnull)
        timed_run(baseline, devnull)
    for _ in range(pairs):
        ours.append(timed_run(program, devnull))
        theirs.append(timed_run(baseline, devnull))
    ratio = statistics.median(ours) / statistics.median(theirs)
    paired = statistics.median(a / b for a, b in zip(ours, theirs))
    print("whole run: median %.1f us, minimal static C program %.1f us, "
          "ratio of medians %.3f, median of pair ratios %.3f (target %.1f, %d pairs)"
          % (statistics.median(ours) / 1000, statistics.median(theirs) / 1000,
             ratio, paired, TARGET, pairs))
    ours_ir, theirs_ir = instructions(program), instructions(baseline)
    print("instructions per run: %d, minimal static C program %d, ratio %.2f"
          % (ours_ir, theirs_ir, ours_ir / theirs_ir))
    return 0 if ratio <= TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
