// Tests of the solar position.
#include "solar/solar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "elementary/bit_cast.h"
#include "fakes/platform-fake.h"

namespace {

std::uint32_t bits(float x) { return BIT_Cast<std::uint32_t>(x); }

struct Position {
  float latitude, longitude, year, day_of_year, decimal_hour;
  float elevation, azimuth;  // exact results, as stored
};

// Places and moments across seasons, hemispheres, the refraction threshold
// and the polar day.
constexpr Position positions[] = {
    {52.25f, 21.0f, 2004.0f, 173.0f, 12.0f, 57.1988602f, 216.441956f},
    {52.25f, 21.0f, 2004.0f, 173.0f, 4.0f, 12.9072857f, 68.1769104f},
    {52.25f, 21.0f, 2004.0f, 173.0f, 8.5f, 52.2965698f, 127.466782f},
    {52.25f, 21.0f, 2004.0f, 173.0f, 2.0f, -1.87390161f, 45.1762619f},
    {52.25f, 21.0f, 2004.0f, 173.0f, 0.0f, -11.6539927f, 19.2562428f},
    {52.25f, 21.0f, 2004.0f, 356.0f, 18.0f, -30.7278404f, 271.427887f},
    {52.25f, 21.0f, 2004.0f, 0.0f, 12.0f, 12.6620121f, 199.080261f},
    {0.0f, 0.0f, 2004.0f, 80.0f, 12.0f, 88.1642532f, 87.2873764f},
    {-33.9f, 151.2f, 2004.0f, 356.0f, 2.0f, 79.4358215f, 351.561035f},
    {-34.6f, -58.4f, 2004.0f, 173.0f, 15.0f, 30.5263062f, 14.7874975f},
    {78.2f, 15.6f, 2004.0f, 173.0f, 0.0f, 12.0835047f, 14.2069283f},
    {0.0f, 0.0f, 2000.0f, 1.0f, 12.0f, 66.9756927f, 178.060898f},
    // One minute apart across the refraction threshold: 2 h 16 min carries
    // the constant 0.56, 2 h 17 min the formula's 0.694.
    {52.25f, 21.0f, 2004.0f, 173.0f, 2.26666665f, -0.0897247791f, 48.3841209f},
    {52.25f, 21.0f, 2004.0f, 173.0f, 2.2833333f, 0.159225821f, 48.5827637f},
    // Day 172 at 24 h is day 173 at 0 h.
    {52.25f, 21.0f, 2004.0f, 172.0f, 24.0f, -11.6539927f, 19.2562428f},
    // A local sidereal time whose remainder by 24 is exactly 0 stays 0, not
    // 24: longitude / 15 cancels the Greenwich time exactly (found by
    // tools/boundaries/sidereal_zero.cpp).
    {52.25f, -0x1.1875f8p+8f, 2000.0f, 1.0f, 0x1.80001ap+3f, -10.9176636f, 247.067856f},
};

TEST(SolarAngles, MatchesEveryPositionBitForBit) {
  for (const Position& p : positions) {
    SCOPED_TRACE(testing::Message()
                 << p.latitude << " " << p.longitude << " " << p.year << " day "
                 << p.day_of_year << " hour " << p.decimal_hour);
    float latitude = p.latitude;
    float azimuth = -1.0f;
    float elevation = -1.0f;
    SOLAR_Angles(p.year, p.day_of_year, p.decimal_hour, latitude, p.longitude,
                 azimuth, elevation);
    EXPECT_EQ(bits(elevation), bits(p.elevation)) << elevation;
    EXPECT_EQ(bits(azimuth), bits(p.azimuth)) << azimuth;
  }
}

TEST(SolarAngles, LatitudeComesBackThroughRadians) {
  struct Case {
    float given, returned;
  };
  for (const Case c : {Case{60.0f, 60.0000038f}, Case{52.25f, 52.25f}}) {
    float latitude = c.given;
    float azimuth, elevation;
    SOLAR_Angles(2004.0f, 173.0f, 12.0f, latitude, 21.0f, azimuth, elevation);
    EXPECT_EQ(bits(latitude), bits(c.returned)) << c.given;
  }
}

// Near due east the cosine of the elevation, taken after the elevation is
// rounded to float, makes the azimuth's sine come out a hair above 1.
TEST(SolarAngles, SunNearDueEastIsNotADomainError) {
  float latitude = 52.25f;
  float azimuth, elevation;
  FAKE_Reset();
  const int status = FAKE_Run([&] {
    SOLAR_Angles(2004.0f, 173.0f, 5.93611097f, latitude, 21.0f, azimuth,
                 elevation);
  });
  EXPECT_EQ(status, -1) << FAKE().error;
  EXPECT_EQ(azimuth, 90.0f);
  EXPECT_NEAR(elevation, 30.2f, 0.05f);
}

TEST(SolarAngles, AbsurdInputsEndWithTheirReport) {
  struct Case {
    const char* name;
    float latitude, year;
    const char* report;
  };
  const Case cases[] = {
      {"latitude 1e21", 1e21f, 2004.0f,
       "\r\nrun-time error M6205: MATH\r\n- cos: TLOSS error\r\n"},
      {"year 3e38", 52.25f, 3e38f,
       "\r\nrun-time error M6104: MATH\r\n- floating-point error: "
       "overflow\r\n"},
      {"year 1e25", 52.25f, 1e25f,
       "\r\nrun-time error M6205: MATH\r\n- cos: TLOSS error\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FAKE_Reset();
    float latitude = c.latitude;
    float azimuth = 7.0f, elevation = 7.0f;
    EXPECT_EQ(FAKE_Run([&] {
                SOLAR_Angles(c.year, 173.0f, 12.0f, latitude, 21.0f, azimuth,
                             elevation);
              }),
              1);
    EXPECT_EQ(FAKE().error, c.report);
    EXPECT_EQ(FAKE().output, "");
  }
}

// Over the whole globe and day the results stay in their ranges and no
// rounding near the zenith or due east and west ends the run.
TEST(SolarAngles, StaysInRangeOverTheGlobe) {
  FAKE_Reset();
  int outside = 0;
  const int status = FAKE_Run([&] {
    for (float latitude = -90.0f; latitude <= 90.0f; latitude += 2.5f) {
      for (float day = 0.0f; day <= 366.0f; day += 30.5f) {
        for (float hour = 0.0f; hour <= 24.0f; hour += 0.25f) {
          float place = latitude;
          float azimuth, elevation;
          SOLAR_Angles(2004.0f, day, hour, place, 21.0f, azimuth, elevation);
          if (!(azimuth >= 0.0f && azimuth <= 360.0f && elevation >= -89.44f &&
                elevation <= 90.02f)) {
            ++outside;
          }
        }
      }
    }
  });
  EXPECT_EQ(status, -1) << FAKE().error;
  EXPECT_EQ(outside, 0);
}

}  // namespace
