#!/usr/bin/env python3
"""Compares the cost of a whole redirected dialogue run with a minimal C
program that reads the same input and makes the same write calls.

Usage: run_cost.py PATH-TO-HELIO_FINDER PATH-TO-MINIMAL_RUN [PAIRS] [--target RATIO]

The two run in alternation, pair by pair, each with the 2004-06-21 12 h
answers in a pipe and its output to /dev/null; the figure is the median of
the pairs' ratios, which a change in the machine's load during the run
moves less than a ratio of medians (printed too), and it must not exceed
the target. The instructions callgrind counts for one run of each (start-up
included) are printed beside it.
"""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ANSWERS = b"52.25\n21\n2004\n6\n21\n12\n0\n0\n"
TARGET = 1.2  # unless --target says otherwise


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
    arguments = sys.argv[1:]
    target = TARGET
    if "--target" in arguments:
        at = arguments.index("--target")
        target = float(arguments[at + 1])
        del arguments[at:at + 2]
    program, baseline = arguments[0], arguments[1]
    pairs = int(arguments[2]) if len(arguments) > 2 else 500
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
    print("whole run of %s: median %.1f us, %s %.1f us, "
          "median of pair ratios %.3f (target %.2f), ratio of medians %.3f, %d pairs; "
          "machine load %.1f"
          % (os.path.basename(program), statistics.median(ours) / 1000,
             os.path.basename(baseline), statistics.median(theirs) / 1000,
             paired, target, ratio, pairs, os.getloadavg()[0]))
    ours_ir, theirs_ir = instructions(program), instructions(baseline)
    print("instructions per run: %d, %s %d, ratio %.2f"
          % (ours_ir, os.path.basename(baseline), theirs_ir, ours_ir / theirs_ir))
    return 0 if paired <= target else 1


if __name__ == "__main__":
    sys.exit(main())
