// Elementary functions: correctly rounded sine, cosine, arcsine, arctangent,
// and the three levels of each result.
//
// Each result is found at one of three levels, each only when the one before
// cannot decide:
//
// - The quick estimate computes the value in plain double, as hi + lo with a
//   relative error bound that Gappa proves for every operation of its kernel
//   (proofs/). When every value within the bound rounds to the same double,
//   that double is the correctly rounded result. This fails for about one
//   argument in 2,000 to 5,000, and sines and cosines beyond 256 do not
//   reach it.
// - The next estimate, the accurate one, does the same in double-double
//   arithmetic, to 2^-100 of the value, proved by Gappa like the quick one
//   (proofs/): it leaves to the exact way only values within about 2^-46
//   ulp of the middle between two doubles.
// - The exact way works in fixed point: unsigned integers of n 64-bit words,
//   one for the whole part and n - 1 for the fraction, with error bounds of
//   a few thousand units of the last word. At n = 6 (320 bits of fraction)
//   it decides every argument that the searches for hard cases have found;
//   n = 12 stands behind it.
//
// Beyond the quick level, arguments of sines and cosines are reduced to
// [-pi/4, pi/4] by the exact product of the argument's integer significand
// with a window of the binary digits of 2/pi (Payne and Hanek's method), so
// that the reduction is as exact for 1e300 as for 1. No double comes nearer
// than 2^-61.54 quarter turns to a multiple of pi/2, so the window keeps
// over 139 significant bits of the reduced argument (proofs/payne_hanek.py
// proves both).
//
// Only +, -, *, / and the square root of doubles, and 64- and 128-bit
// integer arithmetic, are used: every one is exact or correctly rounded on
// every processor, and the build forbids fused multiply-adds.
#include "elementary/elementary.h"

#include "elementary/bits.h"
#include "elementary/ways.h"

namespace {

// Whether the fast estimates take x at all: a NaN, an infinity and an
// arcsine's argument of magnitude 1 or more would reach their tables with
// no index, so the test-facing levels give an estimate that decides
// nothing. The public functions settle those arguments before any level.
bool estimable(ELEMENTARY_Function f, double x) {
  const double a = elementary::magnitude(x);
  return f == ELEMENTARY_Function::Asin ? a < 1.0 : a < elementary::infinity;
}

constexpr ELEMENTARY_Estimate undecided = {0.0, 0.0, elementary::infinity};

}  // namespace

ELEMENTARY_Estimate ELEMENTARY_Approximate(ELEMENTARY_Function f, double x) {
  if (!estimable(f, x)) return undecided;
  switch (f) {
    case ELEMENTARY_Function::Sin:
      return elementary::sin_cos_estimate(x, false);
    case ELEMENTARY_Function::Cos:
      return elementary::sin_cos_estimate(x, true);
    case ELEMENTARY_Function::Asin:
      return elementary::asin_estimate(x);
    case ELEMENTARY_Function::Atan:
      break;
  }
  return elementary::atan_estimate(x);
}

double ELEMENTARY_Of(ELEMENTARY_Function f, double x) {
  switch (f) {
    case ELEMENTARY_Function::Sin:
      return ELEMENTARY_Sin(x);
    case ELEMENTARY_Function::Cos:
      return ELEMENTARY_Cos(x);
    case ELEMENTARY_Function::Asin:
      return ELEMENTARY_Asin(x);
    case ELEMENTARY_Function::Atan:
      break;
  }
  return ELEMENTARY_Atan(x);
}

ELEMENTARY_Estimate ELEMENTARY_Quick(ELEMENTARY_Function f, double x) {
  if (!estimable(f, x)) return undecided;
  switch (f) {
    case ELEMENTARY_Function::Sin:
      return elementary::quick_sin_cos_estimate(x, false);
    case ELEMENTARY_Function::Cos:
      return elementary::quick_sin_cos_estimate(x, true);
    case ELEMENTARY_Function::Asin:
      return elementary::quick_asin_estimate(x);
    case ELEMENTARY_Function::Atan:
      break;
  }
  return elementary::quick_atan_estimate(x);
}

bool ELEMENTARY_Decide(const ELEMENTARY_Estimate& estimate, double& result) {
  return elementary::decides(estimate, result);
}
