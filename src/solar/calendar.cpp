// Calendar reduction.
#include "solar/calendar.h"

#include "solar/checked_math.h"

namespace {

// Days before the first of March to December, February's length left out:
// the day of year of March 1 is (1 + February) + 31.
constexpr float after_february[] = {31.0f,  62.0f,  92.0f,  123.0f, 153.0f,
                                    184.0f, 215.0f, 245.0f, 276.0f, 306.0f};

}  // namespace

void DAY_Number(const float& year, const float& month, const float& day,
                float& day_of_year) {
  // Every year divisible by 4 is a leap year; a remainder of -0 counts too.
  const float february =
      MATH_Remainder(static_cast<double>(year), 4.0) == 0.0 ? 29.0f : 28.0f;

  // Each test by itself; the month equals at most one of them.
  if (month == 1.0f) day_of_year = day;  // copied, no arithmetic
  if (month == 2.0f) {
    day_of_year = MATH_Store(static_cast<double>(day) + 31.0);
  }
  for (int m = 3; m <= 12; ++m) {
    if (month == static_cast<float>(m)) {
      day_of_year = MATH_Store(
          (static_cast<double>(day) + static_cast<double>(february)) +
          static_cast<double>(after_february[m - 3]));
    }
  }
}

void DAY_DecimalHour(const float& hour, const float& minutes,
                     const float& seconds, float& decimal_hour) {
  constexpr float minutes_per_hour = 60.0f;
  constexpr float seconds_per_hour = 3600.0f;
  decimal_hour = MATH_Store(
      (static_cast<double>(minutes) / static_cast<double>(minutes_per_hour) +
       static_cast<double>(seconds) / static_cast<double>(seconds_per_hour)) +
      static_cast<double>(hour));
}
