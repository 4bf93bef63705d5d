"""Runs one group of end-to-end cases against a built program:

    python3 -m e2e [--emulator COMMAND] [--windows | --wasm] [-k NAME]
                   PATH-TO-HELIO_FINDER {redirected|terminal|faults|heap} [HELPER]

from tests/. Each case compares the exact bytes of standard output and
standard error and the exit status. A program built for another machine
runs through its emulator (--emulator "qemu-aarch64 -L /usr/aarch64-linux-gnu").
A Windows program (--windows) runs under Wine: its terminal cases compare
the screen of a tmux pane instead of bytes, since Wine's console rewrites
what a terminal receives, and the cases that need POSIX are left out. A
WebAssembly program (--wasm) runs under node (--emulator node). The
faults group's helper is the seccomp launcher ("none" where there is
none), the heap group's an empty main(). -k NAME runs the cases whose name
holds NAME.
"""

import argparse
import sys

from . import faults, heap, redirected, screen, terminal
from .harness import Options, run_cases


def main():
    parser = argparse.ArgumentParser(prog="python3 -m e2e")
    parser.add_argument("--emulator", default="", help="what runs the program here")
    parser.add_argument("--windows", action="store_true", help="a Windows program under Wine")
    parser.add_argument("--wasm", action="store_true", help="a WebAssembly program under node")
    parser.add_argument("-k", dest="select", help="only the cases whose name holds this")
    parser.add_argument("binary")
    parser.add_argument("group", choices=["redirected", "terminal", "faults", "heap"])
    parser.add_argument("helper", nargs="?", default="none")
    arguments = parser.parse_args()
    options = Options(emulator=arguments.emulator.split(), windows=arguments.windows,
                      wasm=arguments.wasm,
                      launcher=arguments.helper, helper=arguments.helper)
    groups = {"redirected": redirected.cases, "faults": faults.cases, "heap": heap.cases,
              "terminal": screen.cases if options.windows else terminal.cases}
    failures = run_cases(groups[arguments.group](arguments.binary), options, arguments.select)
    for failure in failures:
        print("FAILED", failure)
    print("%s: %s" % (arguments.group,
                      "%d failed" % len(failures) if failures else "all passed"))
    return 1 if failures else 0


sys.exit(main())
