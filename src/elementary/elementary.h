// Elementary functions: correctly rounded sine, cosine, arcsine and
// arctangent in double precision.
//
// Each returns the double nearest the exact mathematical value (ties to
// even) for every argument, from basic double operations and integer
// arithmetic alone, so that no compiler, optimisation level, processor or
// platform library changes a bit of the result.
#ifndef HELIO_ELEMENTARY_ELEMENTARY_H_
#define HELIO_ELEMENTARY_ELEMENTARY_H_

/// The sine of x, correctly rounded; not a number for an infinity or a NaN.
double ELEMENTARY_Sin(double x);

/// The cosine of x, correctly rounded; not a number for an infinity or a NaN.
double ELEMENTARY_Cos(double x);

/// The sine and the cosine of one angle, each correctly rounded: the same
/// bits as ELEMENTARY_Sin and ELEMENTARY_Cos, for one reduction of x.
struct ELEMENTARY_SineCosine {
  double sin;
  double cos;
};
ELEMENTARY_SineCosine ELEMENTARY_SinCos(double x);

/// The arcsine of x in [-pi/2, pi/2], correctly rounded; not a number
/// outside [-1, 1].
double ELEMENTARY_Asin(double x);

/// The arctangent of x in [-pi/2, pi/2], correctly rounded, infinities
/// included.
double ELEMENTARY_Atan(double x);

// The three levels of a result, for the tests and the benchmarks. A quick
// estimate in plain double with a proven bound decides almost every result;
// a second, accurate estimate in double-double arithmetic decides nearly
// all of the rest; the exact way, in fixed point of several hundred bits,
// decides what is left. Each gives the correctly rounded result whenever it decides.

enum class ELEMENTARY_Function { Sin, Cos, Asin, Atan };

/// f(x) by the public function that f names.
double ELEMENTARY_Of(ELEMENTARY_Function f, double x);

/// An estimate hi + lo of a function's value, within bound of it.
struct ELEMENTARY_Estimate {
  double hi;
  double lo;
  double bound;
};

/// The quick estimate of f(x), for the arguments of ELEMENTARY_Approximate:
/// an infinite bound (it decides nothing) where it does not apply, for
/// sines and cosines beyond 256 in magnitude or within 2^-40 of a multiple
/// of pi/512. Every level's bound is at least 0, and infinite for a NaN, an
/// infinity and an arcsine's argument of magnitude 1 or more.
ELEMENTARY_Estimate ELEMENTARY_Quick(ELEMENTARY_Function f, double x);

/// The second estimate of f(x), for the arguments that reach it: finite, and
/// not so near 0 (below 2^-27 in magnitude) or so large (an arctangent
/// beyond 2^53) that the result is settled without computing; an arcsine's
/// argument inside (-1, 1). A sine below 2^-64, which its proof leaves out,
/// gets an infinite bound.
ELEMENTARY_Estimate ELEMENTARY_Approximate(ELEMENTARY_Function f, double x);

/// Tells whether every value within the estimate's bound rounds to the same
/// double, and stores that double in result when it does.
bool ELEMENTARY_Decide(const ELEMENTARY_Estimate& estimate, double& result);

/// f(x) correctly rounded by the exact way alone, for the arguments of
/// ELEMENTARY_Approximate; for a NaN, an infinity, an arcsine's argument of
/// magnitude 1 or more, an arctangent's beyond 2^53 and any argument below
/// 2^-27, the value the public function settles without it.
double ELEMENTARY_Exact(ELEMENTARY_Function f, double x);

/// What the exact way did for f(x), for the tests: its result, the words of
/// fixed point it decided at (6, else 12, 0 for a settled argument), the
/// Newton steps the arcsine or arctangent took there before it decided,
/// whether a sine's or cosine's argument went through the reduction by the
/// widened window of 2/pi, and for the arcsine and arctangent the radius of
/// the interval around the angle that decided it, from the last residual.
struct ELEMENTARY_ExactWay {
  double result;
  int words;
  int newton_steps;
  bool reduced;
  double radius;
};
ELEMENTARY_ExactWay ELEMENTARY_ExactTraced(ELEMENTARY_Function f, double x);

#endif  // HELIO_ELEMENTARY_ELEMENTARY_H_
