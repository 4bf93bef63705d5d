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


_PI = 4 * (4 * _atan_inverse(5) - _atan_inverse(239))


def pi():
    return Fraction(_PI, ONE)


def _fixed(x):
    return (x.numerator << BITS) // x.denominator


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


def sin(x):
    return Fraction(_sin_cos_fixed(_fixed(x))[0], ONE)


def cos(x):
    return Fraction(_sin_cos_fixed(_fixed(x))[1], ONE)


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


def _toward_zero(a, b):
    q = abs(a) // b
    return q if a >= 0 else -q


def _sqrt_fixed(v):
    return math.isqrt(v * ONE)


def _atan_fixed(t):  # 0 <= t <= ONE
    # Halve the angle twice: atan t = 2 atan(t / (1 + sqrt(1 + t^2))).
    halvings = 0
    while t > ONE // 8:
        t = t * ONE // (ONE + _sqrt_fixed(ONE + t * t // ONE))
        halvings += 1
    total, power, k, sign, square = 0, t, 1, 1, t * t // ONE
    while power:
        total += sign * (power // k)
        power = power * square // ONE
        k += 2
        sign = -sign
    return total << halvings


def atan(x):
    """atan x for 0 <= x <= 1."""
    return Fraction(_atan_fixed(_fixed(x)), ONE)


def asin(x):
    """asin x for 0 <= x < 1."""
    x = Fraction(x)
    t = _fixed(x) * ONE // _sqrt_fixed(_fixed(1 - x * x))
    if t <= ONE:
        return Fraction(_atan_fixed(t), ONE)
    return pi() / 2 - Fraction(_atan_fixed(ONE * ONE // t), ONE)


def acos(x):
    return pi() / 2 - asin(x)


def sqrt_down(x):
    """A rational at most sqrt x, within 2^-280 of it."""
    return Fraction(_sqrt_fixed(_fixed(Fraction(x))) - 1, ONE)


def sqrt_up(x):
    return Fraction(_sqrt_fixed(_fixed(Fraction(x))) + 2, ONE)


def up(x):
    """The least double at least x (x a rational)."""
    x = Fraction(x)
    d = float(x)
    return d if Fraction(d) >= x else math.nextafter(d, math.inf)


def down(x):
    x = Fraction(x)
    d = float(x)
    return d if Fraction(d) <= x else math.nextafter(d, -math.inf)


def up_slack(x):
    """A double at least x plus the values' own slack."""
    return up(Fraction(x) + SLACK) if x >= 0 else up(Fraction(x) + SLACK)


def relative_error(approx, value):
    """|approx - value| / |value| rounded up, value within SLACK."""
    value = Fraction(value)
    approx = Fraction(approx)
    if value == 0:
        return 0.0 if approx == 0 else math.inf
    return up((abs(approx - value) + SLACK) / (abs(value) - SLACK))
