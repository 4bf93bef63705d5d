// Sine and cosine: the quick estimates from a table of the whole circle in
// steps of pi/512, the careful estimates from a table of sin(i/256) and
// cos(i/256), and the public functions.
#include "elementary/elementary.h"

#include <initializer_list>

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/reduction.h"
#include "elementary/tables.h"
#include "elementary/ways.h"

namespace elementary {
namespace {

// The quick estimates, in plain double.
//
// x = k pi/512 + r with k a whole number and |r| <= pi/1024 (a hair more),
// and with S = sin(k pi/512), C = cos(k pi/512) = sin((k + 256) pi/512):
//   sin x = S cos r + C sin r = S + C r + S (cos r - 1) + C (sin r - r).
// The cosine is the same sum 256 steps on, so one table of the circle serves
// both with no quadrants and no signs. S + C r is the leading part, made
// exact from C's head of 26 bits and r's split; everything else is a small
// correction in one double. proofs/sin_cos.gappa proves the relative error
// at most half the bound below, reduction included (proofs/prove.py reads
// the bound and the coefficients from here); the other half leaves room for
// the rounding of the test itself.
constexpr double quick_sin_cos_bound = 0x1p-65;

// Below this magnitude k stays under 2^16, so that its products with the
// first two parts of the step are exact.
constexpr double quick_limit = 0x1p8;

// Where r would be below 2^-40 the reduction's absolute error (2^-114,
// proofs/reduction.gappa) could be too large a part of a sine or cosine
// near 0: those few arguments go to the careful estimate.
constexpr double quick_smallest_rest = 0x1p-40;

// x = k pi/512 + rh + rl.
struct Turned {
  double rh;
  double rl;
  unsigned k;  // mod 2^32, so k mod 1024 stays right for negative k
};

[[gnu::always_inline]] inline bool turned(double x, Turned& t) {
  constexpr double rounder = 0x1.8p52;  // adding it rounds to a whole number
  const double k = (x * circle_steps_per_radian + rounder) - rounder;
  // x and k times the first part lie within a factor of two of each other
  // (or k is 0), so the difference is exact, as is the second product.
  const double y = x - k * circle_step_parts[0];
  const Pair r = two_sum(y, -(k * circle_step_parts[1]));
  t.rh = r.hi;
  t.rl = r.lo - k * circle_step_parts[2];
  t.k = static_cast<unsigned>(static_cast<int>(k));
  return magnitude(r.hi) >= quick_smallest_rest;
}

// sin r - r = r^3 (s0 + s1 r^2 + s2 r^4) and cos r - 1 = r^2 (c0 + c1 r^2 +
// c2 r^4) for |r| <= pi/1024, fitted by proofs/sin_cos.sollya, which bounds
// their errors for the proof.
constexpr double sin_tail_coefficients[3] = {-0x1.5555555555555p-3, 0x1.1111110ee7b44p-7,
                                             -0x1.9f66939a61492p-13};
constexpr double cos_tail_coefficients[3] = {-0.5, 0x1.55555555554cbp-5,
                                             -0x1.6c16bbcf7a9bap-10};

// What the sine and the cosine of x share: rh's split and the tails
// sin rh - rh and cos rh - 1.
struct Tails {
  double split_hi;
  double split_lo;
  double sin_tail;
  double cos_tail;
};

[[gnu::always_inline]] inline Tails tails(double rh) {
  constexpr const double* s = sin_tail_coefficients;
  constexpr const double* c = cos_tail_coefficients;
  const Pair parts = split(rh);
  const double z = rh * rh;
  const double sin_tail = (rh * z) * (s[0] + z * (s[1] + z * s[2]));
  const double cos_tail = z * (c[0] + z * (c[1] + z * c[2]));
  return {parts.hi, parts.lo, sin_tail, cos_tail};
}

// sin(k pi/512 + r) as hi + lo, lo not renormalised (|lo| < 2^-15 |hi|).
[[gnu::always_inline]] inline Pair quick_value(const Turned& t, const Tails& q, unsigned k) {
  const Headed s = circle[k & (circle_steps - 1)];
  const Headed c = circle[(k + circle_steps / 4) & (circle_steps - 1)];
  const double product = c.head * t.rh;  // and its error, exactly:
  const double product_error = (c.head * q.split_hi - product) + c.head * q.split_lo;
  // |S| >= sin(pi/512) > 2 |C r| unless S = 0: a fast two-sum is exact.
  const double main = s.head + product;
  const double main_error = product - (main - s.head);
  const double lower = ((main_error + product_error) + (s.tail + c.tail * t.rh)) +
                       ((c.head + c.tail) * (t.rl + q.sin_tail) +
                        (s.head + s.tail) * q.cos_tail);
  return {main, lower};
}

// Whether the quick estimate hi + lo decides, with the result.
[[gnu::always_inline]] inline bool quick_decides(Pair v, double& result) {
  return decides({v.hi, v.lo, magnitude(v.hi) * quick_sin_cos_bound}, result);
}

// The careful estimates, in double-double.

// The kernels' proven relative bound, with a margin of at least two.
constexpr double sin_cos_bound = 0x1p-66;

// sin r or cos r for 0 <= r <= pi/4 (a few ulps beyond at most).
//
// With i/256 the table point nearest r and t = r - i/256, |t| <= 2^-9:
//   sin r = S (1 + g) + C (t + s),   cos r = C (1 + g) - S (t + s),
// S = sin(i/256) and C = cos(i/256) from the table in double-double, and
// g = cos t - 1, s = sin t - t their Taylor tails (|g| <= 2^-19,
// |s| <= 2^-29.6) in plain double. The tails' rounding errors, at most
// about 4 * 2^-53 of them, and the products S g, C s in double, cost at most
// 2^-67.8 of the result (the worst case is i = 1, where S is twice the
// result's size); the double-double main term S + C t costs 2^-102; the
// reduction of x to r at most 2^-102, which sine and cosine do not enlarge
// near their argument (r cot r, r tan r <= 1). Together: under 2^-67.5,
// bounded by 2^-66.
struct KernelParts {
  Pair t;           // r - i/256
  double sin_tail;  // sin t - t.hi
  double cos_tail;  // cos t - 1
  Pair s;           // sin(i/256)
  Pair c;           // cos(i/256)
};

// What the sine and the cosine of r share: the table point and the tails.
KernelParts kernel_parts(Pair r) {
  const int i = table_point(r.hi * 256.0);  // exact: a power of two
  const Pair t = two_sum(r.hi - i * sin_cos_step, r.lo);  // first difference exact
  const double z = t.hi * t.hi;
  const double sin_tail =
      t.lo + (t.hi * z) * (-0x1.5555555555555p-3 +
                           z * (0x1.1111111111111p-7 + z * -0x1.a01a01a01a01ap-13));
  const double cos_tail =
      z * (-0.5 + z * (0x1.5555555555555p-5 + z * -0x1.6c16c16c16c17p-10)) -
      t.hi * t.lo;
  return {t, sin_tail, cos_tail, sin_table[i], cos_table[i]};
}

// S + C t, or C - S t: the table value is the larger (for i >= 1 it is at
// least 2^-8, the product at most 2^-9), so one fast two-sum splits the main
// term, and every lower part goes into one double.
Pair kernel_value(const KernelParts& k, bool sine) {
  const Pair base = sine ? k.s : k.c;
  const Pair slope = sine ? k.c : negated(k.s);
  const Pair step = two_product(slope.hi, k.t.hi);
  const Pair main = fast_two_sum(base.hi, step.hi);
  const double small = sine ? k.s.hi * k.cos_tail + k.c.hi * k.sin_tail
                            : k.c.hi * k.cos_tail - k.s.hi * k.sin_tail;
  const double lower = ((main.lo + base.lo) + (step.lo + slope.lo * k.t.hi)) + small;
  return fast_two_sum(main.hi, lower);
}

// The estimates of sin x and cos x, from one reduction and one table point.
struct BothEstimates {
  ELEMENTARY_Estimate sin;
  ELEMENTARY_Estimate cos;
};

BothEstimates sin_cos_estimates(double x, bool want_sin, bool want_cos) {
  BothEstimates both{};
  const Reduced reduced = reduce(magnitude(x));
  if (!reduced.precise) return {{0.0, 0.0, infinity}, {0.0, 0.0, infinity}};
  const bool r_negative = reduced.r.hi < 0.0;
  const KernelParts parts = kernel_parts(r_negative ? negated(reduced.r) : reduced.r);
  for (const bool cosine : {false, true}) {
    if (!(cosine ? want_cos : want_sin)) continue;
    const Quadrant rule = quadrant_rule(cosine, reduced.quadrant, x < 0.0, r_negative);
    Pair value = kernel_value(parts, rule.sine_of_r);
    const double bound = value.hi * sin_cos_bound;
    if (rule.negative) value = negated(value);
    (cosine ? both.cos : both.sin) = {value.hi, value.lo, bound};
  }
  return both;
}

}  // namespace

ELEMENTARY_Estimate sin_cos_estimate(double x, bool cosine) {
  const BothEstimates both = sin_cos_estimates(x, !cosine, cosine);
  return cosine ? both.cos : both.sin;
}

ELEMENTARY_Estimate quick_sin_cos_estimate(double x, bool cosine) {
  Turned t{};
  if (!(magnitude(x) < quick_limit) || !turned(x, t)) return {0.0, 0.0, infinity};
  const Pair v = quick_value(t, tails(t.rh), cosine ? t.k + circle_steps / 4 : t.k);
  return {v.hi, v.lo, magnitude(v.hi) * quick_sin_cos_bound};
}

}  // namespace elementary

using elementary::BothEstimates;
using elementary::circle_steps;
using elementary::quick_decides;
using elementary::quick_limit;
using elementary::quick_value;
using elementary::tails;
using elementary::Turned;
using elementary::turned;
using elementary::decided;
using elementary::decides;
using elementary::infinity;
using elementary::magnitude;
using elementary::not_a_number;
using elementary::sin_cos_estimate;
using elementary::sin_cos_estimates;

// Near 0 each function differs from its argument (the cosine from 1) by
// less than a quarter of an ulp, so the argument itself is the rounded
// value: below 2^-26, sin x = x (1 - d) with d < 2^-54; below 2^-27,
// cos x = 1 - d with d < 2^-55.

namespace {

[[gnu::noinline]] double careful_sin(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;            // NaN stays NaN
  if (a == infinity) return not_a_number;
  if (a < 0x1p-26) return x;
  return decided(sin_cos_estimate(x, false), ELEMENTARY_Function::Sin, x);
}

[[gnu::noinline]] double careful_cos(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;
  if (a == infinity) return not_a_number;
  if (a < 0x1p-27) return 1.0;
  return decided(sin_cos_estimate(x, true), ELEMENTARY_Function::Cos, x);
}

[[gnu::noinline]] ELEMENTARY_SineCosine careful_sin_cos(double x) {
  const double a = magnitude(x);
  if (a != a || a == infinity || a < 0x1p-26) {
    return {ELEMENTARY_Sin(x), ELEMENTARY_Cos(x)};  // settled without computing
  }
  const BothEstimates both = sin_cos_estimates(x, true, true);
  ELEMENTARY_SineCosine result{};
  if (!decides(both.sin, result.sin)) {
    result.sin = ELEMENTARY_Exact(ELEMENTARY_Function::Sin, x);
  }
  if (!decides(both.cos, result.cos)) {
    result.cos = ELEMENTARY_Exact(ELEMENTARY_Function::Cos, x);
  }
  return result;
}

}  // namespace

// Most arguments are decided by the quick estimate, the rest by the
// careful one or by the exact way. A NaN fails every comparison below; an
// argument too small for the quick reduction's rest (below 2^-40) goes on to
// the careful way's shortcuts, and one between 2^-40 and the shortcuts is
// within the quick estimate's proof.

double ELEMENTARY_Sin(double x) {
  const double a = magnitude(x);
  Turned t;
  if (a < quick_limit && turned(x, t)) {
    double result;
    if (quick_decides(quick_value(t, tails(t.rh), t.k), result)) return result;
  }
  return careful_sin(x);
}

double ELEMENTARY_Cos(double x) {
  const double a = magnitude(x);
  Turned t;
  if (a < quick_limit && turned(x, t)) {
    double result;
    if (quick_decides(quick_value(t, tails(t.rh), t.k + circle_steps / 4), result)) {
      return result;
    }
  }
  return careful_cos(x);
}

ELEMENTARY_SineCosine ELEMENTARY_SinCos(double x) {
  const double a = magnitude(x);
  Turned t;
  if (a < quick_limit && turned(x, t)) {
    const elementary::Tails q = tails(t.rh);
    ELEMENTARY_SineCosine result;
    if (quick_decides(quick_value(t, q, t.k), result.sin) &&
        quick_decides(quick_value(t, q, t.k + circle_steps / 4), result.cos)) {
      return result;
    }
  }
  return careful_sin_cos(x);
}
