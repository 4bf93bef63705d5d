// Decimal numbers by GNU MPFR, exactly rounded: the reference for the
// program's own conversion, in the unit tests and the fuzz target.
#ifndef HELIO_TESTS_SUPPORT_DECIMAL_REFERENCE_H_
#define HELIO_TESTS_SUPPORT_DECIMAL_REFERENCE_H_

#include <mpfr.h>

#include <cstdint>
#include <string>

#include "elementary/bit_cast.h"

/// A value rounded by MPFR as a binary format of the given precision and
/// exponent range rounds it, subnormals included: set(value) rounds into
/// `value` and returns MPFR's ternary, get(value) reads the result out.
template <typename Set, typename Get>
auto REFERENCE_InFormat(mpfr_prec_t precision, mpfr_exp_t emin, mpfr_exp_t emax, Set set,
                        Get get) {
  mpfr_set_emin(emin);
  mpfr_set_emax(emax);
  mpfr_t value;
  mpfr_init2(value, precision);
  mpfr_subnormalize(value, set(value), MPFR_RNDN);
  const auto nearest = get(value);
  mpfr_clear(value);
  mpfr_set_emin(mpfr_get_emin_min());
  mpfr_set_emax(mpfr_get_emax_max());
  return nearest;
}

/// The double nearest to a decimal text in MPFR's form (digits with at most
/// one point, then "e" and an exponent, or none), ties to even, subnormals
/// included; infinity beyond the largest double.
inline double REFERENCE_NearestDouble(const std::string& text) {
  return REFERENCE_InFormat(
      53, -1073, 1024,
      [&](mpfr_t value) { return mpfr_strtofr(value, text.c_str(), nullptr, 10, MPFR_RNDN); },
      [](mpfr_t value) { return mpfr_get_d(value, MPFR_RNDN); });
}

/// The float nearest to a double, ties to even, subnormals included.
inline float REFERENCE_NearestFloat(double x) {
  return REFERENCE_InFormat(
      24, -148, 128, [&](mpfr_t value) { return mpfr_set_d(value, x, MPFR_RNDN); },
      [](mpfr_t value) { return mpfr_get_flt(value, MPFR_RNDN); });
}

/// The bits of a value, for comparing zeros and infinities too.
inline std::uint64_t REFERENCE_Bits(double x) { return BIT_Cast<std::uint64_t>(x); }
inline std::uint32_t REFERENCE_Bits(float x) { return BIT_Cast<std::uint32_t>(x); }

#endif  // HELIO_TESTS_SUPPORT_DECIMAL_REFERENCE_H_
