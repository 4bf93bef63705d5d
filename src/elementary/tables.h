// The elementary functions' constants and tables, made with MPFR by
// tools/elementary/make_tables.cpp, and the point of a table nearest an
// argument.
#ifndef HELIO_ELEMENTARY_TABLES_H_
#define HELIO_ELEMENTARY_TABLES_H_

#include <cstdint>

#include "elementary/double_double.h"

namespace elementary {

#include "elementary/elementary_tables.inc"

// A value for the quick estimates: a head of 26 bits, whose product with
// another value of 26 bits is exact, and the rest. Together they lie within
// 2^-79 of the value, relative: the generator checks each entry.
struct Headed {
  double head;
  double tail;
};

// The arcsine's Taylor expansion at a point c of its table, of degree 7:
// asin(c + h) = value + slope h + d2 h^2 + ... + d7 h^7 + (an error the
// proof bounds entry by entry, with the coefficients as stored).
struct Expansion {
  Pair value;
  Headed slope;
  double d2, d3, d4, d5, d6, d7;
};

#include "elementary/quick_tables.inc"

// The largest double below pi/4, and the double nearest 1/sqrt(2).
constexpr double below_quarter_pi = 0x1.921fb54442d18p-1;
constexpr double inverse_root_two = 0x1.6a09e667f3bcdp-1;

// The spacing of the sine, cosine and arctangent tables, and of the
// arcsine's expansion points.
constexpr double sin_cos_step = 0x1p-8;
constexpr double expansion_step = 0x1p-9;

// Added to and taken from a value below 2^51, rounds it to the nearest whole
// number (an even one at a half), exactly.
constexpr double expansion_rounder = 0x1.8p52;

// The table point nearest scaled >= 0, a half going down. Found from the
// whole part, since adding 0.5 would round 0.5 - 2^-54 up to 1: then the
// point would lie more than twice as far from 0 as the argument, and the
// kernels' differences with it would no longer be exact. Going down at a
// half keeps them exact at point 1 even when scaled is a rounded quotient:
// above 0.5 it is, the true one is too.
inline int table_point(double scaled) {
  const int whole = static_cast<int>(scaled);
  return scaled - whole > 0.5 ? whole + 1 : whole;  // the difference is exact
}

}  // namespace elementary

#endif  // HELIO_ELEMENTARY_TABLES_H_
