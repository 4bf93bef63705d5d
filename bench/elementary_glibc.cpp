// The platform library's sine, cosine, arcsine and arctangent behind the
// computation's own names: linked into a copy of the computation for the
// instruction count, so that both are measured on the same arguments.
#include "elementary/elementary.h"

#include <cmath>

double ELEMENTARY_Sin(double x) { return std::sin(x); }
double ELEMENTARY_Cos(double x) { return std::cos(x); }
double ELEMENTARY_Asin(double x) { return std::asin(x); }
double ELEMENTARY_Atan(double x) { return std::atan(x); }
ELEMENTARY_SineCosine ELEMENTARY_SinCos(double x) { return {std::sin(x), std::cos(x)}; }
