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
#include "elementary/sin_cos_quick.inc"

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
// reduction of x to r at most 2^-85 (proofs/cody_waite.gappa), which sine
// and cosine do not enlarge near their argument (r cot r, r tan r <= 1).
// Together: under 2^-67.5, bounded by 2^-66.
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
using elementary::quick_both;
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
    const elementary::Both both = quick_both(t, tails(t.rh));
    ELEMENTARY_SineCosine result;
    if (quick_decides(both.sin, result.sin) && quick_decides(both.cos, result.cos)) {
      return result;
    }
  }
  return careful_sin_cos(x);
}
