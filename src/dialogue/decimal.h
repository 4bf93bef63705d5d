// Decimal text to binary: the nearest double to a written number, exactly.
#ifndef HELIO_DIALOGUE_DECIMAL_H_
#define HELIO_DIALOGUE_DECIMAL_H_

#include <string_view>

/// Digits a mantissa may hold.
constexpr int DECIMAL_MantissaDigits = 260;

/// An exponent beyond this magnitude means the same as this one: no mantissa
/// of DECIMAL_MantissaDigits digits brings the number back into range.
constexpr long long DECIMAL_ExponentLimit = 1000000000;

/// Returns the double nearest to mantissa times ten to the power exponent,
/// ties to even: +infinity beyond the largest double, a subnormal or +0
/// below the smallest normal one. The mantissa is decimal digits with at
/// most one point, at least one digit and at most DECIMAL_MantissaDigits
/// digits; the exponent is within DECIMAL_ExponentLimit.
double DECIMAL_Nearest(std::string_view mantissa, long long exponent);

#endif  // HELIO_DIALOGUE_DECIMAL_H_
