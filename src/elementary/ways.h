// Inside the elementary functions: the fast estimates each function family
// makes, and how the two ways combine into a result. Only the layer's own
// sources include this.
#ifndef HELIO_ELEMENTARY_WAYS_H_
#define HELIO_ELEMENTARY_WAYS_H_

#include "elementary/elementary.h"

namespace elementary {

/// The quick estimates, for the arguments of ELEMENTARY_Quick.
ELEMENTARY_Estimate quick_sin_cos_estimate(double x, bool cosine);
ELEMENTARY_Estimate quick_atan_estimate(double x);
ELEMENTARY_Estimate quick_asin_estimate(double x);

/// The accurate sine, cosine, arcsine and arctangent, for the arguments of
/// ELEMENTARY_Approximate.
ELEMENTARY_Estimate sin_cos_estimate(double x, bool cosine);
ELEMENTARY_Estimate atan_estimate(double x);
ELEMENTARY_Estimate asin_estimate(double x);

/// Whether every value within the estimate's bound rounds to the same
/// double, stored in result when it does.
inline bool decides(const ELEMENTARY_Estimate& estimate, double& result) {
  // The bound (of either sign: a negative one swaps low and high, and the
  // test is the same) is twice the proven error, and lo is small beside hi,
  // so the rounding of lo -/+ bound, at most 2^-53 of their sum, stays
  // within the other half of the bound: it cannot narrow the interval to
  // less than the proven one. How small lo must be depends on the bound:
  // proofs/rounding_test.py checks each bound against the premise that its
  // kernel's proof proves (|lo| under 2^-14 |hi| for 2^-65, 2^-15 for
  // 2^-66, 2^-48 for 2^-99).
  const double low = estimate.hi + (estimate.lo - estimate.bound);
  const double high = estimate.hi + (estimate.lo + estimate.bound);
  result = low;
  return low == high;
}

/// f(x) correctly rounded: from its second estimate, or by the exact way
/// where the estimate cannot decide.
inline double decided(const ELEMENTARY_Estimate& estimate, ELEMENTARY_Function f, double x) {
  double result = 0.0;
  if (decides(estimate, result)) return result;
  return ELEMENTARY_Exact(f, x);
}

}  // namespace elementary

#endif  // HELIO_ELEMENTARY_WAYS_H_
