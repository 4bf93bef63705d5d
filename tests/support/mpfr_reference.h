// The elementary functions' values by GNU MPFR, for the tests, the fuzz
// target and the long run.
#ifndef HELIO_TESTS_SUPPORT_MPFR_REFERENCE_H_
#define HELIO_TESTS_SUPPORT_MPFR_REFERENCE_H_

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "elementary/elementary.h"

inline const char* REFERENCE_Name(ELEMENTARY_Function f) {
  switch (f) {
    case ELEMENTARY_Function::Sin:
      return "sin";
    case ELEMENTARY_Function::Cos:
      return "cos";
    case ELEMENTARY_Function::Asin:
      return "asin";
    case ELEMENTARY_Function::Atan:
      break;
  }
  return "atan";
}

/// The function of ours that f names.
inline double REFERENCE_Ours(ELEMENTARY_Function f, double x) {
  return ELEMENTARY_Of(f, x);
}

/// f(x) to the given precision, rounded to nearest.
inline void REFERENCE_Evaluate(ELEMENTARY_Function f, double x, mpfr_t result) {
  mpfr_t argument;
  mpfr_init2(argument, 53);
  mpfr_set_d(argument, x, MPFR_RNDN);
  int ternary = 0;
  switch (f) {
    case ELEMENTARY_Function::Sin:
      ternary = mpfr_sin(result, argument, MPFR_RNDN);
      break;
    case ELEMENTARY_Function::Cos:
      ternary = mpfr_cos(result, argument, MPFR_RNDN);
      break;
    case ELEMENTARY_Function::Asin:
      ternary = mpfr_asin(result, argument, MPFR_RNDN);
      break;
    case ELEMENTARY_Function::Atan:
      ternary = mpfr_atan(result, argument, MPFR_RNDN);
      break;
  }
  if (mpfr_get_prec(result) == 53) mpfr_subnormalize(result, ternary, MPFR_RNDN);
  mpfr_clear(argument);
}

/// f(x) correctly rounded to double, subnormal results included.
inline double REFERENCE_Mpfr(ELEMENTARY_Function f, double x) {
  // The exponent range of doubles, so that a subnormal result is rounded
  // as a double's is.
  mpfr_set_emin(-1073);
  mpfr_set_emax(1024);
  mpfr_t result;
  mpfr_init2(result, 53);
  REFERENCE_Evaluate(f, x, result);
  const double value = mpfr_get_d(result, MPFR_RNDN);
  mpfr_clear(result);
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
  return value;
}

/// How far an estimate lies from f(x), to 300 bits.
inline double REFERENCE_EstimateError(ELEMENTARY_Function f, double x,
                                      const ELEMENTARY_Estimate& estimate) {
  mpfr_t value;
  mpfr_init2(value, 300);
  REFERENCE_Evaluate(f, x, value);
  mpfr_sub_d(value, value, estimate.hi, MPFR_RNDN);
  mpfr_sub_d(value, value, estimate.lo, MPFR_RNDN);
  const double error = std::fabs(mpfr_get_d(value, MPFR_RNDN));
  mpfr_clear(value);
  return error;
}

inline std::uint64_t REFERENCE_Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline std::string REFERENCE_Hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

/// Whether two results are the same bits, or both not a number.
inline bool REFERENCE_Same(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || REFERENCE_Bits(a) == REFERENCE_Bits(b);
}

#endif  // HELIO_TESTS_SUPPORT_MPFR_REFERENCE_H_
