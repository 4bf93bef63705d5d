#!/usr/bin/env python3
"""Runs the machine proofs of the quick elementary kernels' error bounds.

Usage: prove.py SOURCE_DIR [KERNEL ...] [--claim-factor F]

For each kernel, reads the polynomial coefficients, constants and error
bound from the code in SOURCE_DIR/src/elementary, has Sollya bound the
polynomials' approximation errors, and has Gappa prove, for each range of
table entries and arguments, that the kernel's relative error is at most
half the bound the code uses. Fails when any proof does not go through.
--claim-factor F claims F times that instead (below 1: a tighter claim, to
see a proof fail).
"""

import argparse
import concurrent.futures
import math
import os
import sys

from kernels import KERNELS
from support import fill, run


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("kernels", nargs="*")
    parser.add_argument("--claim-factor", type=float, default=1.0)
    args = parser.parse_args()
    failed = 0
    for kernel in args.kernels or KERNELS:
        try:
            claim, cases, problems = KERNELS[kernel](args.claim_factor)
        except Exception as error:  # a description the proofs cannot read
            claim, cases, problems = 0.0, [], ["the cases could not be made: %s: %s" % (
                type(error).__name__, error)]
        for problem in problems:
            print("%-8s NOT PROVED: %s" % (kernel, problem))
            failed += 1
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            results = list(pool.map(
                lambda case: run("gappa", fill(case[1], case[2]), ".g"), cases))
        for (name, _, _), (status, output) in zip(cases, results):
            # A hint Gappa cannot check by algebra would be taken on trust.
            if "not trivially equal" in output:
                status = 1
            verdict = "proved" if status == 0 else "NOT PROVED"
            print("%-8s %-40s %s" % (kernel, name, verdict))
            if status != 0:
                failed += 1
                print(output)
        if claim > 0:
            print("%-8s relative error at most 2^%.1f: %d cases" % (kernel, math.log2(claim),
                                                                    len(cases)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
