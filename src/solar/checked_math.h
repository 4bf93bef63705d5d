// Checked arithmetic: the elementary functions and the float store that
// end the run with a report instead of returning a meaningless value.
//
// The checks are inline, so a store or a sine costs its test and nothing
// more; the reports are out of line.
#ifndef HELIO_SOLAR_CHECKED_MATH_H_
#define HELIO_SOLAR_CHECKED_MATH_H_

#include <cmath>
#include <cstdint>
#include <limits>

#include "elementary/elementary.h"

/// Ends the run with "sin: TLOSS error" or "cos: TLOSS error".
[[noreturn]] void MATH_TotalLoss(const char* function);

/// Ends the run with "asin: DOMAIN error".
[[noreturn]] void MATH_Domain();

/// Ends the run with the floating-point report for overflow, or for an
/// invalid operation when the value is not a number.
[[noreturn]] void MATH_StoreFailed(double value);

/// From 2^63 radians on a sine or cosine has lost every significant bit.
constexpr double MATH_TotalLossBound = 9223372036854775808.0;

/// Sine, correctly rounded; ends the run ("sin: TLOSS error") from |x| >= 2^63 on.
inline double MATH_Sin(double x) {
  if (std::fabs(x) >= MATH_TotalLossBound) MATH_TotalLoss("sin");
  return ELEMENTARY_Sin(x);
}

/// Cosine, correctly rounded; ends the run ("cos: TLOSS error") from |x| >= 2^63 on.
inline double MATH_Cos(double x) {
  if (std::fabs(x) >= MATH_TotalLossBound) MATH_TotalLoss("cos");
  return ELEMENTARY_Cos(x);
}

/// Sine and cosine of one angle, correctly rounded; ends the run with
/// "cos: TLOSS error", the cosine being the first taken, from |x| >= 2^63 on.
inline ELEMENTARY_SineCosine MATH_SinCos(double x) {
  if (std::fabs(x) >= MATH_TotalLossBound) MATH_TotalLoss("cos");
  return ELEMENTARY_SinCos(x);
}

/// Arcsine, correctly rounded; ends the run ("asin: DOMAIN error") for |x| > 1.
inline double MATH_Asin(double x) {
  if (std::fabs(x) > 1.0) MATH_Domain();
  return ELEMENTARY_Asin(x);
}

/// The remainder of value by modulus, as fmod gives it: exact, with value's
/// sign, and below modulus in magnitude; not a number for an infinite or
/// not-a-number value. modulus is positive, finite and normal.
///
/// Long division in doubles: each step takes away modulus times a power of
/// two if that is at most the remainder, which is then below twice it, so
/// the subtraction is exact by Sterbenz's lemma. Done here rather than by
/// fmod, so that the program loads no maths library (a tenth of a run's
/// time), and in fewer instructions.
inline double MATH_Remainder(double value, double modulus) {
  double remainder = std::fabs(value);
  if (!(remainder <= std::numeric_limits<double>::max())) return value - value;
  if (remainder < modulus) return value;
  double step = modulus;
  while (step + step <= remainder) step += step;  // modulus times a power of two
  for (; step >= modulus; step *= 0.5) {
    if (remainder >= step) remainder -= step;  // remainder < 2 step before, < step after
  }
  return std::copysign(remainder, value);
}

/// x truncated toward zero, as trunc gives it (a zero keeps x's sign; an
/// infinity and a not-a-number stay as they are): exact. Done here so that
/// no build calls the maths library for it, as clang++ does where the
/// processor has no rounding instruction.
inline double MATH_Truncate(double x) {
  // From 2^52 on every double is a whole number; a not-a-number fails the test too.
  if (!(std::fabs(x) < 0x1p52)) return x;
  return std::copysign(static_cast<double>(static_cast<std::int64_t>(x)), x);
}

/// Rounds a computed value to float for storing it; a value that rounds
/// beyond the float range ends the run with the overflow report, and a
/// not-a-number with the invalid-operation report.
inline float MATH_Store(double value) {
  // Below 2^128 - 2^103, halfway between the largest float and 2^128, a
  // value rounds to a finite float; a not-a-number fails the test too.
  if (!(std::fabs(value) < 0x1.ffffffp127)) MATH_StoreFailed(value);
  return static_cast<float>(value);
}

#endif  // HELIO_SOLAR_CHECKED_MATH_H_
