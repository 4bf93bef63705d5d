#!/usr/bin/env python3
"""Proves, in exact rationals, that the rounding test decides() in
src/elementary/ways.h never decides wrongly, for each estimate's bound as
the code states it and the premise on lo that its kernel's proof proves.

Usage: rounding_test.py SOURCE_DIR [--premise NAME=EXPONENT ...]

An estimate is hi + lo with a bound b = |hi| B (B a power of two, so the
product is exact). Its kernel's proof proves, for the exact value Y,
  |hi + lo - Y| <= C |Y|   with C = B / 2   (prove.py claims half the bound)
  |lo| <= P |hi|           (the goal result_lo / result_hi in [-P, P]).
decides() computes low = hi + (lo - b) and high = hi + (lo + b), each
operation rounded to nearest, and takes low when low == high. If
  hi + rn(lo - b) <= Y <= hi + rn(lo + b),
rounding to nearest, being monotone, gives rn(Y) = low whenever the two ends
round alike. rn(lo - b) lies within 2^-53 |lo - b| <= 2^-53 (P + B) |hi| of
lo - b (every value here is far above the subnormal range), and
|Y| <= |hi + lo| / (1 - C) <= |hi| (1 + P) / (1 - C), so it is enough that
  B - 2^-53 (P + B) >= C (1 + P) / (1 - C),
and the same for lo + b by symmetry. Each bound's inequality is checked
with the premise read from its proofs' templates.
"""

import argparse
import os
import re
import sys
from fractions import Fraction

# Each estimate's bound, the file that states it, and the proof templates
# whose goal bounds its lo.
ESTIMATES = [
    ("quick_sin_cos_bound", "sin_cos_quick.inc", ["sin_cos.gappa"]),
    ("quick_atan_bound", "arctangent_quick.inc", ["expansion_near.gappa", "atan_far.gappa"]),
    ("quick_asin_bound", "arctangent_quick.inc", ["expansion_near.gappa", "asin_far.gappa"]),
    ("accurate_sin_cos_bound", "sin_cos_accurate.inc", ["sin_cos_accurate.gappa"]),
    ("accurate_inverse_bound", "arctangent_accurate.inc",
     ["accurate_atan_near.gappa", "accurate_atan_far.gappa",
      "accurate_asin_near.gappa", "accurate_asin_far.gappa"]),
]

UNIT = Fraction(1, 2**53)


class Failure(Exception):
    pass


def bound_of(source, name, file):
    text = open(os.path.join(source, "src/elementary", file)).read()
    found = re.search(r"constexpr double %s = (0x1p-(\d+));" % name, text)
    if not found:
        raise Failure("%s: no power-of-two bound %s" % (file, name))
    return int(found.group(2))


def premise_of(source, template):
    """The exponent p of the template's goal lo / hi in [-2^-p, 2^-p]."""
    text = open(os.path.join(source, "proofs/templates", template)).read()
    found = re.findall(r"_lo / \w+_hi in \[-1b-(\d+), 1b-(\d+)\]", text)
    if len(found) != 1 or found[0][0] != found[0][1]:
        raise Failure("%s: no single goal on lo / hi" % template)
    return int(found[0][0])


def holds(b, p):
    big_b, big_p = Fraction(1, 2**b), Fraction(1, 2**p)
    claim = big_b / 2
    return big_b - UNIT * (big_p + big_b) >= claim * (1 + big_p) / (1 - claim)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("--premise", action="append", default=[],
                        help="NAME=EXPONENT: take 2^-EXPONENT as that bound's premise")
    args = parser.parse_args()
    forced = dict(item.split("=") for item in args.premise)
    failures = []
    try:
        for name, file, templates in ESTIMATES:
            b = bound_of(args.source, name, file)
            # The weakest premise that any of its proofs proves.
            p = min(premise_of(args.source, t) for t in templates)
            p = int(forced.get(name, p))
            if holds(b, p):
                print("%s: 2^-%d with |lo| <= 2^-%d |hi|: the rounding test is sound" % (
                    name, b, p))
            else:
                failures.append("%s: 2^-%d needs |lo| under less than 2^-%d |hi|" % (name, b, p))
    except (Failure, OSError) as e:
        failures.append(str(e))
    for f in failures:
        print("FAILED: " + f)
    if failures:
        return 1
    print("proved")
    return 0


if __name__ == "__main__":
    sys.exit(main())
