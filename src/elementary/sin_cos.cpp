// Sine and cosine: the quick estimates from a table of the whole circle in
// steps of pi/512, the accurate estimates from a table of sin(i/256) and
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

// The accurate estimates, in double-double.
#include "elementary/sin_cos_accurate.inc"

// The estimates of sin x and cos x, from one reduction and one table point.
struct BothEstimates {
  ELEMENTARY_Estimate sin;
  ELEMENTARY_Estimate cos;
};

BothEstimates sin_cos_estimates(double x, bool want_sin, bool want_cos) {
  constexpr ELEMENTARY_Estimate undecided = {0.0, 0.0, infinity};
  BothEstimates both{undecided, undecided};
  const double a = magnitude(x);
  // |x| = r + quadrant pi/2 (mod 2 pi), r >= 0 or, for r_negative, -r.
  Pair r{a, 0.0};
  unsigned quadrant = 0;
  bool r_negative = false;
  if (a > below_quarter_pi) {
    const Turns turns = leading_turns(a);
    if (!turns.precise) return both;
    r = turned_angle(turns.hi, turns.lo);
    quadrant = turns.quadrant;
    r_negative = turns.negative;
  }
  const AccurateParts parts = accurate_parts(r.hi, r.lo);
  for (const bool cosine : {false, true}) {
    if (!(cosine ? want_cos : want_sin)) continue;
    const Quadrant rule = quadrant_rule(cosine, quadrant, x < 0.0, r_negative);
    if (rule.sine_of_r && r.hi < accurate_smallest_rest) continue;
    Pair value = accurate_value(parts, !rule.sine_of_r);
    const double bound = value.hi * accurate_sin_cos_bound;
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

// Near 0 each function lies nearer its argument (the cosine nearer 1) than
// half the gap to the next double on its side, so the argument itself is the
// rounded value: below 2^-26, sin x = x (1 - d) with d < x^2/6 < 2^-54,
// and half the gap below x is at least 2^-54 x; below 2^-27,
// cos x = 1 - d with d < 2^-55, and half the gap below 1 is 2^-54.

namespace {

[[gnu::noinline]] double accurate_sin(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;            // NaN stays NaN
  if (a == infinity) return not_a_number;
  if (a < 0x1p-26) return x;
  return decided(sin_cos_estimate(x, false), ELEMENTARY_Function::Sin, x);
}

[[gnu::noinline]] double accurate_cos(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;
  if (a == infinity) return not_a_number;
  if (a < 0x1p-27) return 1.0;
  return decided(sin_cos_estimate(x, true), ELEMENTARY_Function::Cos, x);
}

[[gnu::noinline]] ELEMENTARY_SineCosine accurate_sin_cos(double x) {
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
// accurate one or by the exact way. A NaN fails every comparison below; an
// argument too small for the quick reduction's rest (below 2^-40) goes on to
// the accurate way's shortcuts, and one between 2^-40 and the shortcuts is
// within the quick estimate's proof.

double ELEMENTARY_Sin(double x) {
  const double a = magnitude(x);
  Turned t;
  if (a < quick_limit && turned(x, t)) {
    double result;
    if (quick_decides(quick_value(t, tails(t.rh), t.k), result)) return result;
  }
  return accurate_sin(x);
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
  return accurate_cos(x);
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
  return accurate_sin_cos(x);
}
