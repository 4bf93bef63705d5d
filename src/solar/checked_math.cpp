// Checked arithmetic: the reports of its failures.
#include "solar/checked_math.h"

#include "failure/failure.h"

void MATH_TotalLoss(const char* function) {
  FAILURE_Math(function, FAILURE_MathKind::TotalLoss);
}

void MATH_Domain() { FAILURE_Math("asin", FAILURE_MathKind::Domain); }

// MATH_Store's single range test fails for a NaN as well, so the two are told apart here; an
// infinity counts as overflow.
void MATH_StoreFailed(double value) {
  FAILURE_Float(std::isnan(value) ? FAILURE_FloatKind::Invalid
                                  : FAILURE_FloatKind::Overflow);
}
