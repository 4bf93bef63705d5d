// Tests of the calendar reduction.
#include "solar/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "elementary/bit_cast.h"
#include "fakes/platform-fake.h"

namespace {

// Checks the reduction of a calendar date to a day of the year and of a clock time to decimal
// hours. Both calls answer through a reference argument, so each test first fills it with a marker
// and then looks at what was left there. Results are compared as bit patterns, since == would take
// -0 for 0.
std::uint32_t bits(float x) { return BIT_Cast<std::uint32_t>(x); }

TEST(DayNumber, ReducesDatesToTheDayOfYear) {
  struct Case {
    float year, month, day, day_of_year;
  };
  // The day is added as given, with no check against the month's length: 31 February 2003 gives 31
  // + 31 = 62.
  const Case cases[] = {
      {2004.0f, 2.0f, 29.0f, 60.0f},   {2004.0f, 12.0f, 31.0f, 366.0f},
      {2003.0f, 12.0f, 31.0f, 365.0f}, {2004.0f, 6.0f, 21.0f, 173.0f},
      {2003.0f, 2.0f, 31.0f, 62.0f},  // counted on into March
      {1900.0f, 3.0f, 1.0f, 61.0f},   // every fourth year is a leap year
      {2100.0f, 3.0f, 1.0f, 61.0f},    {-4.0f, 3.0f, 1.0f, 61.0f},  // fmod -0
      {2004.5f, 3.0f, 1.0f, 60.0f},  // a fractional year is common
      {2003.0f, 3.0f, 1.5f, 60.5f},    {2003.0f, 1.0f, 45.0f, 45.0f},
      {2003.0f, 6.0f, 0.0f, 151.0f},   {2003.0f, 1.0f, -0.0f, -0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.year << "-" << c.month << "-" << c.day);
    float day_of_year = 1234.0f;
    DAY_Number(c.year, c.month, c.day, day_of_year);
    EXPECT_EQ(bits(day_of_year), bits(c.day_of_year)) << day_of_year;
  }
}

TEST(DayNumber, LeavesTheDayOfYearForAMonthThatSelectsNone) {
  // Fractions inside 1 to 12 select no month either; they are not rounded to a neighbour.
  for (float month : {13.0f, 0.0f, 2.5f, 6.5f, 12.5f, 0.5f, -1.0f, NAN}) {
    float day_of_year = 7.0f;
    DAY_Number(2004.0f, month, 21.0f, day_of_year);
    EXPECT_EQ(day_of_year, 7.0f) << month;
  }
}

TEST(DayDecimalHour, RoundsOnceAfterTheSum) {
  struct Case {
    float hour, minutes, seconds, decimal_hour;
  };
  // Minutes of 60 or below zero simply enter the sum: 11 h 60 min gives 12, and -30 min gives
  // -0.5.
  const Case cases[] = {
      {16.0f, 45.0f, 30.0f, 16.7583332f}, {5.0f, 56.0f, 10.0f, 5.93611097f},
      {15.0f, 19.0f, 7.0f, 15.3186111f},  {11.0f, 60.0f, 0.0f, 12.0f},
      {0.0f, -30.0f, 0.0f, -0.5f},        {23.0f, 59.0f, 59.9f, 23.9999714f},
      {2.0f, 16.0f, 0.0f, 2.26666665f},   {2.0f, 17.0f, 0.0f, 2.2833333f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << " h " << c.minutes << " min "
                                    << c.seconds << " s");
    float decimal_hour = -1.0f;
    DAY_DecimalHour(c.hour, c.minutes, c.seconds, decimal_hour);
    EXPECT_EQ(bits(decimal_hour), bits(c.decimal_hour)) << decimal_hour;
  }
}

TEST(DayDecimalHour, OverflowEndsTheRun) {
  FAKE_Reset();
  float decimal_hour = 0.0f;
  // Each argument fits a float, but 3.4e38 + 1e38 / 60 is about 3.417e38, above the largest float,
  // about 3.403e38.
  EXPECT_EQ(
      FAKE_Run([&] { DAY_DecimalHour(3.4e38f, 1e38f, 0.0f, decimal_hour); }),
      1);
  EXPECT_EQ(FAKE().error,
            "\r\nrun-time error M6104: MATH\r\n- floating-point error: "
            "overflow\r\n");
}

}  // namespace
