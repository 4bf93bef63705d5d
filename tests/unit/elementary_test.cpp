// Tests of the correctly rounded elementary functions against GNU MPFR.
#include "elementary/elementary.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "elementary/fixed_point.h"
#include "support/elementary_bands.h"
#include "support/mpfr_reference.h"

namespace {

using Function = ELEMENTARY_Function;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr Function functions[] = {Function::Sin, Function::Cos, Function::Asin,
                                  Function::Atan};

::testing::AssertionResult Agrees(Function f, double x, double got) {
  const double want = REFERENCE_Mpfr(f, x);
  if (REFERENCE_Same(want, got)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << REFERENCE_Name(f) << "(" << REFERENCE_Hex(x) << "): MPFR gives "
         << REFERENCE_Hex(want) << ", we give " << REFERENCE_Hex(got);
}

// Whether x reaches the fast estimate rather than a settled shortcut.
bool estimated(Function f, double x) {
  const double a = std::fabs(x);
  if (!std::isfinite(x)) return false;
  switch (f) {
    case Function::Sin:
      return a >= 0x1p-26;
    case Function::Cos:
      return a >= 0x1p-27;
    case Function::Asin:
      return a >= 0x1p-26 && a < 1.0;
    case Function::Atan:
      break;
  }
  return a >= 0x1p-27 && a <= 0x1p53;
}

// Over a million arguments per function, shared among its bands.
void agrees_in_every_band(Function f) {
  std::vector<DRAW_Band> own;
  for (const DRAW_Band& band : DRAW_Bands()) {
    if (band.f == f) own.push_back(band);
  }
  const int draws_per_band = (1000000 + static_cast<int>(own.size()) - 1) / static_cast<int>(own.size());
  std::mt19937_64 random(20261221 + static_cast<unsigned>(f));
  for (const DRAW_Band& band : own) {
    SCOPED_TRACE(std::string(REFERENCE_Name(f)) + ", " + band.name);
    int wrong = 0;
    for (int i = 0; i < draws_per_band && wrong < 5; ++i) {
      const double x = band.draw(random);
      const auto verdict = Agrees(f, x, REFERENCE_Ours(f, x));
      if (!verdict) ++wrong;
      EXPECT_TRUE(verdict);
      if (f == Function::Sin || f == Function::Cos) {  // and both at once
        const ELEMENTARY_SineCosine both = ELEMENTARY_SinCos(x);
        EXPECT_TRUE(REFERENCE_Same(both.sin, ELEMENTARY_Sin(x))) << REFERENCE_Hex(x);
        EXPECT_TRUE(REFERENCE_Same(both.cos, ELEMENTARY_Cos(x))) << REFERENCE_Hex(x);
      }
    }
  }
}

TEST(ElementarySin, AgreesWithMpfrInEveryBand) { agrees_in_every_band(Function::Sin); }
TEST(ElementaryCos, AgreesWithMpfrInEveryBand) { agrees_in_every_band(Function::Cos); }
TEST(ElementaryAsin, AgreesWithMpfrInEveryBand) { agrees_in_every_band(Function::Asin); }
TEST(ElementaryAtan, AgreesWithMpfrInEveryBand) { agrees_in_every_band(Function::Atan); }

TEST(Elementary, SettledArguments) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* name;
    Function f;
    double x;
    double want;
  };
  const Case cases[] = {
      {"sin of NaN", Function::Sin, nan, nan},
      {"sin of infinity", Function::Sin, inf, nan},
      {"cos of -infinity", Function::Cos, -inf, nan},
      {"cos of NaN", Function::Cos, nan, nan},
      {"asin of NaN", Function::Asin, nan, nan},
      {"asin of the double above 1", Function::Asin, 0x1.0000000000001p0, nan},
      {"asin of the double below -1", Function::Asin, -0x1.0000000000001p0, nan},
      {"asin of infinity", Function::Asin, inf, nan},
      {"atan of NaN", Function::Atan, nan, nan},
      {"sin of 0", Function::Sin, 0.0, 0.0},
      {"sin of -0", Function::Sin, -0.0, -0.0},
      {"cos of -0", Function::Cos, -0.0, 1.0},
      {"asin of -0", Function::Asin, -0.0, -0.0},
      {"atan of -0", Function::Atan, -0.0, -0.0},
      {"sin of the negative subnormal nearest 0", Function::Sin, -tiny, -tiny},
      {"asin of 1", Function::Asin, 1.0, 0x1.921fb54442d18p0},
      {"asin of -1", Function::Asin, -1.0, -0x1.921fb54442d18p0},
      {"atan of infinity", Function::Atan, inf, 0x1.921fb54442d18p0},
      {"atan of -infinity", Function::Atan, -inf, -0x1.921fb54442d18p0},
      {"atan of 1", Function::Atan, 1.0, 0x1.921fb54442d18p-1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(REFERENCE_Same(c.want, REFERENCE_Ours(c.f, c.x)))
        << REFERENCE_Hex(REFERENCE_Ours(c.f, c.x));
  }
}

// The double nearest k pi/512, and the one offset from it by d, by MPFR.
double near_circle_step(long k, double d = 0.0) {
  mpfr_t v;
  mpfr_init2(v, 300);
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_mul_si(v, v, k, MPFR_RNDN);
  mpfr_div_2ui(v, v, 9, MPFR_RNDN);
  mpfr_add_d(v, v, d, MPFR_RNDN);
  const double x = mpfr_get_d(v, MPFR_RNDN);
  mpfr_clear(v);
  return x;
}

// Both at once give the bits of each alone, the sign of a zero included:
// at the zeros and tiny arguments that the shortcuts settle, where the quick
// reduction's rest is too small (near k pi/512), and on either side of the
// quick level's end at 256.
TEST(Elementary, SinCosGivesTheBitsOfSinAndCos) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  std::vector<double> arguments = {0.0, tiny, 0x1p-1022, 0x1p-60, 0x1p-41, 0x1p-40,
                                   std::nextafter(0x1p-27, 0.0), 0x1p-27,
                                   std::nextafter(0x1p-26, 0.0), 0x1p-26, 0x1p-20,
                                   std::nextafter(256.0, 0.0), 256.0};
  const long steps[] = {1, 2, 255, 256, 257, 511, 512, 768, 1024, 40000, 41721};
  for (const long k : steps) {
    for (const double d : {0.0, 0x1p-41, -0x1p-41, 0x1.2p-40, -0x1.2p-40}) {
      arguments.push_back(near_circle_step(k, d));
    }
  }
  for (const double a : std::vector<double>(arguments)) arguments.push_back(-a);
  for (const double x : arguments) {
    SCOPED_TRACE(REFERENCE_Hex(x));
    const ELEMENTARY_SineCosine both = ELEMENTARY_SinCos(x);
    EXPECT_EQ(REFERENCE_Bits(both.sin), REFERENCE_Bits(ELEMENTARY_Sin(x)))
        << "sin " << REFERENCE_Hex(both.sin) << " beside " << REFERENCE_Hex(ELEMENTARY_Sin(x));
    EXPECT_EQ(REFERENCE_Bits(both.cos), REFERENCE_Bits(ELEMENTARY_Cos(x)))
        << "cos " << REFERENCE_Hex(both.cos) << " beside " << REFERENCE_Hex(ELEMENTARY_Cos(x));
    EXPECT_TRUE(Agrees(Function::Sin, x, both.sin));
    EXPECT_TRUE(Agrees(Function::Cos, x, both.cos));
  }
  EXPECT_EQ(REFERENCE_Bits(ELEMENTARY_SinCos(-0.0).sin), REFERENCE_Bits(-0.0));
  EXPECT_EQ(REFERENCE_Bits(ELEMENTARY_SinCos(-tiny).sin), REFERENCE_Bits(-tiny));
}

// The quick sine and cosine decide nothing where the quick reduction does
// not hold: from 256 on, and where the rest r of x = k pi/512 + r is below
// 2^-40 (near 0 included); just inside, the bound is finite.
TEST(Elementary, QuickLevelDecidesNothingWhereItDoesNotApply) {
  const double largest = std::numeric_limits<double>::max();
  struct Case {
    double x;
    bool applies;
  };
  std::vector<Case> cases = {{256.0, false}, {std::nextafter(256.0, 512.0), false},
                             {1e6, false}, {largest, false},
                             {std::nextafter(256.0, 0.0), true}, {0x1p-41, false},
                             {std::numeric_limits<double>::denorm_min(), false},
                             {0.0, false}, {0x1.2p-40, true}};
  for (const long k : {1L, 2L, 255L, 256L, 512L, 1000L, 41721L}) {
    cases.push_back({near_circle_step(k), false});
    cases.push_back({near_circle_step(k, 0x1.cp-41), false});
    cases.push_back({near_circle_step(k, -0x1.cp-41), false});
    cases.push_back({near_circle_step(k, 0x1.2p-40), true});
    cases.push_back({near_circle_step(k, -0x1.2p-40), true});
  }
  for (const Case& c : cases) {
    for (const double x : {c.x, -c.x}) {
      for (const Function f : {Function::Sin, Function::Cos}) {
        SCOPED_TRACE(std::string(REFERENCE_Name(f)) + " " + REFERENCE_Hex(x));
        const double bound = ELEMENTARY_Quick(f, x).bound;
        if (c.applies) {
          EXPECT_TRUE(bound >= 0.0 && bound < inf) << bound;
        } else {
          EXPECT_EQ(bound, inf);
        }
      }
    }
  }
}

// No level reads its tables for a NaN, an infinity or an arcsine's argument
// of magnitude 1 or more (the sanitizers' build runs this too): both
// estimates decide nothing, and the exact way gives the settled value.
TEST(Elementary, EveryLevelDecidesNothingOnSpecials) {
  const double largest = std::numeric_limits<double>::max();
  struct Case {
    Function f;
    double x;
  };
  std::vector<Case> cases;
  for (const Function f : functions) {
    for (const double x : {nan, -nan, inf, -inf}) cases.push_back({f, x});
  }
  for (const double x : {1.0, std::nextafter(1.0, 2.0), 2.0, largest}) {
    cases.push_back({Function::Asin, x});
    cases.push_back({Function::Asin, -x});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(REFERENCE_Name(c.f)) + " " + REFERENCE_Hex(c.x));
    for (const auto& level : {ELEMENTARY_Quick, ELEMENTARY_Approximate}) {
      const ELEMENTARY_Estimate estimate = level(c.f, c.x);
      EXPECT_EQ(estimate.bound, inf);
      double result = 0.0;
      EXPECT_FALSE(ELEMENTARY_Decide(estimate, result));
    }
    EXPECT_TRUE(REFERENCE_Same(ELEMENTARY_Exact(c.f, c.x), REFERENCE_Ours(c.f, c.x)))
        << REFERENCE_Hex(ELEMENTARY_Exact(c.f, c.x));
    const ELEMENTARY_ExactWay way = ELEMENTARY_ExactTraced(c.f, c.x);
    EXPECT_EQ(way.words, 0) << "settled without fixed point";
    EXPECT_EQ(way.newton_steps, 0);
    EXPECT_FALSE(way.reduced);
  }
  // An arctangent beyond 2^53 and every argument below 2^-27 are settled
  // too: the exact way agrees with them, the sign of a zero included.
  for (const double x : {std::nextafter(0x1p53, inf), 0x1p64, -largest}) {
    EXPECT_TRUE(Agrees(Function::Atan, x, ELEMENTARY_Exact(Function::Atan, x))) << REFERENCE_Hex(x);
  }
  for (const Function f : functions) {
    for (const double x : {0.0, -0.0, std::numeric_limits<double>::denorm_min(), -0x1p-30,
                           std::nextafter(0x1p-27, 0.0)}) {
      EXPECT_TRUE(Agrees(f, x, ELEMENTARY_Exact(f, x))) << REFERENCE_Name(f) << " " << REFERENCE_Hex(x);
    }
  }
  // An arcsine below 2^-26 is settled as well: the quick estimate that
  // starts Newton's method is proved from there on.
  for (const double x : {0x1p-27, 0x1.8p-27, std::nextafter(0x1p-26, 0.0), -0x1.8p-27}) {
    EXPECT_TRUE(Agrees(Function::Asin, x, ELEMENTARY_Exact(Function::Asin, x))) << REFERENCE_Hex(x);
    EXPECT_EQ(ELEMENTARY_ExactTraced(Function::Asin, x).words, 0) << REFERENCE_Hex(x);
  }
}

TEST(Elementary, AgreesWithMpfrAtTheEdgesOfEachWay) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double largest = std::numeric_limits<double>::max();
  struct Case {
    const char* name;
    Function f;
    double x;
  };
  const Case cases[] = {
      {"cos of the smallest subnormal", Function::Cos, tiny},
      {"asin of a subnormal", Function::Asin, -3 * tiny},
      {"atan of a subnormal", Function::Atan, 0x1p-1070},
      {"sin below the shortcut's end", Function::Sin, std::nextafter(0x1p-26, 0.0)},
      {"sin at the shortcut's end", Function::Sin, 0x1p-26},
      {"cos below the shortcut's end", Function::Cos, std::nextafter(0x1p-27, 0.0)},
      {"cos at the shortcut's end", Function::Cos, -0x1p-27},
      {"asin below the shortcut's end", Function::Asin, std::nextafter(0x1p-26, 0.0)},
      {"asin at the shortcut's end", Function::Asin, 0x1p-26},
      {"atan below the shortcut's end", Function::Atan, std::nextafter(0x1p-27, 0.0)},
      {"atan at the shortcut's end", Function::Atan, 0x1p-27},
      {"atan at 2^53", Function::Atan, 0x1p53},
      {"atan past 2^53", Function::Atan, std::nextafter(0x1p53, inf)},
      {"atan of the largest double", Function::Atan, -largest},
      {"asin of the double below 1", Function::Asin, std::nextafter(1.0, 0.0)},
      {"asin at 1/sqrt(2)", Function::Asin, 0x1.6a09e667f3bcdp-1},
      {"sin of the largest double", Function::Sin, largest},
      {"cos of the largest double", Function::Cos, -largest},
      {"sin of the double below pi/4", Function::Sin, 0x1.921fb54442d18p-1},
      {"sin of the double above pi/4", Function::Sin, 0x1.921fb54442d19p-1},
      {"cos of 2^17", Function::Cos, 0x1p17},
      {"cos below 2^17", Function::Cos, std::nextafter(0x1p17, 0.0)},
      {"sin below 2^63, the total-loss bound", Function::Sin, std::nextafter(0x1p63, 0.0)},
      // The double nearest a multiple of pi/2 of all, about 2^-61 quarter
      // turns from it.
      {"cos nearest an odd multiple of pi/2", Function::Cos, 6381956970095103.0 * 0x1p797},
      {"sin nearest an odd multiple of pi/2", Function::Sin, 6381956970095103.0 * 0x1p797},
      // A latitude that a platform library got wrong: 5.284602615750019e20
      // degrees, in radians as the computation forms them.
      {"cos of a latitude of 5.28e20 degrees", Function::Cos,
       static_cast<double>(5.284602615750019e20f) * static_cast<double>(0.0174532924f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Agrees(c.f, c.x, REFERENCE_Ours(c.f, c.x)));
    if (c.f == Function::Sin || c.f == Function::Cos) {
      const ELEMENTARY_SineCosine both = ELEMENTARY_SinCos(c.x);
      EXPECT_TRUE(Agrees(Function::Sin, c.x, both.sin)) << "sin of ELEMENTARY_SinCos";
      EXPECT_TRUE(Agrees(Function::Cos, c.x, both.cos)) << "cos of ELEMENTARY_SinCos";
    }
    if (estimated(c.f, c.x)) {
      EXPECT_TRUE(Agrees(c.f, c.x, ELEMENTARY_Exact(c.f, c.x))) << "the exact way";
    }
  }
}

// Where an argument's table point is 1/256 although it lies just below
// 1/512, half way to point 0, the kernel's difference with the point is no
// longer exact and the fast way is off by an ulp: the doubles on both sides
// of each function's half way, directly and (sine, cosine) after the
// reduction by pi/2. The quick level decides nearly all of them, so the
// accurate one, whose table has that point, is held to its bound there too.
TEST(Elementary, AgreesWithMpfrAtTheFirstTablePointsHalfWay) {
  struct Case {
    Function f;
    double half_way;  // the argument whose reduced or inner value is 2^-9
  };
  const double half_pi = 0x1.921fb54442d18p0;
  const Case cases[] = {
      {Function::Sin, 0x1p-9},
      {Function::Cos, 0x1p-9},
      {Function::Atan, 0x1p-9},
      {Function::Atan, 512.0},  // through 1 / a
      // a / sqrt(1 - a^2) = 2^-9, and sqrt(1 - a^2) / a = 2^-9
      {Function::Asin, 0x1p-9 / std::sqrt(1.0 + 0x1p-18)},
      {Function::Asin, 1.0 / std::sqrt(1.0 + 0x1p-18)},
      {Function::Sin, half_pi + 0x1p-9},
      {Function::Cos, -(half_pi - 0x1p-9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(REFERENCE_Name(c.f)) + " near " + REFERENCE_Hex(c.half_way));
    int wrong = 0;
    double below = c.half_way;
    double above = c.half_way;
    for (int step = 0; step < 4096 && wrong < 5; ++step) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 2.0 * above);
      for (const double x : {below, above}) {
        const auto verdict = Agrees(c.f, x, REFERENCE_Ours(c.f, x));
        if (!verdict) ++wrong;
        EXPECT_TRUE(verdict);
        const ELEMENTARY_Estimate accurate = ELEMENTARY_Approximate(c.f, x);
        const double error = REFERENCE_EstimateError(c.f, x, accurate);
        if (!(error <= 0.5 * accurate.bound)) ++wrong;
        EXPECT_LE(error, 0.5 * accurate.bound) << "the accurate estimate at " << REFERENCE_Hex(x);
      }
    }
  }
}

// The exact way rounds its fixed-point values to the nearest double, ties to
// even: a half exactly goes to the even neighbour, and any bit below the
// half, in the word after the leading bits or in a later one, takes it up.
// Every decision of the exact way compares two such roundings.
TEST(Elementary, ExactWayRoundsHalvesByTheBitsBelowThem) {
  struct Case {
    const char* name;
    std::uint64_t w[3];  // whole part, then the fraction's words
    double want;
  };
  const Case cases[] = {
      {"1 + 2^-53, a tie", {1, std::uint64_t{1} << 11, 0}, 1.0},
      {"1 + 3 2^-53, a tie", {1, std::uint64_t{3} << 11, 0}, 1.0 + 0x1p-51},
      {"just above 1 + 2^-53, in the next word", {1, (std::uint64_t{1} << 11) | 1, 0},
       1.0 + 0x1p-52},
      {"just above 1 + 2^-53, two words on", {1, std::uint64_t{1} << 11, 1}, 1.0 + 0x1p-52},
      {"just below 1 + 2^-53", {1, (std::uint64_t{1} << 11) - 1, ~std::uint64_t{0}}, 1.0},
      {"1/2 + 2^-54, a tie", {0, (std::uint64_t{1} << 63) | (std::uint64_t{1} << 10), 0}, 0.5},
      {"just above 1/2 + 2^-54", {0, (std::uint64_t{1} << 63) | (std::uint64_t{1} << 10), 1},
       0.5 + 0x1p-53},
      // A value in the last word alone: no word after it to read.
      {"2^-65, in the last word", {0, 0, std::uint64_t{1} << 63}, 0x1p-65},
      {"3 units of the last word", {0, 0, 3}, 0x1.8p-127},
  };
  for (const Case& c : cases) {
    const elementary::Fixed<3> value{{c.w[0], c.w[1], c.w[2]}};
    EXPECT_EQ(elementary::nearest(value), c.want) << c.name;
  }
}

// The exact way's fixed-point operations truncate: each result is the exact
// one less under a unit of the last word, against GMP's integers, for
// operands of every kind of word (0, all ones, the top bit, random) and the
// divisors the Taylor series uses, up to the largest a quotient takes.
// proofs/exact_way.py builds its error bounds on this.
template <int n>
void FixedValue(const elementary::Fixed<n>& v, mpz_t out) {  // in units
  mpz_set_ui(out, 0);
  for (int k = 0; k < n; ++k) {
    mpz_mul_2exp(out, out, 32);  // by halves: unsigned long may hold 32 bits
    mpz_add_ui(out, out, static_cast<unsigned long>(v.w[k] >> 32));
    mpz_mul_2exp(out, out, 32);
    mpz_add_ui(out, out, static_cast<unsigned long>(v.w[k] & 0xFFFFFFFFu));
  }
}

template <int n>
void FixedPointTruncates() {
  using elementary::Fixed;
  std::mt19937_64 random(34 + n);
  const std::uint64_t kinds[] = {0, ~std::uint64_t{0}, std::uint64_t{1} << 63, 1};
  auto operand = [&](int round) {
    Fixed<n> v{};
    for (int k = 0; k < n; ++k) {
      v.w[k] = round % 5 == 4 ? random() : kinds[(round + k) % 4];
    }
    v.w[0] = round % 3 == 0 ? 0 : (v.w[0] >> 34) + 1;  // a whole part below 2^30
    return v;
  };
  mpz_t a, b, got, want;
  mpz_inits(a, b, got, want, nullptr);
  for (int round = 0; round < 400; ++round) {
    const Fixed<n> x = operand(round);
    const Fixed<n> y = operand(round / 4 + 7 * round);
    FixedValue(x, a);
    FixedValue(y, b);
    // the product, in units of 2^(-64 (n - 1)): floor(a b / 2^(64 (n - 1)))
    FixedValue(elementary::product(x, y), got);
    mpz_mul(want, a, b);
    mpz_fdiv_q_2exp(want, want, 64 * (n - 1));
    EXPECT_EQ(mpz_cmp(got, want), 0) << "product, round " << round;
    for (const std::uint32_t divisor : {2u, 6u, 12u * 13u, 126u * 127u, 65535u, 4294967295u}) {
      FixedValue(elementary::quotient(x, divisor), got);
      mpz_fdiv_q_ui(want, a, divisor);
      EXPECT_EQ(mpz_cmp(got, want), 0) << "quotient by " << divisor << ", round " << round;
    }
    FixedValue(elementary::sum(x, y), got);
    mpz_add(want, a, b);
    EXPECT_EQ(mpz_cmp(got, want), 0) << "sum, round " << round;
    if (!elementary::less(x, y)) {
      FixedValue(elementary::difference(x, y), got);
      mpz_sub(want, a, b);
      EXPECT_EQ(mpz_cmp(got, want), 0) << "difference, round " << round;
    }
    EXPECT_EQ(elementary::less(x, y), mpz_cmp(a, b) < 0) << "less, round " << round;
  }
  // A double to fixed point: a = m 2^e becomes floor(m 2^(e + 64 (n - 1))),
  // from below a unit (truncated away) to 2^63.
  for (int e = -64 * (n - 1) - 60; e <= 10; ++e) {
    const std::uint64_t m = (random() >> 11) | (std::uint64_t{1} << 52);
    const double x = std::ldexp(static_cast<double>(m), e);
    FixedValue(elementary::fixed_from<n>(x), got);
    mpz_set_ui(want, static_cast<unsigned long>(m >> 32));
    mpz_mul_2exp(want, want, 32);
    mpz_add_ui(want, want, static_cast<unsigned long>(m & 0xFFFFFFFFu));
    const int shift = e + 64 * (n - 1);
    if (shift >= 0) {
      mpz_mul_2exp(want, want, static_cast<mp_bitcnt_t>(shift));
    } else {
      mpz_fdiv_q_2exp(want, want, static_cast<mp_bitcnt_t>(-shift));
    }
    EXPECT_EQ(mpz_cmp(got, want), 0) << "fixed_from(" << REFERENCE_Hex(x) << ")";
  }
  mpz_clears(a, b, got, want, nullptr);
}

TEST(ElementaryFixedPoint, EachOperationTruncatesBelowOneUnit) {
  FixedPointTruncates<3>();
  FixedPointTruncates<6>();
  FixedPointTruncates<12>();
}

// The double of each binade that lies nearest a multiple of pi/2, as
// proofs/payne_hanek.py finds them (down to 2^-61.54 quarter turns): the
// reduction's hardest arguments, where its fraction starts with the most
// zeros and a quadrant off by one, or a sign, would show. Each sine and
// cosine, of x and -x, by the public functions, by both at once and by the
// exact way alone.
TEST(Elementary, NearestMultiplesOfHalfPiInEveryBinade) {
  std::ifstream table(HELIO_NEAREST_TURNS);
  ASSERT_TRUE(table) << HELIO_NEAREST_TURNS;
  std::string line;
  int count = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    const double nearest = std::strtod(line.c_str(), nullptr);
    for (const double x : {nearest, -nearest}) {
      SCOPED_TRACE(line);
      const ELEMENTARY_SineCosine both = ELEMENTARY_SinCos(x);
      for (const Function f : {Function::Sin, Function::Cos}) {
        EXPECT_TRUE(Agrees(f, x, REFERENCE_Ours(f, x)));
        EXPECT_TRUE(Agrees(f, x, f == Function::Sin ? both.sin : both.cos)) << "ELEMENTARY_SinCos";
        EXPECT_TRUE(Agrees(f, x, ELEMENTARY_Exact(f, x))) << "the exact way";
      }
    }
    ++count;
  }
  EXPECT_GT(count, 0) << "no arguments in " << HELIO_NEAREST_TURNS;
}

// The hard-to-round arguments found by tools/elementary/hard_cases.cpp:
// each result lies within 2^-20 ulp of the middle between two doubles.
// Those marked by tools/elementary/newton_cases.cpp take a step of the exact
// way beyond its first look: a Newton step of the arcsine or arctangent,
// on each side of the point where its equation changes, which they reach
// since no estimate decides them; or the sine's or cosine's reduction by the
// widened window of 2/pi, which the exact way takes for them when asked.
// Those sines and cosines lie 2^-20 ulp or more from the middle, far beyond
// the accurate level's 2^-99 of the value (about 2^-46 ulp): it decides them.
TEST(Elementary, HardToRoundArguments) {
  std::ifstream table(HELIO_HARD_CASES);
  ASSERT_TRUE(table) << HELIO_HARD_CASES;
  std::string line;
  int count = 0;
  // Newton steps seen below and above 1/sqrt(2) (arcsine) or 1 (arctangent).
  int newton[2][2] = {};
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, argument, distance, step;
    fields >> name >> argument >> distance >> step;
    const double x = std::strtod(argument.c_str(), nullptr);
    for (Function f : functions) {
      if (name != REFERENCE_Name(f)) continue;
      SCOPED_TRACE(line);
      EXPECT_TRUE(Agrees(f, x, REFERENCE_Ours(f, x)));
      EXPECT_TRUE(Agrees(f, x, ELEMENTARY_Exact(f, x))) << "the exact way";
      if (f == Function::Sin || f == Function::Cos) {
        const ELEMENTARY_SineCosine both = ELEMENTARY_SinCos(x);
        EXPECT_TRUE(Agrees(f, x, f == Function::Sin ? both.sin : both.cos)) << "ELEMENTARY_SinCos";
      }
      ++count;
      if (step.empty()) continue;
      double result = 0.0;
      EXPECT_FALSE(ELEMENTARY_Decide(ELEMENTARY_Quick(f, x), result)) << "the quick level decides";
      const bool accurate = ELEMENTARY_Decide(ELEMENTARY_Approximate(f, x), result);
      // The accurate level, within 2^-99, decides every value 2^-20 ulp from
      // the middle: the exact way's steps are checked by calling it alone.
      EXPECT_TRUE(accurate) << "the accurate level leaves a value 2^-20 ulp from the middle";
      EXPECT_TRUE(Agrees(f, x, result)) << "the accurate level";
      const ELEMENTARY_ExactWay way = ELEMENTARY_ExactTraced(f, x);
      EXPECT_TRUE(Agrees(f, x, way.result)) << "the exact way, traced";
      if (step == "newton") {
        // The exact way starts from the quick estimate; each step gains some
        // 50 bits from its 66 or more: one decides, within six words.
        EXPECT_GE(way.newton_steps, 1) << "no Newton step";
        EXPECT_EQ(way.newton_steps, 1) << "the steps do not converge";
        EXPECT_EQ(way.words, 6) << way.newton_steps << " steps";
        // The step moves by the residual over the slope, in double: from the
        // quick estimate's 67 bits or more it leaves the angle within
        // about 2^-50 of its move, under 2^-120 of the angle (a wrong slope
        // would leave its own relative error of the move instead).
        EXPECT_LE(way.radius, 0x1p-115 * std::fabs(way.result)) << "the step gains too little";
        EXPECT_GT(way.radius, 0.0) << "no room for the fixed point's own error";
        const bool inverse_sine = f == Function::Asin;
        const bool above = std::fabs(x) > (inverse_sine ? 0x1.6a09e667f3bcdp-1 : 1.0);
        ++newton[inverse_sine ? 0 : 1][above ? 1 : 0];
      } else {
        EXPECT_EQ(step, "reduced");
        EXPECT_TRUE(way.reduced) << "not reduced by the widened window";
        EXPECT_EQ(way.newton_steps, 0) << "a sine or cosine takes no Newton step";
        EXPECT_EQ(way.radius, 0.0) << "a sine or cosine has no Newton radius";
        EXPECT_EQ(way.words, 6);
      }
    }
  }
  EXPECT_GT(count, 0);
  for (int inverse = 0; inverse < 2; ++inverse) {
    for (int side = 0; side < 2; ++side) {
      EXPECT_GT(newton[inverse][side], 0)
          << (inverse == 0 ? "asin" : "atan") << (side == 0 ? " below" : " above")
          << ": no Newton step in the table";
    }
  }
}

// Each estimate stays within half its bound, the margin its proof leaves,
// and whenever it decides alone its result agrees with MPFR; the exact way
// agrees with MPFR wherever an estimate would decide. The quick level,
// where it applies, decides at least 99 % on its own: a bound much looser
// than its proof's would leave the work to the slower levels.
struct Level {
  const char* name;
  ELEMENTARY_Estimate (*estimate)(ELEMENTARY_Function, double);
};
constexpr Level estimates[] = {{"quick", ELEMENTARY_Quick},
                               {"accurate", ELEMENTARY_Approximate}};

class EachFunction : public ::testing::TestWithParam<Function> {};

TEST_P(EachFunction, EachLevelHoldsItsPromise) {
  std::mt19937_64 random(17);
  for (const Level& level : estimates) {
    for (const DRAW_Band& band : DRAW_Bands()) {
      if (band.f != GetParam()) continue;
      SCOPED_TRACE(std::string(level.name) + ", " + REFERENCE_Name(band.f) + ", " + band.name);
      double worst = 0.0;
      int beyond = 0;  // errors beyond half the bound
      int negative = 0;
      int taken = 0;  // finite bounds
      int decided = 0;
      int loose = 0;  // finite bounds too wide to decide what the level should
      for (int i = 0; i < 20000; ++i) {
        const double x = band.draw(random);
        if (!estimated(band.f, x)) continue;
        const ELEMENTARY_Estimate estimate = level.estimate(band.f, x);
        // Not negative (nor a NaN): a bound below 0 would let the
        // comparison below pass for any error.
        if (!(estimate.bound >= 0.0) && ++negative <= 5) {
          ADD_FAILURE() << "bound " << estimate.bound << " at " << REFERENCE_Hex(x);
        }
        if (estimate.bound == inf) continue;
        ++taken;
        // Sharp, or the comparison below would hold for any estimate: each
        // level's bound is a few parts in 2^66 of the value.
        if (!(estimate.bound <= 0x1p-60 * std::fabs(estimate.hi)) && ++loose <= 5) {
          ADD_FAILURE() << "bound " << estimate.bound << " for " << estimate.hi << " at "
                        << REFERENCE_Hex(x);
        }
        const double error = REFERENCE_EstimateError(band.f, x, estimate);
        if (!(error <= 0.5 * std::fabs(estimate.bound))) {
          ++beyond;
          worst = std::fmax(worst, error / std::fabs(estimate.bound));
        }
        double result = 0.0;
        if (ELEMENTARY_Decide(estimate, result)) {
          ++decided;
          EXPECT_TRUE(Agrees(band.f, x, result)) << "decided alone";
        }
        if (i % 200 == 0) {
          EXPECT_TRUE(Agrees(band.f, x, ELEMENTARY_Exact(band.f, x))) << "the exact way";
        }
      }
      EXPECT_EQ(beyond, 0) << "the error reached " << worst << " times the bound";
      if (level.estimate == ELEMENTARY_Quick) {
        EXPECT_GE(decided, 0.99 * taken) << decided << " of " << taken << " decided";
      }
    }
  }
}

// The exact way alone, on every band: it decides only what both estimates
// leave, which is too few arguments for a wrong step in it (a Newton step
// of the arcsine beyond 1/sqrt(2), say) to show anywhere else. One test per
// band, so that the slow builds run them side by side.
class EachBand : public ::testing::TestWithParam<int> {};

TEST_P(EachBand, TheExactWayAloneAgreesWithMpfr) {
  const DRAW_Band band = DRAW_Bands()[static_cast<std::size_t>(GetParam())];
  std::mt19937_64 random(2412 + static_cast<unsigned>(GetParam()));
  int wrong = 0;
  for (int i = 0; i < 100000 && wrong < 5; ++i) {
    const double x = band.draw(random);
    if (!estimated(band.f, x)) continue;
    const auto verdict = Agrees(band.f, x, ELEMENTARY_Exact(band.f, x));
    if (!verdict) ++wrong;
    EXPECT_TRUE(verdict);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Elementary, EachBand, ::testing::Range(0, static_cast<int>(DRAW_Bands().size())),
    [](const ::testing::TestParamInfo<int>& param) {
      const DRAW_Band band = DRAW_Bands()[static_cast<std::size_t>(param.param)];
      std::string name =
          std::string(REFERENCE_Name(band.f)) + "_" + std::to_string(param.param) + "_";
      for (const char c : std::string(band.name)) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word) {
          name += c;
        } else if (name.back() != '_') {
          name += '_';
        }
      }
      if (name.back() == '_') name.pop_back();
      return name;
    });

INSTANTIATE_TEST_SUITE_P(Elementary, EachFunction, ::testing::ValuesIn(functions),
                         [](const ::testing::TestParamInfo<Function>& param) {
                           return std::string(REFERENCE_Name(param.param));
                         });

}  // namespace
