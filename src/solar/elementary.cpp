// Elementary functions: correctly rounded sine, cosine, arcsine, arctangent.
//
// Each result is found in two ways, the second only when the first cannot
// decide:
//
// - The fast way computes the value as a double-double (hi + lo) with a
//   relative error bound proven for its steps (the bounds are derived at
//   each kernel below, and kept with a margin of at least two). When every
//   value within the bound rounds to the same double, that double is the
//   correctly rounded result. This fails for about one argument in ten
//   thousand, those whose value lies very near the middle between two
//   doubles.
// - The exact way works in fixed point: unsigned integers of n 64-bit words,
//   one for the whole part and n - 1 for the fraction, with error bounds of
//   a few thousand units of the last word. At n = 6 (320 bits of fraction)
//   it decides every argument that the searches for hard cases have found;
//   n = 12 stands behind it.
//
// Arguments of sines and cosines are reduced to [-pi/4, pi/4] by the exact
// product of the argument's integer significand with a window of the binary
// digits of 2/pi (Payne and Hanek's method), so that the reduction is as
// exact for 1e300 as for 1. No argument of a double comes nearer than about
// 2^-61 quarter turns to a multiple of pi/2, so the window keeps well over
// a hundred significant bits of the reduced argument.
//
// Only +, -, *, / and the square root of doubles, and 64- and 128-bit
// integer arithmetic, are used: every one is exact or correctly rounded on
// every processor, and the build forbids fused multiply-adds.
#include "solar/elementary.h"

#include <bit>
#include <cmath>  // std::sqrt alone: correctly rounded everywhere
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// A double-double: the value hi + lo, with |lo| at most about half an ulp
// of hi.
struct Pair {
  double hi;
  double lo;
};

#include "solar/elementary_tables.inc"

constexpr u64 sign_bit = u64{1} << 63;
constexpr u64 significand_mask = (u64{1} << 52) - 1;

u64 bits_of(double x) {
  u64 bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double double_of(u64 bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

double magnitude(double x) { return double_of(bits_of(x) & ~sign_bit); }

// x with the sign bit set when negative is true.
double signed_as(double x, bool negative) {
  return negative ? double_of(bits_of(x) ^ sign_bit) : x;
}

// 2^e for e in the normal range.
double power_of_two(int e) { return double_of(static_cast<u64>(e + 1023) << 52); }

// The largest double below pi/4, and the double nearest 1/sqrt(2).
constexpr double below_quarter_pi = 0x1.921fb54442d18p-1;
constexpr double inverse_root_two = 0x1.6a09e667f3bcdp-1;

// ---------------------------------------------------------------------------
// Double-double arithmetic. Each operation's relative error is at most a few
// units of 2^-106 (Dekker; Joldes, Muller and Popescu, 2017).

Pair two_sum(double a, double b) {  // exact: hi + lo = a + b
  const double s = a + b;
  const double b_part = s - a;
  return {s, (a - (s - b_part)) + (b - b_part)};
}

Pair fast_two_sum(double a, double b) {  // exact when |a| >= |b| or a = 0
  const double s = a + b;
  return {s, b - (s - a)};
}

Pair split(double a) {  // a = hi + lo, each of 26 bits at most; |a| < 2^995
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

Pair two_product(double a, double b) {  // exact: hi + lo = a * b
  const double p = a * b;
  const Pair x = split(a);
  const Pair y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

Pair negated(Pair a) { return {-a.hi, -a.lo}; }

Pair add(Pair a, Pair b) {
  Pair s = two_sum(a.hi, b.hi);
  const Pair t = two_sum(a.lo, b.lo);
  s = fast_two_sum(s.hi, s.lo + t.hi);
  return fast_two_sum(s.hi, s.lo + t.lo);
}

Pair multiply(Pair a, double b) {
  const Pair p = two_product(a.hi, b);
  return fast_two_sum(p.hi, p.lo + a.lo * b);
}

Pair multiply(Pair a, Pair b) {
  const Pair p = two_product(a.hi, b.hi);
  return fast_two_sum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

Pair divide(Pair a, Pair b) {
  const double q = a.hi / b.hi;
  const Pair back = multiply(b, q);
  const double rest = (a.hi - back.hi) + (a.lo - back.lo);  // first difference exact
  return fast_two_sum(q, rest / b.hi);
}

Pair square_root(Pair a) {  // a.hi > 0
  const double root = std::sqrt(a.hi);
  const Pair square = two_product(root, root);
  const double rest = ((a.hi - square.hi) - square.lo) + a.lo;
  return fast_two_sum(root, rest / (2.0 * root));
}

// ---------------------------------------------------------------------------
// Reduction by 2/pi. For a >= pi/4, a * 2/pi = q + f with q a whole number
// taken mod 4 (the quadrant) and |f| <= 1/2: a is f quarter turns from the
// quadrant's multiple of pi/2.

template <int n>
struct QuarterTurns {
  u64 fraction[n];  // |f| as a binary fraction, most significant word first
  unsigned quadrant;
  bool negative;  // f < 0: a lies before the quadrant's multiple of pi/2
};

template <int n>
QuarterTurns<n> quarter_turns(double a) {
  const u64 bits = bits_of(a);
  const int exponent = static_cast<int>(bits >> 52);  // biased; >= 1022 here
  const u64 significand = (bits & significand_mask) | (u64{1} << 52);
  // a = significand * 2^(exponent - 1075). The bits of 2/pi before bit
  // number exponent - 1076 (bit 1 is the first after the point) add
  // multiples of 4 to the product and are left out. In the table, whose
  // first word is zeros, bit j of 2/pi is bit j + 63 from the top.
  const int first = exponent - 1013;
  const int word = first / 64;
  const int shift = first % 64;
  u64 window[n];
  for (int t = 0; t < n; ++t) {
    window[t] = shift == 0 ? two_over_pi[word + t]
                           : (two_over_pi[word + t] << shift) |
                                 (two_over_pi[word + t + 1] >> (64 - shift));
  }
  // The product, n + 1 words, is a * 2/pi scaled by 2^(64n - 2); the window
  // leaves out less than 2^(55 - 64n) of it.
  u64 product[n + 1];
  u128 carry = 0;
  for (int t = n - 1; t >= 0; --t) {
    carry += static_cast<u128>(significand) * window[t];
    product[t + 1] = static_cast<u64>(carry);
    carry >>= 64;
  }
  product[0] = static_cast<u64>(carry);

  QuarterTurns<n> turns{};
  turns.quadrant = static_cast<unsigned>(product[1] >> 62);
  for (int t = 0; t < n; ++t) {
    turns.fraction[t] =
        (product[t + 1] << 2) | (t + 2 <= n ? product[t + 2] >> 62 : 0);
  }
  turns.negative = (turns.fraction[0] >> 63) != 0;
  if (turns.negative) {  // f - 1: the next quadrant, and |f - 1| = 1 - f
    turns.quadrant += 1;
    u64 borrow = 1;
    for (int t = n - 1; t >= 0; --t) {
      turns.fraction[t] = ~turns.fraction[t] + borrow;
      borrow = borrow != 0 && turns.fraction[t] == 0 ? 1 : 0;
    }
  }
  turns.quadrant &= 3;
  return turns;
}

// Which function of the reduced angle r gives f(x), and with which sign.
struct Quadrant {
  bool sine_of_r;  // the sine of r, else its cosine
  bool negative;
};

Quadrant quadrant_rule(bool cosine, unsigned quadrant, bool x_negative,
                       bool r_negative) {
  Quadrant rule{};
  rule.sine_of_r = cosine == ((quadrant & 1) != 0);
  rule.negative = cosine ? ((quadrant + 1) & 2) != 0 : (quadrant & 2) != 0;
  if (!cosine && x_negative) rule.negative = !rule.negative;  // odd function
  if (rule.sine_of_r && r_negative) rule.negative = !rule.negative;
  return rule;
}

// ---------------------------------------------------------------------------
// The fast way.

constexpr double sin_cos_step = 0x1p-8;  // table spacing
constexpr double sin_cos_bound = 0x1p-66;
constexpr double inverse_bound = 0x1p-67;

// The table point nearest scaled >= 0, a half going down. Found from the
// whole part, since adding 0.5 would round 0.5 - 2^-54 up to 1: then the
// point would lie more than twice as far from 0 as the argument, and the
// kernels' differences with it would no longer be exact. Going down at a
// half keeps them exact at point 1 even when scaled is a rounded quotient:
// above 0.5 it is, the true one is too.
int table_point(double scaled) {
  const int whole = static_cast<int>(scaled);
  return scaled - whole > 0.5 ? whole + 1 : whole;  // the difference is exact
}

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

// The reduced angle: |x| = r + quadrant * pi/2 (mod 2 pi), |r| <= pi/4.
struct Reduced {
  Pair r;
  unsigned quadrant;
  bool precise;  // false only if r were too near 0 for 128 bits of f
};

// Below 2^17 quarter turns, a - k pi/2 with pi/2 in three parts: the first
// two products with k are exact and the third exact in double-double, so r
// is within k * 2^-130 < 2^-113 of its value. Where r is below 2^-20, too
// near a multiple of pi/2 for that to be 2^-93 of it, the reduction by the
// digits of 2/pi takes over.
bool reduce_moderate(double a, Reduced& reduced) {
  constexpr double two_over_pi_double = 0x1.45f306dc9c883p-1;
  constexpr double rounder = 0x1.8p52;  // adding it rounds to a whole number
  const double k = (a * two_over_pi_double + rounder) - rounder;
  const double first = a - k * half_pi_parts[0];  // both exact
  const Pair second = two_sum(first, -(k * half_pi_parts[1]));
  const Pair third = two_product(k, half_pi_parts[2]);
  const Pair r = two_sum(second.hi, -third.hi);
  reduced.r = fast_two_sum(r.hi, (r.lo + second.lo) - third.lo);
  reduced.quadrant = static_cast<unsigned>(static_cast<std::int64_t>(k) & 3);
  reduced.precise = true;
  return magnitude(reduced.r.hi) >= 0x1p-20;
}

Reduced reduce(double a) {
  if (a <= below_quarter_pi) return {{a, 0.0}, 0, true};
  Reduced reduced{};
  if (a < 0x1p17 && reduce_moderate(a, reduced)) return reduced;
  const QuarterTurns<4> turns = quarter_turns<4>(a);
  // The first 128 bits of |f| from its leading one; the window of 4 words
  // keeps f to 2^-201, at most 2^-138 of it.
  const int word = turns.fraction[0] != 0 ? 0 : 1;
  const u64 lead = turns.fraction[word];
  if (lead == 0) return {{0.0, 0.0}, 0, false};
  const int zeros = std::countl_zero(lead);
  const u64 next = turns.fraction[word + 1];
  const u64 after = turns.fraction[word + 2];
  const u64 top = zeros == 0 ? lead : (lead << zeros) | (next >> (64 - zeros));
  const u64 second = zeros == 0 ? next : (next << zeros) | (after >> (64 - zeros));
  // |f| = top * 2^(-64 - 64 word - zeros) + second * 2^(-128 - 64 word - zeros).
  const int scale = -64 * word - zeros;
  const double hi = static_cast<double>(top >> 11) * power_of_two(scale - 53);
  const u64 rest = ((top & 0x7FF) << 42) | (second >> 22);  // 53 bits
  const double lo = static_cast<double>(rest) * power_of_two(scale - 106);
  Pair r = multiply(fast_two_sum(hi, lo), half_pi);
  if (turns.negative) r = negated(r);
  return {r, turns.quadrant, true};
}

// The estimates of sin x and cos x, from one reduction and one table point.
struct BothEstimates {
  ELEMENTARY_Estimate sin;
  ELEMENTARY_Estimate cos;
};

BothEstimates sin_cos_estimates(double x, bool want_sin, bool want_cos) {
  BothEstimates both{};
  const Reduced reduced = reduce(magnitude(x));
  if (!reduced.precise) {
    const double inf = std::numeric_limits<double>::infinity();
    return {{0.0, 0.0, inf}, {0.0, 0.0, inf}};
  }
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

ELEMENTARY_Estimate sin_cos_estimate(double x, bool cosine) {
  const BothEstimates both = sin_cos_estimates(x, !cosine, cosine);
  return cosine ? both.cos : both.sin;
}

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

// ---------------------------------------------------------------------------
// The exact way: fixed point. w[0] is the whole part, w[k] the k-th word of
// the fraction; one unit of the last word is 2^(-64 (n - 1)).

template <int n>
struct Fixed {
  u64 w[n];
};

template <int n>
Fixed<n> fixed_from(double a) {  // a >= 0, normal or 0, below 2^64; truncates
  Fixed<n> v{};
  if (a == 0.0) return v;
  const u64 bits = bits_of(a);
  const u64 significand = (bits & significand_mask) | (u64{1} << 52);
  const int exponent = static_cast<int>(bits >> 52) - 1075;  // of the last bit
  if (exponent >= 0) {
    v.w[0] = significand << exponent;
    return v;
  }
  const int below = -exponent;         // the last bit's place after the point
  const int word = (below + 63) / 64;  // the word holding it
  const int shift = 64 * word - below;
  if (word < n) v.w[word] = significand << shift;
  if (shift > 0 && word - 1 < n) v.w[word - 1] |= significand >> (64 - shift);
  return v;
}

template <int n>
Fixed<n> units(u64 count) {  // count units of the last word
  Fixed<n> v{};
  v.w[n - 1] = count;
  return v;
}

template <int n>
bool is_zero(const Fixed<n>& a) {
  for (u64 word : a.w) {
    if (word != 0) return false;
  }
  return true;
}

template <int n>
bool less(const Fixed<n>& a, const Fixed<n>& b) {
  for (int k = 0; k < n; ++k) {
    if (a.w[k] != b.w[k]) return a.w[k] < b.w[k];
  }
  return false;
}

template <int n>
Fixed<n> sum(const Fixed<n>& a, const Fixed<n>& b) {
  Fixed<n> s{};
  u64 carry = 0;
  for (int k = n - 1; k >= 0; --k) {
    const u128 t = static_cast<u128>(a.w[k]) + b.w[k] + carry;
    s.w[k] = static_cast<u64>(t);
    carry = static_cast<u64>(t >> 64);
  }
  return s;
}

template <int n>
Fixed<n> difference(const Fixed<n>& a, const Fixed<n>& b) {  // a >= b
  Fixed<n> d{};
  u64 borrow = 0;
  for (int k = n - 1; k >= 0; --k) {
    const u64 t = a.w[k] - b.w[k] - borrow;
    borrow = (a.w[k] < b.w[k] || (a.w[k] == b.w[k] && borrow != 0)) ? 1 : 0;
    d.w[k] = t;
  }
  return d;
}

template <int n>
Fixed<n> fixed_from(Pair p) {  // p.hi > 0
  const Fixed<n> hi = fixed_from<n>(p.hi);
  const Fixed<n> lo = fixed_from<n>(magnitude(p.lo));
  return p.lo < 0.0 ? difference(hi, lo) : sum(hi, lo);
}

// The product, truncated: less than one unit low.
template <int n>
Fixed<n> product(const Fixed<n>& a, const Fixed<n>& b) {
  u64 full[2 * n] = {};  // little-endian: full[t] has weight 2^(64 t) units^2
  for (int i = 0; i < n; ++i) {
    u64 carry = 0;
    for (int j = 0; j < n; ++j) {
      const u128 t = static_cast<u128>(a.w[n - 1 - i]) * b.w[n - 1 - j] +
                     full[i + j] + carry;
      full[i + j] = static_cast<u64>(t);
      carry = static_cast<u64>(t >> 64);
    }
    full[i + n] = carry;
  }
  Fixed<n> p{};
  for (int k = 0; k < n; ++k) p.w[k] = full[2 * (n - 1) - k];
  return p;
}

// The quotient by a whole number, truncated: less than one unit low.
template <int n>
Fixed<n> quotient(const Fixed<n>& a, u64 divisor) {
  Fixed<n> q{};
  u64 remainder = 0;
  for (int k = 0; k < n; ++k) {
    const u128 t = (static_cast<u128>(remainder) << 64) | a.w[k];
    q.w[k] = static_cast<u64>(t / divisor);
    remainder = static_cast<u64>(t % divisor);
  }
  return q;
}

// The double nearest a (ties to even); a is 0 or at least 2^-1000.
template <int n>
double nearest(const Fixed<n>& a) {
  int word = 0;
  while (word < n && a.w[word] == 0) ++word;
  if (word == n) return 0.0;
  const int zeros = std::countl_zero(a.w[word]);
  const u64 next = word + 1 < n ? a.w[word + 1] : 0;
  const u64 top = zeros == 0 ? a.w[word] : (a.w[word] << zeros) | (next >> (64 - zeros));
  bool sticky = (next << zeros) != 0;
  for (int k = word + 2; k < n; ++k) sticky = sticky || a.w[k] != 0;
  u64 significand = top >> 11;
  const u64 rounding = top & 0x7FF;
  int exponent = 52 + 11 - 64 * word - zeros;  // of the leading bit
  if (rounding > 0x400 || (rounding == 0x400 && (sticky || (significand & 1) != 0))) {
    significand += 1;
    if (significand == (u64{1} << 53)) {
      significand >>= 1;
      exponent += 1;
    }
  }
  return double_of((static_cast<u64>(exponent + 1023) << 52) |
                   (significand & significand_mask));
}

// Whether every value within bound of a rounds to the same double.
template <int n>
bool decide(const Fixed<n>& a, const Fixed<n>& bound, double& result) {
  const double low = nearest(difference(a, bound));
  const double high = nearest(sum(a, bound));
  result = low;
  return low == high;
}

template <int n>
Fixed<n> half_pi_of() {
  Fixed<n> v{};
  for (int k = 0; k < n; ++k) v.w[k] = half_pi_fixed[k];
  return v;
}

// sin r or cos r by its Taylor series, for 0 <= r <= 0.8. Each term is
// truncated twice, so it is at most 3 units low, its predecessor's error
// shrinking by r^2 / (k (k + 1)) < 1/6; fewer than 80 terms are above zero.
// The sum is within 250 units.
template <int n>
Fixed<n> taylor(const Fixed<n>& r, bool sine) {
  const Fixed<n> square = product(r, r);
  Fixed<n> term{};
  if (sine) {
    term = r;
  } else {
    term.w[0] = 1;
  }
  Fixed<n> total = term;
  bool subtract = true;
  for (u64 k = sine ? 2 : 1;; k += 2) {
    term = quotient(product(term, square), k * (k + 1));
    if (is_zero(term)) break;
    total = subtract ? difference(total, term) : sum(total, term);
    subtract = !subtract;
  }
  return total;
}

// Units of error allowed for a sine or cosine from its argument to its
// value: the reduction's few units and the series' 250, with a margin.
constexpr u64 series_units = 4096;

template <int n>
bool exact_sin_cos(double x, bool cosine, double& result) {
  const double a = magnitude(x);
  Fixed<n> r{};
  unsigned quadrant = 0;
  bool r_negative = false;
  if (a <= below_quarter_pi) {
    r = fixed_from<n>(a);
  } else {
    const QuarterTurns<n + 1> turns = quarter_turns<n + 1>(a);
    Fixed<n> f{};
    for (int k = 1; k < n; ++k) f.w[k] = turns.fraction[k - 1];
    r = product(f, half_pi_of<n>());
    quadrant = turns.quadrant;
    r_negative = turns.negative;
  }
  const Quadrant rule = quadrant_rule(cosine, quadrant, x < 0.0, r_negative);
  const bool decided =
      decide(taylor(r, rule.sine_of_r), units<n>(series_units), result);
  result = signed_as(result, rule.negative);
  return decided;
}

// The arcsine and arctangent by Newton's method on the sine and cosine.
// For a = |x| the angle y in [0, pi/4] (a little beyond at most) solves
//   arcsine, a <= 1/sqrt(2):    sin y - a = 0         asin a = y
//   arcsine, a > 1/sqrt(2):     cos y - a = 0         asin a = pi/2 - y
//   arctangent, a <= 1:         sin y - a cos y = 0   atan a = y
//   arctangent, a > 1:          a sin y - cos y = 0   atan a = pi/2 - y
// Each step evaluates the residual g(y) in fixed point, to within
// (a + 2) * 4096 units, and the slope g'(y) in double. Near the root the
// slope changes by far less than half, so y lies within
// 2 (|g| + error) / |g'| of it: once every value that near rounds to the
// same double, that is the result. Otherwise y moves by g / g', computed to
// about 2^-50 of itself, which gains some 50 bits a step from the fast
// estimate's 66.
template <int n>
bool exact_inverse(double x, bool arcsine, double& result) {
  const double a = magnitude(x);
  const bool complemented = arcsine ? a > inverse_root_two : a > 1.0;
  const Fixed<n> fixed_a = fixed_from<n>(a);
  const Fixed<n> half_pi_n = half_pi_of<n>();
  const ELEMENTARY_Estimate estimate = ELEMENTARY_Approximate(
      arcsine ? ELEMENTARY_Function::Asin : ELEMENTARY_Function::Atan, a);
  Fixed<n> y = fixed_from<n>(Pair{estimate.hi, estimate.lo});
  if (complemented) y = difference(half_pi_n, y);
  const double unit = power_of_two(-64 * (n - 1));
  const double error = (a + 2.0) * static_cast<double>(series_units) * unit;
  for (int step = 0; step < 16; ++step) {
    const Fixed<n> sine = taylor(y, true);
    const Fixed<n> cosine = taylor(y, false);
    const double sin_y = nearest(sine);
    const double cos_y = nearest(cosine);
    Fixed<n> plus{};  // g = plus - minus
    Fixed<n> minus{};
    double slope = 0.0;  // g'(y)
    if (arcsine && !complemented) {
      plus = sine;
      minus = fixed_a;
      slope = cos_y;
    } else if (arcsine) {
      plus = cosine;
      minus = fixed_a;
      slope = -sin_y;
    } else if (!complemented) {
      plus = sine;
      minus = product(fixed_a, cosine);
      slope = cos_y + a * sin_y;
    } else {
      plus = product(fixed_a, sine);
      minus = cosine;
      slope = a * cos_y + sin_y;
    }
    const bool residual_negative = less(plus, minus);
    const double residual =
        nearest(residual_negative ? difference(minus, plus) : difference(plus, minus));
    const double steepness = magnitude(slope);
    const double near = 2.0 * (residual * 1.001 + error) / steepness * 1.001;
    const Fixed<n> bound = sum(fixed_from<n>(near), units<n>(4));
    const Fixed<n> angle = complemented ? difference(half_pi_n, y) : y;
    if (decide(angle, bound, result)) {
      result = signed_as(result, x < 0.0);
      return true;
    }
    const Fixed<n> move = fixed_from<n>(residual / steepness);
    y = residual_negative == (slope < 0.0) ? difference(y, move) : sum(y, move);
  }
  result = signed_as(result, x < 0.0);
  return false;
}

template <int n>
bool exact(ELEMENTARY_Function f, double x, double& result) {
  switch (f) {
    case ELEMENTARY_Function::Sin:
      return exact_sin_cos<n>(x, false, result);
    case ELEMENTARY_Function::Cos:
      return exact_sin_cos<n>(x, true, result);
    case ELEMENTARY_Function::Asin:
      return exact_inverse<n>(x, true, result);
    case ELEMENTARY_Function::Atan:
      break;
  }
  return exact_inverse<n>(x, false, result);
}

double decided(ELEMENTARY_Function f, double x) {
  double result = 0.0;
  if (ELEMENTARY_Decide(ELEMENTARY_Approximate(f, x), result)) return result;
  return ELEMENTARY_Exact(f, x);
}

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

ELEMENTARY_Estimate ELEMENTARY_Approximate(ELEMENTARY_Function f, double x) {
  switch (f) {
    case ELEMENTARY_Function::Sin:
      return sin_cos_estimate(x, false);
    case ELEMENTARY_Function::Cos:
      return sin_cos_estimate(x, true);
    case ELEMENTARY_Function::Asin:
      return asin_estimate(x);
    case ELEMENTARY_Function::Atan:
      break;
  }
  return atan_estimate(x);
}

bool ELEMENTARY_Decide(const ELEMENTARY_Estimate& estimate, double& result) {
  // The bound is a power of two times hi, and at least twice the proven
  // error, so the rounding of lo -/+ bound cannot narrow the interval.
  const double low = estimate.hi + (estimate.lo - estimate.bound);
  const double high = estimate.hi + (estimate.lo + estimate.bound);
  result = low;
  return low == high;
}

double ELEMENTARY_Exact(ELEMENTARY_Function f, double x) {
  double result = 0.0;
  if (exact<6>(f, x, result)) return result;
  exact<12>(f, x, result);  // 700 bits: what it cannot decide, nothing could
  return result;
}

// Near 0 each function differs from its argument (the cosine from 1) by
// less than a quarter of an ulp, so the argument itself is the rounded
// value: below 2^-26, sin x = x (1 - d) and asin x = x (1 + d) with
// d < 2^-54; below 2^-27, atan x = x (1 - d) with d < 2^-55 and
// cos x = 1 - d with d < 2^-55.

double ELEMENTARY_Sin(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;            // NaN stays NaN
  if (a == infinity) return not_a_number;
  if (a < 0x1p-26) return x;
  return decided(ELEMENTARY_Function::Sin, x);
}

double ELEMENTARY_Cos(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;
  if (a == infinity) return not_a_number;
  if (a < 0x1p-27) return 1.0;
  return decided(ELEMENTARY_Function::Cos, x);
}

ELEMENTARY_SineCosine ELEMENTARY_SinCos(double x) {
  const double a = magnitude(x);
  if (a != a || a == infinity || a < 0x1p-26) {
    return {ELEMENTARY_Sin(x), ELEMENTARY_Cos(x)};  // settled without computing
  }
  const BothEstimates both = sin_cos_estimates(x, true, true);
  ELEMENTARY_SineCosine result{};
  if (!ELEMENTARY_Decide(both.sin, result.sin)) {
    result.sin = ELEMENTARY_Exact(ELEMENTARY_Function::Sin, x);
  }
  if (!ELEMENTARY_Decide(both.cos, result.cos)) {
    result.cos = ELEMENTARY_Exact(ELEMENTARY_Function::Cos, x);
  }
  return result;
}

double ELEMENTARY_Asin(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;
  if (a > 1.0) return not_a_number;
  if (a == 1.0) return signed_as(half_pi.hi, x < 0.0);
  if (a < 0x1p-26) return x;
  return decided(ELEMENTARY_Function::Asin, x);
}

double ELEMENTARY_Atan(double x) {
  const double a = magnitude(x);
  if (a != a) return x + x;
  // Beyond 2^53, pi/2 - atan a < 2^-53 and half_pi.hi lies 6.1e-17 below
  // pi/2: the value is within half an ulp (1.1e-16) of half_pi.hi.
  if (a > 0x1p53) return signed_as(half_pi.hi, x < 0.0);
  if (a < 0x1p-27) return x;
  return decided(ELEMENTARY_Function::Atan, x);
}
