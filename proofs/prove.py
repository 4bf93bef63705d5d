#!/usr/bin/env python3
"""Runs the machine proofs of the quick elementary kernels' error bounds.

Usage: prove.py SOURCE_DIR [KERNEL ...] [--claim-factor F] [--edit NAME]

For each kernel, reads the polynomial coefficients, constants and error
bound from the code in SOURCE_DIR/src/elementary, has Sollya bound the
polynomials' approximation errors, and has Gappa prove, for each range of
table entries and arguments, that the kernel's relative error is at most
half the bound the code uses. Fails when any proof does not go through.
--claim-factor F claims F times that instead (below 1: a tighter claim, to
see a proof fail). --edit NAME applies one of the canned edits of edits.py
to the descriptions and succeeds only when the proofs then fail.
"""

import argparse
import concurrent.futures
import math
import os
import sys

import descriptions
import support
from edits import EDITS
from kernels import KERNELS
from proofs_of import PROOFS
from support import fill, run


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("kernels", nargs="*")
    parser.add_argument("--claim-factor", type=float, default=1.0)
    parser.add_argument("--edit", help="apply a canned edit (edits.py) to the descriptions; "
                                       "succeed only if the proofs then fail")
    args = parser.parse_args()
    kernels = args.kernels or list(KERNELS)
    if args.edit:
        kernel, edit = EDITS[args.edit]
        descriptions.EDITS.append(edit)
        kernels = [kernel]
    # The proofs as the descriptions (edited or not) write them.
    try:
        for proof in PROOFS:
            support.GENERATED[proof.output] = proof.text(descriptions.KERNELS[proof.kernel]())
    except LookupError as error:  # an edit that no longer applies proves nothing
        print("the edit %s does not apply to the descriptions: %s" % (args.edit, error))
        return 2
    failed = 0
    for kernel in kernels:
        try:
            claim, cases, problems = KERNELS[kernel](args.claim_factor)
        except Exception as error:  # a description the proofs cannot read
            claim, cases, problems = 0.0, [], ["the cases could not be made: %s: %s" % (
                type(error).__name__, error)]
        for problem in problems:
            print("%-8s NOT PROVED: %s" % (kernel, problem))
            failed += 1
        if args.edit and problems:
            break  # the edit is noticed already
        jobs = int(os.environ.get("HELIO_PROOF_JOBS", "4"))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            futures = [pool.submit(run, "gappa", fill(case[1], case[2]), ".g",
                                   60 if args.edit else 120) for case in cases]
            names = {future: case[0] for case, future in zip(cases, futures)}
            # In case order, or (for an edit) in the order they finish.
            order = concurrent.futures.as_completed(futures) if args.edit else futures
            for future in order:
                name = names[future]
                status, output = future.result()
                # A hint Gappa cannot check by algebra would be taken on trust.
                if "not trivially equal" in output:
                    status = 1
                verdict = "proved" if status == 0 else "NOT PROVED"
                print("%-8s %-40s %s" % (kernel, name, verdict))
                if status != 0:
                    failed += 1
                    print(output)
                    if args.edit:  # noticed: the rest need not run
                        for f in futures:
                            f.cancel()
                        break
        if claim > 0:
            print("%-8s relative error at most 2^%.1f: %d cases" % (kernel, math.log2(claim),
                                                                    len(cases)))
    if args.edit:
        print("the edit %s %s" % (args.edit, "fails its proof, as it must" if failed else
                                  "PASSES ITS PROOF: the proofs did not notice it"))
        return 0 if failed else 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
