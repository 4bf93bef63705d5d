#!/usr/bin/env python3
"""Counts the instructions of each elementary function on the arguments that
SOLAR_Angles gives it, beside the platform library's, with callgrind.

Usage: count_elementary.py SOLAR_CALLS SOLAR_CALLS_GLIBC [CALLS]

Both programs make the same SOLAR_Angles calls; the second has the platform
library's sin, cos, asin and atan behind the same names, and runs twice: as
linked (glibc takes its FMA variants where the processor has FMA) and with
its baseline variants. Fails when the mix costs more than GOAL times the
library's FMA variants. The figures are
inclusive instructions per call of each function, read from callgrind's
call records, and how often the exact way ran.
"""

import collections
import os
import re
import subprocess
import sys
import tempfile

FUNCTIONS = ["ELEMENTARY_Sin", "ELEMENTARY_Cos", "ELEMENTARY_SinCos", "ELEMENTARY_Asin",
             "ELEMENTARY_Atan"]
GOAL = 1.3  # the mix at most this many times the library's


BASELINE = {"GLIBC_TUNABLES": "glibc.cpu.hwcaps=-AVX2,-FMA,-AVX"}  # the library's baseline variants


def profile(program, calls, environment=None):
    """Calls and inclusive instructions per called function, and the total."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out,
                        "--compress-strings=no", "--collect-atstart=no",
                        "--toggle-collect=SOLAR_Angles*", program, str(calls)],
                       check=True, capture_output=True, env=dict(os.environ, **(environment or {})))
        text = open(out).read()
    total = int(re.search(r"^summary:\s+(\d+)", text, re.MULTILINE).group(1))
    called = collections.defaultdict(lambda: [0, 0])
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if line.startswith("cfn="):
            name = line[4:].split("(")[0].strip()
            match = re.match(r"calls=(\d+)", lines[i + 1])
            cost = lines[i + 2].split()
            if match and len(cost) >= 2:
                called[name][0] += int(match.group(1))
                called[name][1] += int(cost[1])
    return total, called


def main():
    ours_program, glibc_program = sys.argv[1], sys.argv[2]
    calls = int(sys.argv[3]) if len(sys.argv) > 3 else 1200
    ours_total, ours = profile(ours_program, calls)
    glibc_total, glibc = profile(glibc_program, calls)
    _, baseline = profile(glibc_program, calls, BASELINE)
    print("%-16s %8s %12s %12s %6s %15s" % ("function", "per run", "ours/call", "glibc/call", "ratio",
                                            "baseline/call"))
    mix_ours = mix_glibc = mix_baseline = 0
    for name in FUNCTIONS:
        n, cost = ours.get(name, (0, 0))
        gn, gcost = glibc.get(name, (0, 0))
        bn, bcost = baseline.get(name, (0, 0))
        if n == 0 or gn == 0 or bn == 0:
            print("%s: no calls seen" % name)
            return 1
        mix_ours += cost
        mix_glibc += gcost
        mix_baseline += bcost
        print("%-16s %8.0f %12.1f %12.1f %6.2f %15.1f" % (name, n / calls, cost / n, gcost / gn,
                                                          (cost / n) / (gcost / gn), bcost / bn))
    exact = ours.get("ELEMENTARY_Exact", (0, 0))[0]
    print("the mix, per SOLAR_Angles call: ours %.0f, glibc %.0f, ratio %.2f (goal %.1f)"
          % (mix_ours / calls, mix_glibc / calls, mix_ours / mix_glibc, GOAL))
    print("the library's baseline variants: %.0f, %.2f times its FMA ones"
          % (mix_baseline / calls, mix_baseline / mix_glibc))
    print("SOLAR_Angles: ours %.0f, with glibc %.0f instructions per call"
          % (ours_total / calls, glibc_total / calls))
    print("the exact way ran %d times in %d SOLAR_Angles calls" % (exact, calls))
    if mix_ours > GOAL * mix_glibc:
        print("the mix costs more than %.1f times the library's" % GOAL)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
