// The exact way: each function in fixed point of 320 bits, and of 704
// behind it, with error bounds of a few thousand units of the last word
// (proofs/exact_way.py proves them); it decides what the fast estimates
// cannot.
#include "elementary/elementary.h"

#include <cstdint>

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/fixed_point.h"
#include "elementary/reduction.h"
#include "elementary/tables.h"

namespace {

using namespace elementary;

// What the exact way did on its way to a result, for ELEMENTARY_ExactTraced.
struct Trace {
  int newton_steps = 0;
  bool reduced = false;
  double radius = 0.0;  // of the interval the last look tried, in radians
};

template <int n>
Fixed<n> half_pi_of() {
  Fixed<n> v{};
  for (int k = 0; k < n; ++k) v.w[k] = half_pi_fixed[k];
  return v;
}

// sin r or cos r by its Taylor series, for 0 <= r <= 0.8. Each term is
// truncated twice and carries on its predecessor's error times r^2 / (k (k +
// 1)): it is at most 2 units low. The loop meets a zero term within 33
// terms at n = 6 and 61 at n = 12, so the divisor k (k + 1) stays below
// 2^15, and the series' remainder there is below 2 units. The sum is
// within 35 units at n = 6 and 63 at n = 12 (proofs/exact_way.py).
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
  for (std::uint32_t k = sine ? 2 : 1;; k += 2) {
    term = quotient(product(term, square), k * (k + 1));
    if (is_zero(term)) break;
    total = subtract ? difference(total, term) : sum(total, term);
    subtract = !subtract;
  }
  return total;
}

// Units of error allowed for a sine or cosine from its argument to its
// value: the reduction's 3.5 units and the series' 35 or 63, with a margin
// (proofs/exact_way.py).
constexpr u64 series_units = 4096;

template <int n>
bool exact_sin_cos(double x, bool cosine, double& result, Trace& trace) {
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
    trace.reduced = true;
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
// (a + 1) times the series' error and a unit, under (a + 2) series_units,
// and the slope g'(y) in double. Within 2^-59 of the root the slope changes
// by less than half, so the root lies within 2 (|g| + error) / |g'| of y:
// once every value that near rounds to the same double, that is the result.
// Otherwise y moves by g / g', computed to about 2^-50 of itself, which
// gains some 50 bits a step from the fast estimate's 66; from a start within
// 2^-60 of the angle, relative, every y stays within 2^-59 of the root
// (proofs/exact_way.py proves the bounds and this induction).
template <int n>
bool exact_inverse(double x, bool arcsine, double& result, Trace& trace) {
  const double a = magnitude(x);
  const bool complemented = arcsine ? a > inverse_root_two : a > 1.0;
  const Fixed<n> fixed_a = fixed_from<n>(a);
  const Fixed<n> half_pi_n = half_pi_of<n>();
  const ELEMENTARY_Estimate estimate = ELEMENTARY_Quick(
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
    // The outer 1.001 alone covers the roundings and the slope's error, the
    // inner one is margin; 4 units cover near's truncation and pi/2's, with
    // 2 to spare (proofs/exact_way.py).
    const double near = 2.0 * (residual * 1.001 + error) / steepness * 1.001;
    const Fixed<n> bound = sum(fixed_from<n>(near), units<n>(4));
    const Fixed<n> angle = complemented ? difference(half_pi_n, y) : y;
    trace.newton_steps = step;
    trace.radius = near;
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
bool exact(ELEMENTARY_Function f, double x, double& result, Trace& trace) {
  switch (f) {
    case ELEMENTARY_Function::Sin:
      return exact_sin_cos<n>(x, false, result, trace);
    case ELEMENTARY_Function::Cos:
      return exact_sin_cos<n>(x, true, result, trace);
    case ELEMENTARY_Function::Asin:
      return exact_inverse<n>(x, true, result, trace);
    case ELEMENTARY_Function::Atan:
      break;
  }
  return exact_inverse<n>(x, false, result, trace);
}

// The arguments that the public functions settle before any level, and
// that fixed point of a few words cannot hold or has no angle for: a NaN,
// an infinity, an arcsine's argument of magnitude 1 or more, an
// arctangent's beyond 2^53, and every argument below 2^-27 (0 included),
// whose value is within a quarter of an ulp of the argument or of 1; and
// an arcsine's below 2^-26, below the quick estimate's proved cases that
// start Newton's method, where the value rounds to the argument
// (proofs/exact_way.py checks every threshold).
bool settled(ELEMENTARY_Function f, double x) {
  const double a = magnitude(x);
  if (!(a < infinity) || a < 0x1p-27) return true;
  if (f == ELEMENTARY_Function::Asin) return a >= 1.0 || a < 0x1p-26;
  if (f == ELEMENTARY_Function::Atan) return a > 0x1p53;
  return false;
}

ELEMENTARY_ExactWay exact_way(ELEMENTARY_Function f, double x) {
  if (settled(f, x)) return {ELEMENTARY_Of(f, x), 0, 0, false, 0.0};
  Trace trace{};
  double result = 0.0;
  if (exact<6>(f, x, result, trace)) {
    return {result, 6, trace.newton_steps, trace.reduced, trace.radius};
  }
  trace = Trace{};
  // 704 bits, behind the 320 at which the tests' hard cases decide; should
  // even these not decide, the result is the lower end's rounding.
  exact<12>(f, x, result, trace);
  return {result, 12, trace.newton_steps, trace.reduced, trace.radius};
}

}  // namespace

double ELEMENTARY_Exact(ELEMENTARY_Function f, double x) { return exact_way(f, x).result; }

ELEMENTARY_ExactWay ELEMENTARY_ExactTraced(ELEMENTARY_Function f, double x) {
  return exact_way(f, x);
}
