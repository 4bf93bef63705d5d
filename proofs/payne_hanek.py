#!/usr/bin/env python3
"""Proves the error of Payne and Hanek's reduction (quarter_turns in
src/elementary/reduction.h) and how near a double comes to a multiple of
pi/2, in exact integers and rationals.

Usage: payne_hanek.py SOURCE_DIR [--window-words N] [--offset N]

Reads the digits of 2/pi and of pi/2 from src/elementary/elementary_tables.inc,
the window's first bit from quarter_turns, the window sizes from leading_turns()
and from the exact way (exact.cpp), and proves, for every biased exponent
from 1022 to 2046:

1. The window. For a = m 2^(e - 1075), m the 53-bit integer significand,
   the window the code reads, n words from bit e - 1076 of 2/pi on, is
   exactly those digits of 2/pi (the table is 2/pi truncated, checked
   against pi to 2,400 bits), so a 2/pi = 4 H m + m W 2^(2 - 64 n) + m R
   2^(2 - 64 n) with H whole and 0 < R < 1: the bits before the window add
   multiples of 4 and the ones after leave out less than 2^(55 - 64 n)
   quarter turns.
2. The nearest approach. For every double a >= pi/4 the distance of
   a 2/pi to the nearest whole number is at least D, found exactly: with
   theta the fraction of 2^(e - 1074)/pi, |m theta - p| < 1/(2 m) makes
   p/m a convergent of theta times a whole number (Legendre), so below
   2^-54 the only candidates are the multiples of the convergents'
   denominators within the binade: the smallest of each, over every
   exponent. The convergents come from both ends of an interval narrower
   than 2^-1300 around theta and are used only as far as the two agree, which
   makes them theta's own.
3. What follows: in leading_turns() (the reduction of the levels after
   the quick one) the leading word of |f| is never 0, so `precise` is never
   false and the `lead == 0` return unreachable; its relative error of f;
   and the exact way's window of n + 1 words for its fixed point of n.

--window-words and --offset replace the code's figures, to see the proof
fail (a window one word shorter, a window one bit off). Prints the proven
figures; exits 1 on a failed step, naming it.
"""

import argparse
import math
import os
import re
import sys
from fractions import Fraction

PI_BITS = 2400


def _atan_inverse(n, one):  # atan(1/n) * one, each term truncated
    total, power, k, sign = 0, one // n, 1, 1
    terms = 0
    while power:
        total += sign * (power // k)
        power //= n * n
        k += 2
        sign = -sign
        terms += 1
    return total, terms


def pi_interval():
    """Rationals below and above pi: Machin's formula in integers of
    PI_BITS bits; each of the truncations costs under one unit."""
    one = 1 << PI_BITS
    five, terms5 = _atan_inverse(5, one)
    big, terms239 = _atan_inverse(239, one)
    value = 4 * (4 * five - big)
    # each term of atan(1/n) is at most 2 units off (power, then quotient),
    # the first power one unit; the remainder after the last term is below
    # a unit; 16 and 4 times that.
    slack = 16 * (2 * terms5 + 2) + 4 * (2 * terms239 + 2)
    return Fraction(value - slack, one), Fraction(value + slack, one)


class Failure(Exception):
    pass


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def table_words(text, name):
    match = re.search(r"%s\[\w+\] = \{(.*?)\};" % name, text, re.S)
    if not match:
        raise Failure("no table %s in elementary_tables.inc" % name)
    return [int(w, 16) for w in re.findall(r"0x([0-9a-f]+)u", match.group(1))]


def number(words):
    value = 0
    for w in words:
        value = (value << 64) | w
    return value


def find(pattern, text, what):
    match = re.search(pattern, text, re.S)
    if not match:
        raise Failure("cannot read %s from the code" % what)
    return match


def double_bits(text):  # a hexadecimal double literal, exactly
    match = re.fullmatch(r"0x1(?:\.([0-9a-f]+))?p([-+]?\d+)", text)
    if not match:
        raise Failure("cannot read the double %s" % text)
    digits = match.group(1) or ""
    significand = int("1" + digits, 16)
    return Fraction(significand, 16 ** len(digits)) * Fraction(2) ** int(match.group(2))


class Code:
    """The figures of the code the proof is about."""

    def __init__(self, source):
        elementary = os.path.join(source, "src", "elementary")
        tables = read(os.path.join(elementary, "elementary_tables.inc"))
        reduction = read(os.path.join(elementary, "reduction.h"))
        exact = read(os.path.join(elementary, "exact.cpp"))
        tables_h = read(os.path.join(elementary, "tables.h"))
        self.two_over_pi = table_words(tables, "two_over_pi")
        self.half_pi_fixed = table_words(tables, "half_pi_fixed")
        self.offset = int(find(r"const int first = exponent - (\d+);", reduction,
                               "the window's first bit").group(1))
        self.reduce_words = int(find(r"QuarterTurns<(\d+)> turns = quarter_turns<\1>\(a\)",
                                     reduction, "leading_turns()'s window").group(1))
        self.exact_extra = int(find(r"quarter_turns<n \+ (\d+)>\(a\)", exact,
                                    "the exact way's window").group(1))
        self.exact_sizes = sorted({int(s) for s in re.findall(r"exact<(\d+)>\(f, x", exact)})
        if not self.exact_sizes:
            raise Failure("cannot read the exact way's sizes from exact.cpp")
        self.below_quarter_pi = double_bits(find(
            r"below_quarter_pi = (0x1\.[0-9a-f]+p[-+]?\d+);", tables_h,
            "below_quarter_pi").group(1))


def window(code, exponent, n):
    """The n words quarter_turns reads for a biased exponent, as it reads
    them, or a Failure if it reads beyond the table."""
    first = exponent - code.offset
    word, shift = first // 64, first % 64
    table = code.two_over_pi
    last = word + n - 1 + (1 if shift else 0)
    if first < 0 or last >= len(table):
        raise Failure("exponent %d: the window of %d words reads word %d of a table of %d"
                      % (exponent, n, last, len(table)))
    words = []
    for t in range(n):
        w = table[word + t]
        if shift:
            w = ((w << shift) & (2**64 - 1)) | (table[word + t + 1] >> (64 - shift))
        words.append(w)
    return number(words)


def check_tables(code, pi_low, pi_high):
    """The table of 2/pi is 2/pi truncated after its last bit, its first
    word zeros (bit j of 2/pi is bit j + 63 from the top); pi/2's is pi/2
    truncated. Returns the bits of 2/pi after the point that the table
    holds."""
    words = code.two_over_pi
    if words[0] != 0:
        raise Failure("the table of 2/pi does not start with a word of zeros")
    bits = 64 * (len(words) - 1)
    t = number(words[1:])
    # t <= 2/pi 2^bits < t + 1, that is t pi <= 2^(bits+1) < (t + 1) pi.
    if not (t * pi_high < 2 ** (bits + 1) < (t + 1) * pi_low):
        raise Failure("the table of 2/pi is not 2/pi truncated to %d bits" % bits)
    hp = code.half_pi_fixed
    hbits = 64 * (len(hp) - 1)
    h = number(hp)
    if not (2 * h < pi_low * 2**hbits and pi_high * 2**hbits < 2 * (h + 1)):
        raise Failure("half_pi_fixed is not pi/2 truncated to %d bits" % hbits)
    return bits, t


def check_windows(code, n, digits, t):
    """Every exponent's window of n words is the digits of 2/pi from bit
    e - 1076 on (bit j worth 2^-j), which is what puts the product's
    point where the code takes the quadrant: the first window bit, worth
    2^-(e - 1076), times a's last bit, 2^(e - 1075), is 2^1, so with
    P = m W, a 2/pi = 4 H m + P 2^(2 - 64 n) + (left out) and the quadrant
    is P's bits 64 n - 2 and 64 n - 1."""
    for exponent in range(1022, 2047):
        last = exponent - 1077 + 64 * n  # the window's last bit of 2/pi
        if last > digits:
            raise Failure("exponent %d: the window of %d words needs bit %d of 2/pi, "
                          "the table holds %d" % (exponent, n, last, digits))
        expected = (t >> (digits - last)) % 2 ** (64 * n)
        got = window(code, exponent, n)
        if got != expected:
            raise Failure("exponent %d: the window of %d words is not the digits of 2/pi "
                          "from bit %d on" % (exponent, n, exponent - 1076))


def convergent_denominators(low, high, limit):
    """The denominators q of the convergents of every number in [low, high]
    (0 < low < high < 1), up to the first beyond limit; fails if the
    interval is too wide to tell them."""
    qs = []
    q_prev, q = 1, 0  # q_{-2}, q_{-1}: then q_k = a_k q_{k-1} + q_{k-2}
    x, y = low, high
    while True:
        ax, ay = math.floor(x), math.floor(y)
        if ax != ay:
            raise Failure("theta known too roughly for its convergents to 2^53")
        q_prev, q = q, ax * q + q_prev
        if q >= 1:
            qs.append(q)
        if q > limit:
            return qs
        fx, fy = x - ax, y - ay
        if fx == 0 or fy == 0:
            raise Failure("theta known too roughly for its convergents to 2^53")
        x, y = 1 / fy, 1 / fx  # the order turns over


def distance(m, low, high):
    """|m theta - nearest whole|, as an interval, theta in [low, high]."""
    a, b = m * low, m * high
    p = round((a + b) / 2)
    if not (p - Fraction(1, 2) < a and b < p + Fraction(1, 2)):
        raise Failure("m theta too near a half")
    lo, hi = a - p, b - p
    if lo >= 0:
        return lo, hi
    if hi <= 0:
        return -hi, -lo
    raise Failure("m theta's nearest whole number unknown")


def nearest_approach(code, pi_low, pi_high):
    """For each binade of doubles a >= pi/4, the significands 2^52..2^53 - 1
    (above pi/4 in the first), the least |a 2/pi - whole| below 2^-54: the
    candidates are the smallest multiple within the binade of each
    convergent's denominator of theta = the fraction of 2^(E + 1)/pi. Returns
    (low, high, m, E) of the least over all binades, and the list of each
    binade's least found, (m, E, low)."""
    best = None
    each = []
    threshold = Fraction(1, 2**54)
    for exponent in range(1022, 2047):
        e = exponent - 1075  # a = m 2^e
        lowest = 2**52
        if exponent == 1022:
            lowest = int(code.below_quarter_pi * 2**53) + 1
        highest = 2**53 - 1
        # theta's interval: 2^(e+1)/pi, less its whole part.
        scale = Fraction(2) ** (e + 1)
        t_low, t_high = scale / pi_high, scale / pi_low
        whole = math.floor(t_low)
        if math.floor(t_high) != whole:
            raise Failure("exponent %d: theta's whole part unknown" % exponent)
        t_low, t_high = t_low - whole, t_high - whole
        binade = None
        for q in convergent_denominators(t_low, t_high, highest):
            if q > highest:
                break
            m = -(-lowest // q) * q
            if m > highest:
                continue
            d_low, d_high = distance(m, t_low, t_high)
            if d_high >= threshold:
                continue
            if binade is None or d_high < binade[2]:
                binade = (m, e, d_low)
            if best is None or d_high < best[1]:
                best = (d_low, d_high, m, e)
        if binade is not None:
            each.append(binade)
    if best is None or best[1] >= threshold:
        raise Failure("no double comes within 2^-54 quarter turns of a multiple of pi/2: "
                      "the search proves nothing")
    return best, each


def nearest_table(each):
    """The test table of each binade's double nearest a multiple of pi/2."""
    lines = ["# The double of each binade from pi/4 up that lies nearest a multiple of pi/2",
             "# (where one lies within 2^-54 quarter turns), and log2 of its distance in",
             "# quarter turns: written by proofs/payne_hanek.py --write-nearest."]
    for m, e, d in each:
        lines.append("%s %.3f" % (float.hex(float(m) * 2.0**e), log2(d)))
    return "\n".join(lines) + "\n"


def self_test():
    """The search against every multiple, on small binades of made-up
    thetas: the same least distance wherever it lies below 1/(2 B)."""
    import random
    generator = random.Random(34)
    for _ in range(300):
        bits = generator.randint(6, 12)
        lowest, highest = 2 ** (bits - 1), 2**bits - 1
        theta = Fraction(generator.getrandbits(200) | 1, 2**200)
        width = Fraction(1, 2**400)
        brute = min(distance(m, theta, theta)[0] for m in range(lowest, highest + 1))
        found = None
        for q in convergent_denominators(theta - width, theta + width, highest):
            if q > highest:
                break
            m = -(-lowest // q) * q
            if m <= highest:
                d = distance(m, theta, theta)[0]
                found = d if found is None else min(found, d)
        if brute < Fraction(1, 2 * highest + 2) and found != brute:
            raise Failure("the search misses the least distance of a test binade")


def log2(x):
    return math.log2(x.numerator) - math.log2(x.denominator)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("--window-words", type=int, help="leading_turns()'s window, for a fault")
    parser.add_argument("--offset", type=int, help="the window's first bit, for a fault")
    parser.add_argument("--nearest", help="the test table of each binade's nearest double: "
                                          "fail if it differs from what the search finds")
    parser.add_argument("--write-nearest", help="write that table")
    args = parser.parse_args()
    try:
        code = Code(args.source)
        if args.window_words:
            code.reduce_words = args.window_words
        if args.offset:
            code.offset = args.offset
        self_test()
        pi_low, pi_high = pi_interval()
        digits, t = check_tables(code, pi_low, pi_high)
        print("tables: 2/pi truncated to %d bits, pi/2 to %d bits: checked"
              % (digits, 64 * (len(code.half_pi_fixed) - 1)))
        sizes = {code.reduce_words: "leading_turns()"}
        for n in code.exact_sizes:
            sizes.setdefault(n + code.exact_extra, "the exact way, n = %d" % n)
        for n, who in sorted(sizes.items()):
            check_windows(code, n, digits, t)
            print("window of %d words (%s): the digits of 2/pi at every exponent 1022..2046;"
                  " left out: multiples of 4 before, under 2^%d quarter turns after"
                  % (n, who, 55 - 64 * n))
        (d_low, d_high, m, e), each = nearest_approach(code, pi_low, pi_high)
        table = nearest_table(each)
        if args.write_nearest:
            with open(args.write_nearest, "w", encoding="utf-8") as f:
                f.write(table)
        if args.nearest and read(args.nearest) != table:
            raise Failure("%s is not the table of each binade's nearest double "
                          "(--write-nearest writes it)" % args.nearest)
        k = math.ceil(-log2(d_low) * 100) / 100  # D >= 2^-k
        print("nearest approach: %d x 2^%d is %.6g x 2^-64 quarter turns from a multiple"
              " of pi/2, 2^%.4f; every double a >= pi/4 is at least 2^-%.2f quarter turns"
              " from one" % (m, e, float(d_low * 2**64), log2(d_low), k))
        # leading_turns(): |f| as computed differs from the true one by under
        # 2^(55 - 64 n); its first word is not 0 if that leaves it >= 2^-64.
        n = code.reduce_words
        error = Fraction(1, 2 ** (64 * n - 55))
        if d_low - error < Fraction(1, 2**64):
            raise Failure("leading_turns(): |f| may fall below 2^-64 with a window of %d words" % n)
        relative = error / (d_low - error)
        # The 128 bits from the leading one must be f's own: the window's error
        # below the last of them, 2^-128 |f| or more.
        if not relative < Fraction(1, 2**128):
            raise Failure("leading_turns(): the window of %d words keeps f only to 2^%.2f of it, "
                          "under its 128 bits" % (n, log2(relative)))
        print("leading_turns(): f's first word is never 0 (|f| >= 2^-%.2f), so `precise` is never "
              "false; f kept to 2^%d, at most 2^%.2f of it" % (k, 55 - 64 * n, log2(relative)))
        for n in code.exact_sizes:
            words = n + code.exact_extra
            error = Fraction(1, 2 ** (64 * words - 55))
            unit = Fraction(1, 2 ** (64 * (n - 1)))
            if not error < unit / 2**8:
                raise Failure("the exact way, n = %d: the window's error is not far below"
                              " a unit" % n)
            print("the exact way, n = %d: the window of %d words keeps f to 2^%d, 2^%.0f"
                  " units of its fixed point, at most 2^%.2f of f; the fixed f truncates"
                  " below one unit" % (n, words, 55 - 64 * words, log2(error / unit),
                                      log2(error / (d_low - error))))
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("proved")
    return 0


if __name__ == "__main__":
    sys.exit(main())
