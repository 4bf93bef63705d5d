// Arctangent and arcsine: the quick estimates, each from a Taylor expansion
// stored at each point i/512 of its table; the accurate estimates from a
// table of atan(i/256) in double-double, the arcsine through the
// arctangent of a / sqrt(1 - a^2); and the public functions.
#include "elementary/elementary.h"

#include <cmath>  // std::sqrt alone: correctly rounded everywhere

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/tables.h"
#include "elementary/ways.h"

namespace elementary {
namespace {

// The quick estimates, in plain double.
#include "elementary/arctangent_quick.inc"

// The accurate estimates, in double-double.
#include "elementary/arctangent_accurate.inc"

}  // namespace

namespace {

// The estimate of an odd function at x from its value v at |x|.
ELEMENTARY_Estimate signed_estimate(Pair v, double bound, double x) {
  const Pair value = x < 0.0 ? negated(v) : v;
  return {value.hi, value.lo, v.hi * bound};
}

}  // namespace

ELEMENTARY_Estimate quick_atan_estimate(double x) {
  return signed_estimate(quick_atan_positive(magnitude(x)), quick_atan_bound, x);
}

ELEMENTARY_Estimate quick_asin_estimate(double x) {
  return signed_estimate(quick_asin_positive(magnitude(x)), quick_asin_bound, x);
}

ELEMENTARY_Estimate atan_estimate(double x) {
  return signed_estimate(accurate_atan_positive(magnitude(x)), accurate_inverse_bound, x);
}

ELEMENTARY_Estimate asin_estimate(double x) {
  return signed_estimate(accurate_asin_positive(magnitude(x)), accurate_inverse_bound, x);
}

}  // namespace elementary

using elementary::asin_estimate;
using elementary::atan_estimate;
using elementary::decided;
using elementary::half_pi;
using elementary::magnitude;
using elementary::not_a_number;
using elementary::quick_asin_bound;
using elementary::quick_asin_least;
using elementary::quick_asin_positive;
using elementary::quick_atan_bound;
using elementary::quick_atan_least;
using elementary::quick_atan_most;
using elementary::quick_atan_positive;
using elementary::quick_decides;
using elementary::signed_as;

// Near 0 each function lies nearer its argument than half the gap to the
// next double on its side, so the argument itself is the rounded value:
// below 2^-26, asin x = x (1 + d) with d < x^2/5 < 2^-54, and half the gap
// above x is more than 2^-54 x; below 2^-27, atan x = x (1 - d) with
// d < x^2/3 < 2^-55, and half the gap below x is at least 2^-54 x.

namespace {

[[gnu::noinline]] double accurate_asin(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;
  if (a > 1.0) return not_a_number;
  if (a == 1.0) return signed_as(half_pi.hi, x < 0.0);
  if (a < 0x1p-26) return x;
  return decided(asin_estimate(x), ELEMENTARY_Function::Asin, x);
}

[[gnu::noinline]] double accurate_atan(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;
  // Beyond 2^53, pi/2 - atan a < 2^-53 and half_pi.hi lies 6.1e-17 below
  // pi/2: the value is within half an ulp (1.1e-16) of half_pi.hi.
  if (a > 0x1p53) return signed_as(half_pi.hi, x < 0.0);
  if (a < 0x1p-27) return x;
  return decided(atan_estimate(x), ELEMENTARY_Function::Atan, x);
}

}  // namespace

double ELEMENTARY_Asin(double x) {
  const double a = magnitude(x);
  if (a >= quick_asin_least && a < 1.0) {  // a NaN fails both
    double result;
    if (quick_decides(quick_asin_positive(a), quick_asin_bound, x, result)) return result;
  }
  return accurate_asin(x);
}

double ELEMENTARY_Atan(double x) {
  const double a = magnitude(x);
  if (a >= quick_atan_least && a <= quick_atan_most) {
    double result;
    if (quick_decides(quick_atan_positive(a), quick_atan_bound, x, result)) return result;
  }
  return accurate_atan(x);
}
