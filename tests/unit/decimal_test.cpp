// Tests of the decimal conversion against GNU MPFR: the nearest double of
// every text, and the float the reader stores after it.
#include "dialogue/decimal.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dialogue/console.h"
#include "dialogue/number_input.h"
#include "fakes/platform-fake.h"
#include "support/decimal_reference.h"

namespace {

// A number as the reader hands it over: mantissa times ten to the exponent.
struct Decimal {
  std::string mantissa;
  long long exponent;
};

std::string reference_text(const Decimal& d) {
  return d.exponent == 0 ? d.mantissa : d.mantissa + "e" + std::to_string(d.exponent);
}

std::string describe(const Decimal& d) {
  return d.mantissa.size() > 60 ? d.mantissa.substr(0, 30) + "...(" +
                                      std::to_string(d.mantissa.size()) + " characters)e" +
                                      std::to_string(d.exponent)
                                : reference_text(d);
}

// What one read of the text left: the stored value, or the report's number.
struct Read {
  int status;  // -1: the read returned
  float value;
  std::string report;  // e.g. "F6104"
};

Read read_value(const std::string& text) {
  FAKE_Reset();
  FAKE_Stream(text + "\n");
  CONSOLE_Open();
  Read read{0, 0.0f, {}};
  read.status = FAKE_Run([&] { CONSOLE_ReadNumber(read.value); });
  if (FAKE().error.size() > 21) read.report = FAKE().error.substr(17, 5);
  return read;
}

// The double nearest to the number, and after the reader has read the
// text, the float nearest to that double or the report its size asks for.
void expect_as_mpfr(const Decimal& d) {
  const double want = REFERENCE_NearestDouble(reference_text(d));
  const double got = DECIMAL_Nearest(d.mantissa, d.exponent);
  ASSERT_EQ(REFERENCE_Bits(got), REFERENCE_Bits(want))
      << describe(d) << ": MPFR " << std::hexfloat << want << ", ours " << got;

  const std::string text = reference_text(d);
  if (text.size() > CONSOLE_ValueChars) return;  // no answer holds it
  const Read read = read_value(text);
  if (std::isinf(want)) {
    EXPECT_EQ(read.report, "F6102") << describe(d);
  } else if (want > 0x1.fffffe0000001p127) {
    EXPECT_EQ(read.report, "F6104") << describe(d);
  } else {
    ASSERT_EQ(read.status, -1) << describe(d) << ": " << FAKE().error;
    EXPECT_EQ(REFERENCE_Bits(read.value), REFERENCE_Bits(REFERENCE_NearestFloat(want)))
        << describe(d) << ": stored " << std::hexfloat << read.value;
  }
}

// The decimal digits of x, cut to the given number in the given direction,
// as mantissa and exponent.
Decimal digits_of(const mpfr_t x, int digits, mpfr_rnd_t direction) {
  mpfr_exp_t point = 0;
  char* text = mpfr_get_str(nullptr, &point, 10, static_cast<std::size_t>(digits), x, direction);
  Decimal d{text, static_cast<long long>(point) - digits};
  mpfr_free_str(text);
  return d;
}

// Just below, at (when it has so few digits) and just above x, at each
// length of mantissa.
void expect_around(const mpfr_t x) {
  for (int digits : {17, 18, 19, 20, 25, 40, 100, 250}) {
    for (mpfr_rnd_t direction : {MPFR_RNDD, MPFR_RNDN, MPFR_RNDU}) {
      expect_as_mpfr(digits_of(x, digits, direction));
    }
  }
}

// The point half-way between a double and the next one up.
void half_way_above(double x, mpfr_t half_way) {
  mpfr_set_d(half_way, x, MPFR_RNDN);
  mpfr_t ulp;
  mpfr_init2(ulp, 64);
  if (x == DBL_MAX) {
    mpfr_set_ui_2exp(ulp, 1, 971, MPFR_RNDN);  // the next one would be 2^1024
  } else {
    mpfr_set_d(ulp, std::nextafter(x, HUGE_VAL) - x, MPFR_RNDN);
  }
  mpfr_div_2ui(ulp, ulp, 1, MPFR_RNDN);
  mpfr_add(half_way, half_way, ulp, MPFR_RNDN);
  mpfr_clear(ulp);
}

TEST(DecimalNearest, ClassicHardCases) {
  const Decimal cases[] = {
      {"2.2250738585072014", -308},   // the smallest normal double
      {"2.2250738585072011", -308},   // the largest subnormal, nearly
      {"2.2250738585072012", -308},   // rounds up to the smallest normal
      {"4.9406564584124654", -324},   // the smallest subnormal
      {"2.4703282292062327", -324},   // below half of it: zero
      {"2.4703282292062328", -324},   // above half of it
      {"7.4109846876186982", -324},   // three halves of it: ties to even, up
      {"9007199254740993", 0},        // 2^53 + 1: ties to even, down
      {"9007199254740993.0000000001", 0},
      {"9007199254740994.999999999999999999", 0},
      {"9007199254740995", 0},        // ties to even, up
      {"1.7976931348623157", 308},    // the largest double
      {"1.7976931348623158", 308},    // still the largest
      {"1.7976931348623159", 308},    // infinity
      {"0.1", 0},
      {"0.3", 0},
      {"1", 23},                      // 10^23, between two doubles
      {"8.589973", 9},
      {"1", -400},
      {"1", 400},
      {"0", 0},
      {"000.000", 999999},
      {"5", -DECIMAL_ExponentLimit},
      {"5", DECIMAL_ExponentLimit},
      {"0.00000000000000000000000000000000000000000000000000000000000000001", 67},
      {"100000000000000000000000000000000000000000000000000000000000000000", -65},
  };
  for (const Decimal& d : cases) expect_as_mpfr(d);
}

TEST(DecimalNearest, AtAndAroundHalfWayBetweenDoubles) {
  std::vector<double> below = {1.0, 0x1p53, 0x1p-1022, 0x1.ffffffffffffep-1023, 0x1p-1074,
                               0x1p-1073, 0x1.0000000000001p-1050, 1e-300, 1e300, 1e22,
                               1e23, 0.1, 123456789.0, 0x1.fffffffffffffp1023};
  std::mt19937_64 random(20261221);
  for (int i = 0; i < 300; ++i) {
    // Any positive finite double, every binade alike.
    const std::uint64_t bits = random() & 0x7fffffffffffffff;
    const double x = BIT_Cast<double>(bits);
    if (std::isfinite(x)) below.push_back(x);
  }
  mpfr_t half_way;
  mpfr_init2(half_way, 64);
  for (double x : below) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    half_way_above(x, half_way);
    expect_around(half_way);
  }
  mpfr_clear(half_way);
}

// A mantissa of 260 digits, the longest an answer holds, and no exponent:
// near 10^259 the doubles are integers, and their half-way points too.
TEST(DecimalNearest, LongestMantissaAtHalfWay) {
  mpfr_t half_way;
  mpfr_t near;
  mpfr_init2(half_way, 1000);  // wide enough for a 260-digit integer
  mpfr_init2(near, 1000);
  for (double x : {1e259, 9.99e259, 3.3e259}) {
    SCOPED_TRACE(testing::Message() << x);
    half_way_above(x, half_way);
    for (long long offset : {0, 1, -1}) {
      mpfr_add_si(near, half_way, static_cast<long>(offset), MPFR_RNDN);
      const Decimal d = digits_of(near, 260, MPFR_RNDN);
      ASSERT_EQ(d.exponent, 0);
      expect_as_mpfr(d);
    }
  }
  mpfr_clear(near);
  mpfr_clear(half_way);
}

// Half-way between two floats the double is the half-way point itself, and
// the float ties to even; a text a little above stays there, one more than
// half a double's step above does not.
TEST(DecimalNearest, AtAndAroundHalfWayBetweenFloats) {
  std::vector<float> below = {1.0f, 0x1p-149f, 0x1p-126f, 0x1.fffffcp-127f, 0x1.fffffcp127f,
                              0x1.fffffep127f, 16777216.0f, 0.1f, 3.0f};
  std::mt19937 random(20261221);
  for (int i = 0; i < 300; ++i) {
    const float x = BIT_Cast<float>(static_cast<std::uint32_t>(random() & 0x7fffffff));
    if (std::isfinite(x)) below.push_back(x);
  }
  mpfr_t point;
  mpfr_t beyond;
  mpfr_init2(point, 80);
  mpfr_init2(beyond, 80);
  for (float x : below) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const double step = x == FLT_MAX ? 0x1p104
                                     : static_cast<double>(std::nextafter(x, HUGE_VALF)) -
                                           static_cast<double>(x);
    const double half_way = static_cast<double>(x) + step / 2.0;  // exact
    mpfr_set_d(point, half_way, MPFR_RNDN);
    expect_around(point);
    // Three quarters of a double's step above the half-way point.
    const double double_step = std::nextafter(half_way, HUGE_VAL) - half_way;
    mpfr_set_d(beyond, double_step * 0.75, MPFR_RNDN);
    mpfr_add(beyond, beyond, point, MPFR_RNDN);
    expect_as_mpfr(digits_of(beyond, 40, MPFR_RNDN));
  }
  mpfr_clear(beyond);
  mpfr_clear(point);
}

// Random texts of every length and reach: digits anywhere, a point
// anywhere, exponents over the whole double range and beyond it.
TEST(DecimalNearest, RandomTexts) {
  std::mt19937_64 random(1949);
  for (int i = 0; i < 100000; ++i) {
    const int length = random() % 4 == 0 ? 1 + static_cast<int>(random() % 250)
                                         : 1 + static_cast<int>(random() % 25);
    std::string mantissa;
    for (int k = 0; k < length; ++k) mantissa += static_cast<char>('0' + random() % 10);
    if (random() % 2 == 0) {
      mantissa.insert(random() % (mantissa.size() + 1), ".");
    }
    const long long exponent = static_cast<long long>(random() % 760) - 420;
    expect_as_mpfr({mantissa, exponent});
    if (HasFatalFailure()) return;
  }
}

// Every written form the reader takes, against MPFR's reading of the same
// number in its own form.
TEST(DecimalNearest, EveryWrittenForm) {
  struct Case {
    const char* answer;
    const char* number;
  };
  const Case cases[] = {
      {"+1.5", "1.5"},         {"-1.5", "-1.5"},     {"1.5E3", "1.5e3"},
      {"1.5e+3", "1.5e3"},     {"1.5D3", "1.5e3"},   {"1.5d-3", "1.5e-3"},
      {"1.5+3", "1.5e3"},      {"1.5-3", "1.5e-3"},  {".5", "0.5"},
      {"5.", "5"},             {"-0", "-0"},         {"-.1e-1", "-0.01"},
      {"+.1D+1", "1"},         {"0.1-0", "0.1"},     {"-1e-400", "-0"},
      {"-7.0064923216240861e-46", "-7.0064923216240861e-46"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const Read read = read_value(c.answer);
    ASSERT_EQ(read.status, -1) << FAKE().error;
    const float want = REFERENCE_NearestFloat(REFERENCE_NearestDouble(c.number));
    EXPECT_EQ(REFERENCE_Bits(read.value), REFERENCE_Bits(want));
  }
}

}  // namespace
