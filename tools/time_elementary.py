#!/usr/bin/env python3
"""Times the elementary functions beside the platform library's, as linked
and with its baseline variants, and prints one table of both.

Usage: time_elementary.py PATH-TO-ELEMENTARY_BENCH [BENCHMARK OPTIONS...]

Runs elementary_bench twice: as it is (our functions, the library's as
linked, which on a processor with FMA are its FMA variants, the share each
level decides and the careful level's worth), then with the library's
baseline variants (GLIBC_TUNABLES) for the library alone. Each time is the
minimum over the benchmark's repetitions, in ns per call, or per
SOLAR_Angles call for the mix. The machine's load is printed with them:
other work on the machine makes times longer, never shorter, which is why
the minimum is taken, and the repetitions of all the benchmarks are taken
in a random order, so that a burst of load spoils a few of each rather than
all of one.
"""

import json
import os
import subprocess
import sys
import tempfile

BASELINE = {"GLIBC_TUNABLES": "glibc.cpu.hwcaps=-AVX2,-FMA,-AVX"}
FUNCTIONS = ["sin", "cos", "sincos", "asin", "atan", "mix"]


def run(program, options, environment, library_only):
    """The least time per item of each benchmark, by name, and what the
    program printed before its benchmarks."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "times.json")
        command = [program] + (["--library-only"] if library_only else []) + options + [
            "--benchmark_out=" + out, "--benchmark_out_format=json"]
        process = subprocess.run(command, capture_output=True, text=True, check=True,
                                 env=dict(os.environ, **environment))
        report = json.load(open(out))
    times = {}
    for entry in report["benchmarks"]:
        if entry.get("aggregate_name") != "min":
            continue
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[entry["time_unit"]]
        name = entry["run_name"].split("/repeats:")[0]
        times[name] = entry["real_time"] * scale / entry["items"]
    printed = process.stdout.split("\n-----")[0]
    return times, printed.split(report["context"]["date"])[0]


def main():
    program, options = sys.argv[1], sys.argv[2:] or [
        "--benchmark_min_time=0.01", "--benchmark_enable_random_interleaving=true"]
    load_before = os.getloadavg()
    ours, printed = run(program, options, {}, False)
    baseline, _ = run(program, options, BASELINE, True)
    load_after = os.getloadavg()
    print(printed.rstrip() + "\n")
    print("machine load (1, 5, 15 min) %.1f %.1f %.1f before, %.1f %.1f %.1f after, on %d CPUs"
          % (load_before + load_after + (os.cpu_count(),)))
    for arguments, unit in (("solar", "the arguments of 12 SOLAR_Angles calls; the mix per call"),
                            ("uniform", "evenly spread arguments")):
        print("\nns per call, %s (ratio: ours / the library's as linked):" % unit)
        print("| function | ours, throughput | glibc | ratio | glibc baseline | ratio "
              "| ours, latency | glibc | ratio | glibc baseline | ratio |")
        print("|---|---|---|---|---|---|---|---|---|---|---|")
        for function in FUNCTIONS:
            cells = []
            for mode in ("throughput", "latency"):
                key = "%s/%s/%%s/%s" % (arguments, function, mode)
                if key % "ours" not in ours:
                    break
                mine, linked, base = ours[key % "ours"], ours[key % "library"], baseline[key % "library"]
                cells += ["%.1f" % mine, "%.1f" % linked, "%.2f" % (mine / linked),
                          "%.1f" % base, "%.2f" % (mine / base)]
            if cells:
                print("| %s | %s |" % (function, " | ".join(cells)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
