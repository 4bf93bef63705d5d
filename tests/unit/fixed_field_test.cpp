// Tests of the fixed-point field.
#include "dialogue/fixed_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "elementary/bit_cast.h"

namespace {

std::string field(float value, int width, int decimals) {
  std::string text(static_cast<std::size_t>(width), '?');
  FIXED_Field(value, decimals, std::span<char>(text.data(), text.size()));
  return text;
}

TEST(FixedField, RoundsTheExactValueHalvesAwayFromZero) {
  struct Case {
    float value;
    int width, decimals;
    const char* text;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {0.5f, 6, 1, "    .5"},
      {-0.5f, 6, 1, "   -.5"},
      {0.04f, 6, 1, "    .0"},
      {-0.04f, 6, 1, "    .0"},
      {0.0f, 6, 1, "    .0"},
      {-0.0f, 6, 1, "    .0"},
      {0.05f, 6, 1, "    .1"},
      {0.96f, 6, 1, "   1.0"},
      {359.96f, 6, 1, " 360.0"},
      {9999.94f, 6, 1, "9999.9"},
      {9999.95f, 6, 1, "******"},
      {-999.94f, 6, 1, "-999.9"},
      {-999.95f, 6, 1, "******"},
      {0.25f, 6, 1, "    .3"},
      {-2.25f, 6, 1, "  -2.3"},
      {2.35f, 6, 1, "   2.3"},
      {57.1988602f, 6, 1, "  57.2"},
      {216.441956f, 6, 1, " 216.4"},
      {-11.6539927f, 6, 1, " -11.7"},
      {-100.0f, 6, 1, "-100.0"},
      // Seven significant digits at the most; further places show 0.
      {1234567.8f, 10, 1, " 1234568.0"},
      {0.1f, 12, 10, " .1000000000"},
      {98765432.0f, 11, 1, " 98765430.0"},
      {9999999.5f, 11, 1, " 10000000.0"},
      // No decimals: a point still ends the digits, a lone 0 only for zero.
      {57.5f, 4, 0, " 58."},
      {0.4f, 3, 0, " 0."},
      {-0.4f, 3, 0, " 0."},
      {3.4028235e38f, 6, 1, "******"},
      {1e-45f, 6, 1, "    .0"},
      // Subnormals, with enough places to show their first digits.
      {1e-45f, 50, 47, "  .00000000000000000000000000000000000000000000140"},
      {-1.1754942e-38f, 47, 44, " -.00000000000000000000000000000000000001175494"},
      // Whole numbers from 2^22 on, where the units digit is the last bit:
      // within seven digits it shows, beyond them it is rounded away.
      {4194305.0f, 10, 1, " 4194305.0"},
      {8388607.0f, 10, 1, " 8388607.0"},
      {16777215.0f, 11, 1, " 16777220.0"},
      // Powers of two from 2^54: seven significant digits, then zeros.
      {0x1p54f, 20, 1, " 18014400000000000.0"},
      {0x1p63f, 22, 1, " 9223372000000000000.0"},
      {0x1p127f, 41, 0, " 170141200000000000000000000000000000000."},
      // Decimals below 0 count as 0.
      {57.5f, 4, -1, " 58."},
      {-0.4f, 3, -3, " 0."},
      // Not finite: a fixed text, point-filled, with no sign.
      {inf, 6, 1, "1#INF."},
      {-inf, 6, 1, "1#INF."},
      {-nan, 6, 1, "1#IND."},
      {nan, 6, 1, "1#QNAN"},
      {BIT_Cast<float>(0x7FA00000u), 8, 1, "1#QNAN.."},
      {inf, 4, 1, "****"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.value << " F" << c.width << "." << c.decimals);
    EXPECT_EQ(field(c.value, c.width, c.decimals), c.text);
  }
}

// The C library prints a double's exact decimal expansion; rounding that
// text at one decimal, halves away from zero, is an independent oracle for
// every float below a million (where seven digits are never exceeded).
std::string oracle_field(float value) {
  char text[400];
  std::snprintf(text, sizeof text, "%.160f",
                std::fabs(static_cast<double>(value)));
  std::string digits(text);
  const std::size_t point = digits.find('.');
  const bool up = digits[point + 2] >= '5';
  digits = digits.substr(0, point) + digits[point + 1];
  for (std::size_t i = digits.size(); up && i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      break;
    }
    digits[i] = '0';
    if (i == 0) digits.insert(0, "1");
  }
  std::string integer = digits.substr(0, digits.size() - 1);
  integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
  const bool zero = integer.empty() && digits.back() == '0';
  const std::string shown =
      (std::signbit(value) && !zero ? "-" : "") + integer + "." + digits.back();
  return shown.size() > 6 ? std::string(6, '*')
                          : std::string(6 - shown.size(), ' ') + shown;
}

TEST(FixedField, AgreesWithTheExactDecimalExpansion) {
  int differ = 0;
  for (std::uint64_t bits = 0; bits < 0x100000000u; bits += 9973) {
    const float value = BIT_Cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value) || std::fabs(value) >= 1e6f) continue;
    if (field(value, 6, 1) != oracle_field(value) && ++differ <= 5) {
      ADD_FAILURE() << value << ": " << field(value, 6, 1) << " against "
                    << oracle_field(value);
    }
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
