// Checked arithmetic.
#include "solar/checked_math.h"

#include <cmath>

#include "dialogue/failure.h"

namespace {

// From 2^63 radians on a sine or cosine has lost every significant bit.
constexpr double total_loss = 9223372036854775808.0;

}  // namespace

double MATH_Sin(double x) {
  if (std::fabs(x) >= total_loss) {
    FAILURE_Math("sin", FAILURE_MathKind::TotalLoss);
  }
  return std::sin(x);
}

double MATH_Cos(double x) {
  if (std::fabs(x) >= total_loss) {
    FAILURE_Math("cos", FAILURE_MathKind::TotalLoss);
  }
  return std::cos(x);
}

double MATH_Asin(double x) {
  if (std::fabs(x) > 1.0) FAILURE_Math("asin", FAILURE_MathKind::Domain);
  return std::asin(x);
}

float MATH_Store(double value) {
  if (std::isnan(value)) FAILURE_Float(FAILURE_FloatKind::Invalid);
  float stored = static_cast<float>(value);
  if (std::isinf(stored)) FAILURE_Float(FAILURE_FloatKind::Overflow);
  return stored;
}
