#!/usr/bin/env python3
"""Proves the exact way's error bounds (src/elementary/exact.cpp with
fixed_point.h) in exact rationals, for each size of fixed point the code
uses, from the figures in the code.

Usage: exact_way.py SOURCE_DIR [--set NAME=VALUE ...]

A fixed value of n words has the unit u = 2^(-64 (n - 1)). Premises, each
an exact integer algorithm or tested elsewhere:
  P1. fixed_from(double) truncates: from a - u < v <= a (exact when a's
      last bit is worth u or more); fixed_from(Pair) is within u of
      hi + lo, either way. product(a, b) truncates a b (the schoolbook
      product is exact in 2n words, the code keeps the top n), quotient(a,
      d) truncates a / d for d below 2^32; sum and difference are exact
      while the result stays in [0, 2^64). (The C++ tests check these
      against GMP, ElementaryFixedPoint.)
  P2. nearest(v) is v rounded to nearest, ties to even (tested), so it is
      monotone; every double operation rounds to nearest, within 2^-53 of
      its result, relative, in the normal range, which every value here
      keeps to.
  P3. Payne and Hanek's window of n + 1 words leaves out less than 2^-73 u
      of |f| and no double has |f| below 2^-61.54 (proofs/payne_hanek.py).
  P4. The start of Newton's method, ELEMENTARY_Quick's estimate, lies
      within 2^-60 of the angle, relative (its bound, 2^-66, is proved by
      the quick kernels' proofs, for the arcsine from quick_asin_least on,
      below which settled() leaves it to the public function).

Proved, each inequality checked in exact rationals:
  0. The arguments settle() leaves to the public functions round to the
     argument, to 1, or (the arctangent beyond 2^53) to half_pi.hi.
  1. The Taylor series of taylor() for 0 <= r <= 0.8, r a fixed value:
     each term is at most E_j units low, E_j from the recursion
     E_j = (E_{j-1} r^2 + 1 + 1) / d_j + 1 (the square's truncation times a
     term of at most 1, the product's, divided by d_j = k (k + 1), and the
     quotient's); fewer than J terms are nonzero (the term of 0.8 falls
     below a unit), so d_j stays below 2^15 and the loop's zero term
     leaves a remainder of at most E_J (an alternating series of falling
     terms); the sum is within S = E_1 + ... + E_J units of sin r or cos r,
     and with r >= 2^-55 its partial sums stay above 2^-1000, as
     difference() and nearest() need.
  2. The reduction: r = product(f, half_pi) with f the n - 1 fraction words
     of |f| and half_pi's first n words (pi/2 truncated, checked by
     payne_hanek.py) is within (pi/2 + 1/2 + 1 + 2^-72) u of |f| pi/2 and
     below 0.8; below pi/4, r = a exactly (a >= 2^-27, so its last bit is
     worth more than u).
  3. series_units covers S plus the reduction's units: the sine or cosine
     lies within series_units of the sum, so decide() on the sum +-
     series_units is sound (nearest is monotone).
  4. Newton (exact_inverse), for each of the four equations g(y) = 0: the
     residual's fixed-point error is at most (a + 1) S + 1 units, under the
     code's error = (a + 2) series_units u as the double computes it; near,
     with its two factors 1.001 and each double operation rounded, is at
     least 2 (|g(y)| + error) / |g'(y)|, the slope's own error included;
     bound = fixed_from(near) + 4 units covers near, its truncation and
     pi/2's. Where |y - y*| <= D (the root y*), the slope changes by at most
     half (|g''| D <= |g'(y)| / 2), so by the mean value theorem y* lies
     within near of y, and decide() on the angle +- bound is sound.
  5. The induction: with D = 2^-60 2 + 2^50 u (an angle is below pi/2 <
     2), the start lies within D of y* (P4 and fixed_from's unit, with
     pi/2's), and if y does, the next
     y does: the Newton step's quadratic error C D^2, the step's own
     rounding and the residual's error over the slope stay below D. So
     every y stays within D of y*, inside [0, 0.8] where 1 holds, and every
     radius near is an upper bound of |y - y*|.

--set NAME=VALUE replaces a figure read from the code (series_units,
bound_units, factor, residual_plus), to see the proof fail. Exits 1 on a
failed step, naming it.
"""

import argparse
import os
import re
import sys
from fractions import Fraction

import payne_hanek
from payne_hanek import Failure, find, read

EPS = Fraction(1, 2**53)  # a double operation's relative error
R_MAX = Fraction(4, 5)  # taylor()'s range
START = Fraction(1, 2**60)  # P4
CLAIMS = {6: (33, 35), 12: (61, 63)}  # taylor()'s comment: terms, units


def double_value(text):
    """A double literal of the code as the compiler reads it: decimal or
    hexadecimal, rounded to nearest (Python's float() rounds a decimal
    correctly, as the compiler does)."""
    if text.startswith("0x"):
        return payne_hanek.double_bits(text)
    return Fraction(float(text))


class Code:
    def __init__(self, source):
        elementary = os.path.join(source, "src", "elementary")
        exact = read(os.path.join(elementary, "exact.cpp"))
        self.series_units = int(find(r"constexpr u64 series_units = (\d+);", exact,
                                     "series_units").group(1))
        self.sizes = sorted({int(s) for s in re.findall(r"exact<(\d+)>\(f, x", exact)})
        self.residual_plus = double_value(find(
            r"const double error = \(a \+ ([0-9.]+)\) \* static_cast<double>\(series_units\)"
            r" \* unit;", exact, "the residual's error").group(1))
        match = find(r"const double near = 2\.0 \* \(residual \* ([0-9.]+) \+ error\) / "
                     r"steepness \* ([0-9.]+);", exact, "the radius near")
        self.factor = double_value(match.group(1))
        self.factor_outer = double_value(match.group(2))
        self.bound_units = int(find(r"const Fixed<n> bound = sum\(fixed_from<n>\(near\), "
                                    r"units<n>\((\d+)\)\);", exact, "the bound's units").group(1))
        self.smallest = payne_hanek.double_bits(find(
            r"a < (0x1p-\d+)\) return true;", exact, "the smallest argument").group(1))
        self.asin_smallest = payne_hanek.double_bits(find(
            r"Asin\) return a >= 1\.0 \|\| a < (0x1p-\d+);", exact,
            "the arcsine's smallest").group(1))
        quick = read(os.path.join(elementary, "arctangent_quick.inc"))
        self.asin_quick_least = payne_hanek.double_bits(find(
            r"constexpr double quick_asin_least = (0x1p-\d+);", quick,
            "the quick arcsine's least argument").group(1))
        self.atan_largest = payne_hanek.double_bits(find(
            r"Atan\) return a > (0x1p\d+);", exact, "the arctangent's largest").group(1))
        if not self.sizes:
            raise Failure("cannot read the exact way's sizes")
        self.window_extra = payne_hanek.Code(source).exact_extra
        tables = read(os.path.join(elementary, "elementary_tables.inc"))
        self.half_pi_hi = payne_hanek.double_bits(find(
            r"constexpr Pair half_pi = \{(0x1\.[0-9a-f]+p[-+]?\d+),", tables, "half_pi").group(1))


def settled(code):
    """Part 0: what settled() leaves out is settled by rounding alone.
    Below t = smallest, |sin x - x|, |atan x - x| and |asin x - x| are at
    most x^3 / 3 (1 + x^2) <= x t^2 / 3 (1 + t^2), under a quarter of x's
    ulp (above x 2^-55), and 1 - cos x <= x^2 / 2 < t^2 / 2 under a quarter of
    1's (2^-54), which is half the gap below 1; a quarter of an ulp is at
    most half the gap on either side, so the value rounds to x or 1. Beyond
    L = atan_largest, pi/2 - atan a < 1/a < 1/L, and half_pi.hi lies within
    2^-53 - 1/L of pi/2 on the side that keeps atan a within 2^-53 of it,
    half its gaps."""
    t = code.smallest
    if not (t * t / 3 * (1 + t * t) < Fraction(1, 2**55) and t * t / 2 < Fraction(1, 2**54)):
        raise Failure("below %s the values may not round to the argument or 1" % float(t))
    # Below s = asin_smallest, asin x = x (1 + d) with d <= s^2 / 6 (1 - s^2)
    # (every coefficient of the series after the first is at most 1/6), and
    # half the gap above x is more than 2^-54 x: asin x rounds to x. Newton's
    # start, the quick estimate, is proved from there on (premise P4).
    s = code.asin_smallest
    if not (s * s / (6 * (1 - s * s)) < Fraction(1, 2**54) and s >= t):
        raise Failure("below %s the arcsine may not round to the argument" % float(s))
    if s < code.asin_quick_least:
        raise Failure("the arcsine's quick estimate, Newton's start, is proved from %s only,"
                      " not from %s" % (float(code.asin_quick_least), float(s)))
    pi_low, pi_high = payne_hanek.pi_interval()
    hi = code.half_pi_hi
    beyond = 1 / code.atan_largest
    if not (hi < pi_low / 2 and pi_high / 2 - hi < Fraction(1, 2**53) and
            beyond - (pi_low / 2 - hi) < Fraction(1, 2**53)):
        raise Failure("beyond %s the arctangent may not round to half_pi.hi"
                      % float(code.atan_largest))


def factorial(k):
    f = 1
    for i in range(2, k + 1):
        f *= i
    return f


def series(n):
    """Part 1 for n words: for the sine and the cosine, (S, terms, largest
    divisor, largest E)."""
    unit = Fraction(1, 2 ** (64 * (n - 1)))
    both = []
    for sine in (True, False):
        first = 1 if sine else 0  # the power of r in the first term
        errors = [Fraction(0)]
        j = 0
        largest_divisor = 0
        while True:
            j += 1
            k = 2 * j if sine else 2 * j - 1  # the code's k for term j
            divisor = k * (k + 1)
            largest_divisor = max(largest_divisor, divisor)
            if divisor >= 2**32:
                raise Failure("n = %d: the divisor %d of term %d reaches 2^32" % (n, divisor, j))
            # e_j <= (e_{j-1} r^2 + term_{j-1} eps_square + 1) / d_j + 1, units
            errors.append((errors[-1] * R_MAX**2 + 1 + 1) / divisor + 1)
            power = first + 2 * j
            if R_MAX**power / factorial(power) < unit:
                break  # this term and every later one is 0 when truncated
            if j > 1000:
                raise Failure("n = %d: the series does not end" % n)
        total = sum(errors)  # the nonzero terms' errors and the remainder
        both.append((total, j, largest_divisor, max(errors)))
    return both


def reduction_units(code, n):
    """Part 2: |r - |f| pi/2| in units, from P1, P3 and half_pi's truncation:
    f below |f| by under 1 + w (or above by w, the window's error), times
    pi/2 < 2; |f| <= 1/2 + w times half_pi's shortfall under 1; the
    product's truncation under 1. And r <= (1/2 + w) pi/2 stays below 0.8."""
    small = Fraction(2 ** (64 * (n - 1)), 2 ** (64 * (n + code.window_extra) - 55))
    if not (Fraction(1, 2) + small) * Fraction(15708, 10000) < R_MAX:
        raise Failure("n = %d: the reduced angle may exceed 0.8" % n)
    return (1 + small) * 2 + (Fraction(1, 2) + small) * 1 + 1


def newton(code, n, S):
    """Parts 4 and 5 for n words; returns the invariant D and the slack of
    near over what it must cover."""
    unit = Fraction(1, 2 ** (64 * (n - 1)))
    units = code.series_units
    # 4a: the residual's error against the code's error, as the double has it:
    # (a + c) rounded, times series_units and unit (powers of two, exact).
    # (a + 1) S + 1 <= (a + c)(1 - eps) units for every a >= 0: check the
    # coefficients, the form being linear in a.
    if not (S <= units * (1 - EPS) and S + 1 <= code.residual_plus * units * (1 - EPS)):
        raise Failure("n = %d: the residual's error (a + 1) %s + 1 units exceeds "
                      "(a + %s) %d units" % (n, float(S), float(code.residual_plus), units))
    # The slope's relative error eta: sin_y and cos_y are the sums rounded,
    # within S units and 2^-53; the slope is one or two more roundings of
    # positive terms. For the arcsine beyond 1/sqrt(2) the slope is sin y >=
    # 2^-27 (y* >= acos(1 - 2^-53) >= 2^-26, and y within D of it); else
    # it is at least 0.69 max(1, a) and the sums' errors add at most
    # (1 + a) S u <= 2 S u max(1, a) to it.
    smallest_sine = Fraction(1, 2**27)
    cos_low = 1 - R_MAX**2 / 2 + R_MAX**4 / 24 - R_MAX**6 / 720  # cos 0.8 <= cos y
    eta = max((1 + EPS) * (1 + S * unit / smallest_sine) - 1,
              (1 + EPS) ** 3 * (1 + 2 * S * unit / cos_low) - 1)
    # 4b: near >= 2 (residual c (1 - e) + error)(1 - e)^3 c' / steepness, and
    # must be >= 2 (|g_fixed| + err) (1 + eta) / steepness with |g_fixed| <=
    # residual / (1 - e): termwise.
    c, c2 = code.factor, code.factor_outer
    ok_residual = c * c2 * (1 - EPS) ** 4 >= (1 + eta) / (1 - EPS)
    ok_error = c2 * (1 - EPS) ** 3 >= 1 + eta
    if not (ok_residual and ok_error):
        raise Failure("n = %d: near, with the factors %s and %s, falls below 2 (|g| + error)"
                      " / |g'|" % (n, float(c), float(c2)))
    # 4c: bound = fixed_from(near) + k units > near - 1 + k must cover near,
    # and for a complemented angle pi/2's truncation, under 1 unit.
    if not code.bound_units - 1 >= 1:
        raise Failure("n = %d: the bound's %d units do not cover near's truncation and "
                      "pi/2's" % (n, code.bound_units))
    # 5: the invariant |y - y*| <= D.
    D = START * 2 + 2**50 * unit  # 2^-60 of an angle below pi/2 < 2
    # The slope's change within D: |g''| <= max(1, a), |g'| >= 0.69 max(1, a),
    # or for the arcsine beyond 1/sqrt(2) |g''| <= 1, |g'| = sin y >= sin(y* - D)
    # >= (2^-26 - D)(1 - 2^-52/6), which must be at least 2 D.
    sine_low = (Fraction(1, 2**26) - D) * (1 - Fraction(1, 6 * 2**52))
    if not (D <= cos_low / 2 and D <= sine_low / 2 and Fraction(1, 2**26) - 2 * D >= smallest_sine):
        raise Failure("n = %d: the slope may change by half within %s of the root" % (n, float(D)))
    # Newton's step from within D: y_N - y* = g''(xi) / (2 g'(y)) (y - y*)^2,
    # C = max |g''| / (2 |g'|); the computed step differs from g/g' by its
    # relative error kappa (the residual's and the quotient's roundings, the
    # slope's eta) times |g/g'| <= 1.5 |y - y*|, by 3 err / |g'| (the residual's
    # error, which may turn its sign), and by the unit of fixed_from.
    C = max(1 / (2 * cos_low), 1 / (2 * sine_low))
    kappa = (1 + EPS) ** 2 / (1 - eta) - 1
    # the residual's error over the slope: (a + c) units u / (0.69 max(1, a))
    # <= (1 + c) units u / 0.69 where the slope grows with a; for the arcsine
    # (a < 1) over sin y.
    err_over_slope = max((1 + code.residual_plus) * units * unit / cos_low,
                         (1 + code.residual_plus) * units * unit / sine_low)
    step = C * D**2 + Fraction(3, 2) * D * kappa + 3 * err_over_slope * (1 + kappa) + unit
    if not step <= D:
        raise Failure("n = %d: a Newton step from within %s of the root may end farther" %
                      (n, float(D)))
    # y stays in (0, 0.8]: y* in [atan(1 / largest), pi/4 + 2^-50], atan t >=
    # t/2 for t <= 1, and D far below that.
    if not (D < 1 / (4 * code.atan_largest) and Fraction(4, 5) - Fraction(786, 1000) > D):
        raise Failure("n = %d: y may leave [0, 0.8]" % n)
    # decide() takes the bound from the angle: near <= 2 (1.5 D |g'| + err) /
    # |g'| times its roundings, under 4 D, and the bound's units stay far
    # below the least angle, atan(smallest) >= smallest / 2.
    if not 4 * D + code.bound_units * unit < code.smallest / 2:
        raise Failure("n = %d: the bound may exceed the angle" % n)
    return D, step


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("--set", action="append", default=[],
                        help="NAME=VALUE: replace a figure read from the code, for a fault")
    args = parser.parse_args()
    try:
        code = Code(args.source)
        for setting in args.set:
            name, value = setting.split("=")
            if not hasattr(code, name):
                raise Failure("no figure %s" % name)
            setattr(code, name, type(getattr(code, name))(Fraction(value)))
        # Below pi/4, r = a: a >= smallest, so its last bit is worth at least
        # smallest 2^-52, a whole number of units for every n.
        last_bit = code.smallest / 2**52
        settled(code)
        print("settled: below %s each value rounds to the argument or 1, the arcsine below %s"
              " to the argument, and the arctangent beyond %s to half_pi.hi"
              % (float(code.smallest), float(code.asin_smallest), float(code.atan_largest)))
        for n in code.sizes:
            if last_bit * 2 ** (64 * (n - 1)) < 1:
                raise Failure("n = %d: an argument below pi/4 may have bits below the unit" % n)
            both = series(n)
            # The figures taylor()'s comment gives: each term at most 2 units
            # low, a zero term within 33 (61) terms, divisors below 2^15, the
            # sum within 35 (63) units.
            most_terms, most_units = CLAIMS.get(n, (80, 250))
            for S, terms, divisor, largest in both:
                if not largest <= 2:
                    raise Failure("n = %d: a term may be more than 2 units low" % n)
                if not (terms <= most_terms and divisor < 2**15):
                    raise Failure("n = %d: %d terms, divisors to %d" % (n, terms, divisor))
                if not S <= most_units:
                    raise Failure("n = %d: the series' error %.1f units exceeds %d"
                                  % (n, float(S), most_units))
            S = max(S for S, _, _, _ in both)
            terms = max(terms for _, terms, _, _ in both)
            divisor = max(divisor for _, _, divisor, _ in both)
            largest = max(largest for _, _, _, largest in both)
            reduction = reduction_units(code, n)
            print("n = %d: the series is within %.1f units (each term at most %.3f units low,"
                  " %d terms, divisors below 2^%d)" % (n, float(S), float(largest), terms,
                                                     divisor.bit_length()))
            if not S + reduction <= code.series_units:
                raise Failure("n = %d: series_units = %d does not cover the series' %.1f and"
                              " the reduction's %.2f units" % (n, code.series_units, float(S),
                                                               float(reduction)))
            # The sums stay positive, as difference() needs, and at least 2^-1000,
            # as nearest() needs: the least argument of the series is 2^-55 (a
            # reduced angle >= (2^-61.54 - 2^-73 u - u)(pi/2 - u) - u, an
            # argument >= 2^-27, a Newton y >= atan(2^-53) - D), and an
            # alternating series of falling terms is at least its first two,
            # r (1 - 0.8^2/6) or 1 - 0.8^2/2, less the terms' errors.
            least = Fraction(1, 2**55)
            if not least * (1 - R_MAX**2 / 6) - S * Fraction(1, 2 ** (64 * (n - 1))) > \
                    Fraction(1, 2**1000):
                raise Failure("n = %d: a partial sum of the series may fall below 0" % n)
            print("n = %d: sine and cosine within %.2f units (the reduction's %.2f), under"
                  " series_units = %d" % (n, float(S + reduction), float(reduction),
                                          code.series_units))
            D, step = newton(code, n, S)
            print("n = %d: Newton: each y within 2^%.2f of the root, the next within 2^%.2f;"
                  " near bounds |y - y*|" % (n, payne_hanek.log2(D), payne_hanek.log2(step)))
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("proved")
    return 0


if __name__ == "__main__":
    sys.exit(main())
