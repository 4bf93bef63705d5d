// Arctangent and arcsine: the quick estimates, from atan(i/256) and one
// corrected division, and from a rotation by an angle of a table; the
// careful estimates from the same arctangent table in double-double, the
// arcsine through the arctangent; and the public functions.
#include "elementary/elementary.h"

#include <cmath>  // std::sqrt alone: correctly rounded everywhere

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/tables.h"
#include "elementary/ways.h"

namespace elementary {
namespace {

// The quick estimates, in plain double. proofs/atan.gappa and
// proofs/asin.gappa prove each relative error at most half the bound below
// (proofs/prove.py reads the bounds and coefficients from here); the other
// half leaves room for the rounding of the test itself.
constexpr double quick_atan_bound = 0x1p-66;
constexpr double quick_asin_bound = 0x1p-66;

// atan w - w = w^3 (a0 + a1 w^2 + a2 w^4) for |w| <= 2^-9, and
// asin u - u = u^3 (b0 + b1 u^2 + b2 u^4) for |u| <= 2^-8.4, fitted by
// proofs/atan.sollya and proofs/asin.sollya, which bound their errors.
constexpr double atan_tail_coefficients[3] = {-0x1.5555555555555p-2, 0x1.99999998e8b62p-3,
                                              -0x1.248fd75e02f51p-3};
constexpr double asin_tail_coefficients[3] = {0x1.5555555555555p-3, 0x1.333333336b86ep-4,
                                              0x1.6db6d49ce670cp-5};

// atan c + atan w, w = (nh + nl) / (dh + dl) with |w| <= 2^-9 and c = i/256,
// as hi + lo (lo not renormalised). The quotient's rounding error comes
// back from the exact remainder nh - q dh, Dekker's product.
[[gnu::always_inline]] inline Pair quick_atan_sum(int i, double nh, double nl, double dh, double dl) {
  constexpr const double* t = atan_tail_coefficients;
  const double q = nh / dh;
  const Pair back = two_product(q, dh);
  const double q_error = (((nh - back.hi) - back.lo) + (nl - q * dl)) / dh;  // first exact
  const double z = q * q;
  const double tail = q_error + (q * z) * (t[0] + z * (t[1] + z * t[2]));
  const Pair base = atan_table[i];
  const double v = base.hi + q;  // fast two-sum: |q| < 2^-8 <= base.hi, or base is 0
  return {v, (q - (v - base.hi)) + (base.lo + tail)};
}

// atan a for 2^-27 <= a <= 2^53.
//
// Up to 1, with c = i/256 nearest a: atan a = atan c + atan w,
// w = (a - c)/(1 + a c), a - c exact and a c exact in two parts, since c
// has 9 bits. Beyond, with c nearest 1/a (or 0 beyond 512):
// atan a = pi/2 - atan c - atan w, w = (1 - c a)/(a + c), 1 - c a exact
// in two parts.
[[gnu::always_inline]] inline Pair quick_atan_positive(double a) {
  const Pair parts = split(a);
  if (a <= 1.0) {
    const int i = table_point(a * 256.0);
    const double c = i * sin_cos_step;
    const double product = a * c;
    const double product_error = (parts.hi * c - product) + parts.lo * c;  // exact
    const double d = 1.0 + product;                                  // a fast two-sum
    return quick_atan_sum(i, a - c, 0.0, d, ((1.0 - d) + product) + product_error);
  }
  const int i = table_point(256.0 / a);
  const double c = i * sin_cos_step;
  const double product = c * a;
  const double product_error = (parts.hi * c - product) + parts.lo * c;  // exact
  // c a lies in [1/2, 2] (or c = 0), so 1 - c a is exact, and a multiple of
  // an ulp of c a larger than product_error unless 0: a fast two-sum.
  const double n = 1.0 - product;
  const double nh = n - product_error;
  const double d = a + c;  // a fast two-sum, a > c
  const Pair near = quick_atan_sum(i, nh, (n - nh) - product_error, d, c - (d - a));
  const Pair far = two_sum(half_pi.hi, -near.hi);
  return {far.hi, (far.lo + half_pi.lo) - near.lo};
}

// asin a for 2^-26 <= a < 1, from s = sqrt(1 - a^2) and an angle theta of
// a table: asin a = theta + asin u, u = a cos theta - s sin theta, |u| <=
// 2^-8.4. Up to 1/sqrt(2), sin theta = c = i/256 nearest a; beyond,
// cos theta = c nearest s. Every product but the smallest is exact in
// parts: a and s are split in halves of 26 bits, c has 9 bits and
// sqrt(1 - c^2) a head of 26.
[[gnu::always_inline]] inline Pair quick_asin_positive(double a) {
  constexpr const double* b = asin_tail_coefficients;
  const Pair as = split(a);
  // 1 - a^2 = m + m_lo: a^2 exact by Dekker, 1 - a^2 a fast two-sum.
  const double square = a * a;
  const double square_error =
      ((as.hi * as.hi - square) + 2.0 * as.hi * as.lo) + as.lo * as.lo;
  const double m = 1.0 - square;
  const double m_lo = ((1.0 - m) - square) - square_error;
  // s = sh + sl, the root with one correction step from sh^2, exact.
  const double sh = std::sqrt(m);
  const Pair ss = split(sh);
  const double root_square = sh * sh;
  const double root_error =
      ((ss.hi * ss.hi - root_square) + 2.0 * ss.hi * ss.lo) + ss.lo * ss.lo;
  const double sl = (((m - root_square) - root_error) + m_lo) / (2.0 * sh);  // first exact
  // u = lead + rest, lead exact: a multiple of the two products' smaller
  // unit, and below 2^53 of it.
  Pair u{};
  Pair theta{};
  if (a <= inverse_root_two) {
    const int i = table_point(a * 256.0);
    const Headed cosine = asin_cosine[i];
    const double c = i * sin_cos_step;
    const double lead = as.hi * cosine.head - ss.hi * c;
    u = two_sum(lead, (as.lo * cosine.head - ss.lo * c) + (a * cosine.tail - sl * c));
    theta = asin_angle[i];
  } else {
    const int j = table_point(sh * 256.0);
    const Headed sine = asin_cosine[j];
    const double c = j * sin_cos_step;
    const double lead = as.hi * c - ss.hi * sine.head;
    u = two_sum(lead, (as.lo * c - ss.lo * sine.head) - (sh * sine.tail + sl * sine.head));
    theta = acos_angle[j];
  }
  const double z = u.hi * u.hi;
  const double tail = u.lo + (u.hi * z) * (b[0] + z * (b[1] + z * b[2]));
  const double v = theta.hi + u.hi;  // fast two-sum: |u| < 2^-8 <= theta, or theta is 0
  return {v, (u.hi - (v - theta.hi)) + (theta.lo + tail)};
}

// Whether a quick estimate hi + lo of a positive value decides, with the
// result given the sign of x.
[[gnu::always_inline]] inline bool quick_decides(Pair v, double bound, double x, double& result) {
  if (!decides({v.hi, v.lo, v.hi * bound}, result)) return false;
  result = signed_as(result, x < 0.0);
  return true;
}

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
using elementary::quick_asin_positive;
using elementary::quick_atan_bound;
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
  if (a >= 0x1p-26 && a < 1.0) {  // a NaN fails both
    double result;
    if (quick_decides(quick_asin_positive(a), quick_asin_bound, x, result)) return result;
  }
  return careful_asin(x);
}

double ELEMENTARY_Atan(double x) {
  const double a = magnitude(x);
  if (a >= 0x1p-27 && a <= 0x1p53) {
    double result;
    if (quick_decides(quick_atan_positive(a), quick_atan_bound, x, result)) return result;
  }
  return careful_atan(x);
}
