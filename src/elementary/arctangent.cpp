// Arctangent and arcsine: the quick estimates, each from a Taylor expansion
// stored at each point i/512 of its table; the careful estimates from a
// table of atan(i/256) in double-double, the arcsine through the
// arctangent; and the public functions.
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

// The careful estimates, in double-double.

// The kernel's proven relative bound, with a margin of at least two.
constexpr double inverse_bound = 0x1p-67;

// atan(n / d) for 0 <= n <= d (n a few ulps beyond at most), n and d in
// double-double, with one division.
//
// With c = i/256 the table point nearest n / d,
//   atan(n / d) = atan c + atan w,   w = (n - c d) / (d + c n),
// |w| <= 2^-9. n - c d is exact in its high part (n and c d lie within a
// factor of two of each other once c >= 1/256) and d + c n is within 2^-104,
// so w is within 2^-101. The tail atan w - w.hi = w.lo - w^3/3 + ... in
// double is at most 2^-19.6 of w, and its rounding costs at most 2^-69.4 of
// w, so of the result.
Pair atan_kernel(Pair n, Pair d) {
  const int i = table_point((n.hi / d.hi) * 256.0);
  Pair w{};
  if (i == 0) {
    w = divide(n, d);
  } else {
    const double c = i * sin_cos_step;
    const Pair cd = two_product(d.hi, c);
    const Pair numerator =
        two_sum(n.hi - cd.hi, (n.lo - cd.lo) - d.lo * c);  // first difference exact
    const Pair cn = two_product(n.hi, c);
    const Pair sum = two_sum(d.hi, cn.hi);
    const Pair denominator = fast_two_sum(sum.hi, sum.lo + ((d.lo + cn.lo) + n.lo * c));
    w = divide(numerator, denominator);
  }
  const double z = w.hi * w.hi;
  const double tail =
      w.lo + (w.hi * z) * (-0x1.5555555555555p-2 +
                           z * (0x1.999999999999ap-3 +
                                z * (-0x1.2492492492492p-3 + z * 0x1.c71c71c71c71cp-4)));
  const Pair base = atan_table[i];
  const Pair sum = two_sum(base.hi, w.hi);
  return fast_two_sum(sum.hi, sum.lo + (base.lo + tail));
}

// pi/2 - atan u, for u in [0, 1]: at least pi/4, so the kernel's relative
// bound carries over.
Pair complement(Pair atan_u) { return add(half_pi, negated(atan_u)); }

}  // namespace

namespace {

// The estimate of an odd function at x from its quick value v at |x|.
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

// atan a for a > 1 is pi/2 - atan(1 / a).
ELEMENTARY_Estimate atan_estimate(double x) {
  const double a = magnitude(x);
  const Pair one = {1.0, 0.0};
  const Pair angle = {a, 0.0};
  const Pair value_positive =
      a <= 1.0 ? atan_kernel(angle, one) : complement(atan_kernel(one, angle));
  const double bound = value_positive.hi * inverse_bound;
  const Pair value = x < 0.0 ? negated(value_positive) : value_positive;
  return {value.hi, value.lo, bound};
}

// asin a = atan(a / sqrt(1 - a^2)) = pi/2 - atan(sqrt(1 - a^2) / a), the
// second when a > 1/sqrt(2), so that the arctangent's argument is at most 1.
// 1 - a^2 = (1 - a)(1 + a) is exact in double-double to 2^-102 even as a
// comes near 1, and its root to 2^-102; the arctangent does not enlarge a
// relative error of its argument (u atan'(u) / atan u <= 1).
ELEMENTARY_Estimate asin_estimate(double x) {
  const double a = magnitude(x);
  const Pair one_minus = two_sum(1.0, -a);
  const Pair one_plus = two_sum(1.0, a);
  const Pair root = square_root(multiply(one_minus, one_plus));
  const Pair angle = {a, 0.0};
  const Pair value_positive =
      a <= root.hi ? atan_kernel(angle, root) : complement(atan_kernel(root, angle));
  const double bound = value_positive.hi * inverse_bound;
  const Pair value = x < 0.0 ? negated(value_positive) : value_positive;
  return {value.hi, value.lo, bound};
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

// Near 0 each function differs from its argument by less than a quarter of
// an ulp, so the argument itself is the rounded value: below 2^-26,
// asin x = x (1 + d) with d < 2^-54; below 2^-27, atan x = x (1 - d) with
// d < 2^-55.

namespace {

[[gnu::noinline]] double careful_asin(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;
  if (a > 1.0) return not_a_number;
  if (a == 1.0) return signed_as(half_pi.hi, x < 0.0);
  if (a < 0x1p-26) return x;
  return decided(asin_estimate(x), ELEMENTARY_Function::Asin, x);
}

[[gnu::noinline]] double careful_atan(double x) {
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
  return careful_asin(x);
}

double ELEMENTARY_Atan(double x) {
  const double a = magnitude(x);
  if (a >= quick_atan_least && a <= quick_atan_most) {
    double result;
    if (quick_decides(quick_atan_positive(a), quick_atan_bound, x, result)) return result;
  }
  return careful_atan(x);
}
