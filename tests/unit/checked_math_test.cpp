// Tests of the checked arithmetic at the exact bounds of its checks.
#include "solar/checked_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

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

}  // namespace
