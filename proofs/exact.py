"""Values to 300 bits in integer arithmetic, and bounds rounded the safe
way: what the proofs need to check table entries and to place case bounds,
without a float round trip.

Each function returns an exact rational within 2^-280 of its value (the
truncations of a few hundred operations on 300-bit fixed point, each below
2^-300, and the series' remainders below that)."""

import math
from fractions import Fraction

BITS = 300
ONE = 1 << BITS
SLACK = Fraction(1, 1 << 280)


def _atan_inverse(n):  # atan(1/n) in fixed point, n >= 2
    total, power, k, sign = 0, ONE // n, 1, 1
    while power:
        total += sign * (power // k)
        power //= n * n
        k += 2
        sign = -sign
    return total


_PI = 4 * (4 * _atan_inverse(5) - _atan_inverse(239))  # Machin's formula


def pi():
    return Fraction(_PI, ONE)


def _toward_zero(a, b):
    q = abs(a) // b
    return q if a >= 0 else -q


def _sin_cos_fixed(y):  # y in fixed point, |y| <= 8
    s, c = 0, 0
    term, k = ONE, 0  # y^k / k!
    while term:
        if k % 4 == 0:
            c += term
        elif k % 4 == 1:
            s += term
        elif k % 4 == 2:
            c -= term
        else:
            s -= term
        k += 1
        term = _toward_zero(_toward_zero(term * y, ONE), k)
    return s, c


def sin_steps(k, steps):
    """sin(2 pi k / steps) and cos of it, the angle taken mod the circle."""
    k %= steps
    if 4 * k % steps == 0:  # the quarters, exactly
        return [(Fraction(0), Fraction(1)), (Fraction(1), Fraction(0)),
                (Fraction(0), Fraction(-1)), (Fraction(-1), Fraction(0))][4 * k // steps]
    y = _PI * 2 * k // steps
    if y > _PI:
        y -= 2 * _PI
    s, c = _sin_cos_fixed(y)
    return Fraction(s, ONE), Fraction(c, ONE)


def up(x):
    """The least double at least x (x a rational)."""
    x = Fraction(x)
    d = float(x)
    return d if Fraction(d) >= x else math.nextafter(d, math.inf)


def down(x):
    """The greatest double at most x (x a rational)."""
    return -up(-Fraction(x))


def sqrt_up(x):
    """The least double whose square is at least x (x a rational, x >= 0)."""
    x = Fraction(x)
    d = math.sqrt(float(x))
    while Fraction(d) ** 2 < x:
        d = math.nextafter(d, math.inf)
    while d > 0 and Fraction(math.nextafter(d, 0.0)) ** 2 >= x:
        d = math.nextafter(d, 0.0)
    return d
