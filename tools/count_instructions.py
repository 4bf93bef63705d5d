#!/usr/bin/env python3
"""Counts the instructions of one SOLAR_Angles call with callgrind.

Usage: count_instructions.py PATH-TO-SOLAR_CALLS [CALLS]

Callgrind counts executed instructions, not time, so the figure repeats for
the same binary and inputs whatever else the machine does. Only instructions
inside SOLAR_Angles and what it calls are collected.
"""

import os
import re
import subprocess
import sys
import tempfile

TARGET = 2357  # instructions per call at the most: 2,245 measured, and 5 % more


def main():
    program = sys.argv[1]
    calls = int(sys.argv[2]) if len(sys.argv) > 2 else 1200
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                        "--collect-atstart=no", "--toggle-collect=SOLAR_Angles*",
                        program, str(calls)],
                       check=True, capture_output=True)
        summary = re.search(r"^summary:\s+(\d+)", open(out).read(), re.MULTILINE)
    per_call = int(summary.group(1)) / calls
    print("SOLAR_Angles: %.1f instructions per call over %d calls (target %d)"
          % (per_call, calls, TARGET))
    return 0 if per_call <= TARGET else 1


if __name__ == "__main__":
    sys.exit(main())
