// The bands of random arguments that the elementary functions' tests and
// long run draw from.
#ifndef HELIO_TESTS_SUPPORT_ELEMENTARY_BANDS_H_
#define HELIO_TESTS_SUPPORT_ELEMENTARY_BANDS_H_

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "elementary/elementary.h"

/// A double in [low, high), evenly spread.
inline double DRAW_Uniform(std::mt19937_64& random, double low, double high) {
  // Shifting out 11 of the 64 bits leaves 53, which a double holds exactly, so the factor runs
  // from 0 to 1 - 2^-53 in equal steps.
  return low + (high - low) * (static_cast<double>(random() >> 11) * 0x1p-53);
}

/// A double of random sign and significand with its exponent in [low, high].
inline double DRAW_Scaled(std::mt19937_64& random, int low, int high) {
  // Both ends count, hence the + 1: from -1074 to -20 there are 1055 exponents. high must not be
  // below low, or the divisor could become 0.
  const int exponent =
      low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  // The significand starts at 1, so the drawn exponent is the result's own. Below -1022 the result
  // is subnormal and ldexp rounds away low bits.
  const double x = std::ldexp(DRAW_Uniform(random, 1.0, 2.0), exponent);
  return (random() & 1) != 0 ? -x : x;
}

/// Any finite double, every bit pattern alike.
inline double DRAW_AnyFinite(std::mt19937_64& random) {
  // Patterns with all exponent bits set are infinities or NaNs, one in 2048, and are drawn again.
  // The number of draws used therefore varies.
  for (;;) {
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) return x;
  }
}

/// A band of arguments: a name and a way to draw one from 64 random bits.
struct DRAW_Band {
  const char* name;
  ELEMENTARY_Function f;
  // One call may advance the generator several times. The bands below keep no state of their own,
  // so threads can share them if each brings its own generator.
  std::function<double(std::mt19937_64&)> draw;
};

/// The double nearest k pi/2 for a random k of the given bits, from MPFR.
inline double DRAW_NearHalfPiMultiple(std::mt19937_64& random, int bits) {
  mpfr_t v;
  // The precision is far beyond a double's 53 bits, so the last rounding, to a double, is in
  // effect the only one that counts.
  mpfr_init2(v, 2200);
  mpfr_const_pi(v, MPFR_RNDN);
  // Keeps the top bits of the draw: for 20 bits the shift is 44 and k is at most 1048575. Setting
  // the last bit makes k odd, so never 0. bits must be at least 1, since a shift by 64 is
  // undefined.
  const std::uint64_t k = (random() >> (64 - std::min(bits, 63))) | 1;
  mpfr_mul_ui(v, v, static_cast<unsigned long>(k), MPFR_RNDN);
  mpfr_div_2ui(v, v, 1, MPFR_RNDN);
  // k itself has at most 63 bits; larger sizes come from a power of two, so 100 bits means a
  // factor of 2^37 and an even multiple of pi/2.
  if (bits > 63) mpfr_mul_2ui(v, v, static_cast<unsigned long>(bits - 63), MPFR_RNDN);
  const double x = mpfr_get_d(v, MPFR_RNDN);
  mpfr_clear(v);
  return x;
}

/// The bands of arguments that the tests and the long run draw from.
inline std::vector<DRAW_Band> DRAW_Bands() {
  // The long run steps through one function's bands by index modulo their number, so each function
  // needs at least one band here, and adding or moving one changes which arguments a seed yields.
  std::vector<DRAW_Band> all;
  for (ELEMENTARY_Function f : {ELEMENTARY_Function::Sin, ELEMENTARY_Function::Cos}) {
    all.push_back({"subnormal and tiny", f, [](auto& r) { return DRAW_Scaled(r, -1074, -20); }});
    all.push_back({"[-pi/4, pi/4]", f, [](auto& r) { return DRAW_Uniform(r, -0.7854, 0.7854); }});
    all.push_back({"[-pi, pi]", f, [](auto& r) { return DRAW_Uniform(r, -3.1416, 3.1416); }});
    all.push_back({"[-256, 256], every table point", f, [](auto& r) { return DRAW_Uniform(r, -256.0, 256.0); }});
    all.push_back({"up to 2^20", f, [](auto& r) { return DRAW_Scaled(r, 0, 20); }});
    // Magnitudes from 65536 to 262144, on both sides of 2^17 = 131072.
    all.push_back({"2^17, where the reductions meet", f, [](auto& r) { return DRAW_Scaled(r, 16, 17); }});
    all.push_back({"up to 2^63", f, [](auto& r) { return DRAW_Scaled(r, 20, 63); }});
    all.push_back({"beyond 2^63", f, [](auto& r) { return DRAW_Scaled(r, 63, 1023); }});
    all.push_back({"any finite double", f, DRAW_AnyFinite});
    all.push_back({"nearest k pi/2, k below 2^20", f,
                   [](auto& r) { return DRAW_NearHalfPiMultiple(r, 20); }});
    all.push_back({"nearest k pi/2, k to 2^60", f,
                   [](auto& r) { return DRAW_NearHalfPiMultiple(r, 60); }});
    all.push_back({"nearest k pi/2 times 2^n", f, [](auto& r) {
                     // The size is at most 64 + 899 = 963 bits, which keeps the product below
                     // 2^964 and so finite.
                     return DRAW_NearHalfPiMultiple(r, 64 + static_cast<int>(r() % 900));
                   }});
  }
  const ELEMENTARY_Function asin = ELEMENTARY_Function::Asin;
  all.push_back({"subnormal and tiny", asin, [](auto& r) { return DRAW_Scaled(r, -1074, -20); }});
  all.push_back({"[-1, 1]", asin, [](auto& r) { return DRAW_Uniform(r, -1.0, 1.0); }});
  all.push_back({"near 0", asin, [](auto& r) { return DRAW_Scaled(r, -30, -4); }});
  all.push_back({"near +-0.5", asin, [](auto& r) { return DRAW_Uniform(r, 0.49, 0.51) * ((r() & 1) ? -1 : 1); }});
  all.push_back({"near 1/sqrt(2)", asin, [](auto& r) { return DRAW_Uniform(r, 0.7, 0.715); }});
  all.push_back({"beyond 1/sqrt(2)", asin, [](auto& r) { return DRAW_Uniform(r, 0.7072, 1.0) * ((r() & 1) ? -1 : 1); }});
  all.push_back({"near +-1", asin, [](auto& r) {
                   // The distance from 1 is 1 to 2 times a power of two from 2^-53 to 2^0, so
                   // every scale of closeness is equally likely and x stays within [-1, 1].
                   const double x = 1.0 - std::ldexp(DRAW_Uniform(r, 1.0, 2.0), -static_cast<int>(r() % 54));
                   return (r() & 1) != 0 ? -x : x;
                 }});
  const ELEMENTARY_Function atan = ELEMENTARY_Function::Atan;
  all.push_back({"subnormal and tiny", atan, [](auto& r) { return DRAW_Scaled(r, -1074, -20); }});
  all.push_back({"[-4, 4]", atan, [](auto& r) { return DRAW_Uniform(r, -4.0, 4.0); }});
  all.push_back({"near +-1", atan, [](auto& r) { return DRAW_Uniform(r, 0.99, 1.01) * ((r() & 1) ? -1 : 1); }});
  // The top exponent is 9 because the significand reaches towards 2, and 2 times 2^9 is 2^10.
  all.push_back({"beyond 1, up to 2^10", atan, [](auto& r) { return DRAW_Scaled(r, 0, 9); }});
  all.push_back({"2^-27 to 2^60", atan, [](auto& r) { return DRAW_Scaled(r, -27, 60); }});
  all.push_back({"huge", atan, [](auto& r) { return DRAW_Scaled(r, 50, 1023); }});
  all.push_back({"any finite double", atan, DRAW_AnyFinite});
  return all;
}

#endif  // HELIO_TESTS_SUPPORT_ELEMENTARY_BANDS_H_
