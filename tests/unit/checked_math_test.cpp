// Tests of the checked arithmetic at the exact bounds of its checks.
#include "solar/checked_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "elementary/bit_cast.h"
#include "fakes/platform-fake.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The report a call writes, or "" when it returned.
std::string report_of(const std::function<void()>& call) {
  FAKE_Reset();
  FAKE_Run(call);
  return FAKE().error;
}

const std::string overflow =
    "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
const std::string invalid =
    "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";

TEST(MathStore, RoundsToFloatUpToTheHalfwayBound) {
  // 2^128 - 2^103 lies halfway between the largest float and 2^128, and
  // rounds (to even) to infinity; the double below it rounds to the largest.
  const double halfway = 0x1.ffffffp127;
  const double below = std::nextafter(halfway, 0.0);
  struct Case {
    const char* name;
    double value;
    std::string report;
    std::uint32_t bits;  // stored, when there is no report
  };
  const Case cases[] = {
      {"below the bound", below, "", 0x7F7FFFFFu},
      {"below the bound, negative", -below, "", 0xFF7FFFFFu},
      {"at the bound", halfway, overflow, 0},
      {"at the bound, negative", -halfway, overflow, 0},
      {"infinity", inf, overflow, 0},
      {"largest double", std::numeric_limits<double>::max(), overflow, 0},
      {"not a number", nan, invalid, 0},
      {"subnormal", 0x1p-149, "", 0x00000001u},
      {"below the smallest float", 0x1p-151, "", 0x00000000u},
      {"negative zero", -0.0, "", 0x80000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float stored = 0.0f;
    EXPECT_EQ(report_of([&] { stored = MATH_Store(c.value); }), c.report);
    if (c.report.empty()) {
      EXPECT_EQ(BIT_Cast<std::uint32_t>(stored), c.bits);
    }
  }
}

TEST(MathSinCos, TotalLossFromTwoToTheSixtyThreeOn) {
  const double bound = 0x1p63;
  const double below = std::nextafter(bound, 0.0);
  struct Case {
    const char* name;
    double x;
    bool fails;
  };
  const Case cases[] = {
      {"below 2^63", below, false},
      {"below -2^63", -below, false},
      {"2^63", bound, true},
      {"-2^63", -bound, true},
      {"above 2^63", 0x1.0000000000001p63, true},
      {"2^64", 0x1p64, true},
      {"infinity", inf, true},
      {"an ordinary angle", 1.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(report_of([&] { MATH_Sin(c.x); }),
              c.fails ? "\r\nrun-time error M6205: MATH\r\n- sin: TLOSS "
                        "error\r\n"
                      : "");
    EXPECT_EQ(report_of([&] { MATH_Cos(c.x); }),
              c.fails ? "\r\nrun-time error M6205: MATH\r\n- cos: TLOSS "
                        "error\r\n"
                      : "");
    // Both at once report the cosine, the one the computation takes first.
    EXPECT_EQ(report_of([&] { MATH_SinCos(c.x); }),
              c.fails ? "\r\nrun-time error M6205: MATH\r\n- cos: TLOSS "
                        "error\r\n"
                      : "");
  }
}

TEST(MathAsin, DomainEndsExactlyAtOne) {
  struct Case {
    double x;
    bool fails;
  };
  const Case cases[] = {{1.0, false},
                        {-1.0, false},
                        {0x1.0000000000001p0, true},
                        {-0x1.0000000000001p0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(report_of([&] { MATH_Asin(c.x); }),
              c.fails ? "\r\nrun-time error M6201: MATH\r\n- asin: DOMAIN "
                        "error\r\n"
                      : "");
  }
}

// The remainder is exact, so it must be fmod's bit for bit: its sign, a
// zero's sign, the largest multiples, and values of every size.
TEST(MathRemainder, IsFmodBitForBit) {
  const double largest = std::numeric_limits<double>::max();
  const double moduli[] = {360.0, 24.0, 4.0, static_cast<double>(6.28318548f), 1.0,
                           0x1p-1020, 0x1.fffffffffffffp1023, 3.0000000000000004};
  const double values[] = {0.0, -0.0, 1.0, -1.0, 359.99999999999994, 360.0, -360.0,
                           720.0, 1e300, -1e300, largest, -largest, 0x1p-1074,
                           -0x1p-1074, 0x1.fffffffffffffp-1022, 2004.0, -4.0, 2100.0,
                           0x1.1875f8p+8, 123456789.123, inf, -inf, nan};
  for (const double m : moduli) {
    for (const double v : values) {
      SCOPED_TRACE(testing::Message() << std::hexfloat << v << " by " << m);
      const double expected = std::fmod(v, m);
      const double got = MATH_Remainder(v, m);
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(got));
      } else {
        EXPECT_EQ(BIT_Cast<std::uint64_t>(got), BIT_Cast<std::uint64_t>(expected));
      }
    }
  }
  // Random values of every exponent and sign, by random normal moduli.
  std::uint64_t state = 35;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    // Any sign and significand with a finite exponent; a normal positive modulus.
    const double v = BIT_Cast<double>((next() & ~(std::uint64_t{0x7FF} << 52)) |
                                      ((next() % 2047) << 52));
    const double m = BIT_Cast<double>((next() & ((std::uint64_t{1} << 52) - 1)) |
                                      ((1 + next() % 2046) << 52));
    ASSERT_EQ(BIT_Cast<std::uint64_t>(MATH_Remainder(v, m)),
              BIT_Cast<std::uint64_t>(std::fmod(v, m)))
        << std::hexfloat << v << " by " << m;
  }
}

// Truncation is exact too, so it must be trunc's bit for bit, a zero's sign
// included: around every power of two up to where every double is whole.
TEST(MathTruncate, IsTruncBitForBit) {
  std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 0.9999999999999999, -1.0, 1.5,
                                -2.5, 0x1p-1074, -0x1p-1074, 1e300, -1e300, inf, -inf,
                                std::numeric_limits<double>::max()};
  for (int e = -3; e <= 64; ++e) {
    const double p = std::ldexp(1.0, e);
    for (const double v : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), p * 1.75}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (const double v : values) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << v);
    EXPECT_EQ(BIT_Cast<std::uint64_t>(MATH_Truncate(v)), BIT_Cast<std::uint64_t>(std::trunc(v)));
  }
  EXPECT_TRUE(std::isnan(MATH_Truncate(nan)));
}

}  // namespace
