#!/usr/bin/env python3
"""Writes each quick kernel's C++ and the code part of its Gappa proofs from
its description (proofs/descriptions.py).

Usage: generate.py [--check]

With --check, writes nothing and fails when a committed file differs from
what the descriptions give (the code or a proof edited by hand, or a
description edited without writing its files again).
"""

import argparse
import difflib
import os
import sys

from describe import cpp_of, gappa_code
from descriptions import KERNELS, SOURCE
from proofs_of import PROOFS


def outputs():
    """Every generated file, by its path from the source directory."""
    files = {}
    for name, make in KERNELS.items():
        kernel = make()
        path = getattr(kernel, "output", "src/elementary/%s_quick.inc" % name)
        files[path] = cpp_of(kernel, "proofs/generate.py")
    for proof in PROOFS:
        files[proof.path] = proof.text(KERNELS[proof.kernel]())
    return files


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    differs = 0
    for path, text in outputs().items():
        full = os.path.join(SOURCE, path)
        old = open(full).read() if os.path.exists(full) else ""
        if old == text:
            continue
        if args.check:
            differs += 1
            print("%s differs from its description:" % path)
            sys.stdout.writelines(difflib.unified_diff(
                old.splitlines(True), text.splitlines(True), path, "described"))
        else:
            with open(full, "w") as out:
                out.write(text)
            print("wrote %s" % path)
    if differs:
        print("run proofs/generate.py to write them from the descriptions")
    return 1 if differs else 0


if __name__ == "__main__":
    sys.exit(main())
