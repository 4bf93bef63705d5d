// Checked arithmetic: the elementary functions and the float store that
// end the run with a report instead of returning a meaningless value.
#ifndef HELIO_SOLAR_CHECKED_MATH_H_
#define HELIO_SOLAR_CHECKED_MATH_H_

/// Sine in double; ends the run ("sin: TLOSS error") from |x| >= 2^63 on.
double MATH_Sin(double x);

/// Cosine in double; ends the run ("cos: TLOSS error") from |x| >= 2^63 on.
double MATH_Cos(double x);

/// Arcsine in double; ends the run ("asin: DOMAIN error") for |x| > 1.
double MATH_Asin(double x);

/// Rounds a computed value to float for storing it; a value that rounds
/// beyond the float range ends the run with the overflow report, and a
/// not-a-number with the invalid-operation report.
float MATH_Store(double value);

#endif  // HELIO_SOLAR_CHECKED_MATH_H_
