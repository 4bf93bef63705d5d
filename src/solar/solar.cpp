// Solar position.
//
// Every named quantity is a float; every expression is evaluated in double
// from floats and float constants. "Stored" below means rounded to float
// through MATH_Store; where a step goes on from the unrounded double, the
// double is kept in a local of its own.
//
// Every sine, cosine, arcsine and arctangent is the computation's own,
// correctly rounded, so no platform library changes a result bit. Only the
// latitude and the obliquity can grow to 2^63 radians, where a sine or
// cosine loses every bit, so only their sines and cosines go through the
// checked functions; every other angle is normalised or comes from an
// arcsine and is far inside that bound. The remainder and the truncation
// (MATH_Remainder and MATH_Truncate, as fmod and trunc) are exact: the
// remainder is representable and truncation drops bits only.
#include "solar/solar.h"

#include <algorithm>
#include <cmath>

#include "elementary/elementary.h"
#include "solar/checked_math.h"

namespace {

constexpr double wide(float x) { return static_cast<double>(x); }

// The constants of the formula, each the float nearest its decimal.
constexpr float base_year = 1949.0f;
constexpr float leap_cycle = 4.0f;
constexpr float days_per_year = 365.0f;
constexpr float day_zero_count = 32916.5f;  // day 0 of 1949 at 0 h
constexpr float epoch_count = 51545.0f;     // 2000 January 1 at 12 h
constexpr float hours_per_day = 24.0f;
constexpr float mean_longitude_rate = 0.9856474f;  // degrees per day
constexpr float mean_longitude_epoch = 280.46f;
constexpr float mean_anomaly_rate = 0.9856003f;  // degrees per day
constexpr float mean_anomaly_epoch = 357.528f;
constexpr float centre_first = 1.915f;  // degrees
constexpr float centre_second = 0.02f;  // degrees
constexpr float obliquity_epoch = 23.429f;
constexpr float obliquity_rate = 0.0000004f;  // degrees per day
constexpr float sidereal_epoch = 6.697375f;   // hours
constexpr float sidereal_rate = 0.06570982f;  // hours per day
constexpr float degrees_per_hour = 15.0f;
constexpr float full_circle = 360.0f;
constexpr float half_circle = 180.0f;
constexpr float refraction_threshold = -0.56f;  // degrees
constexpr float refraction_below = 0.56f;       // correction at or below it
constexpr float refraction_scale = 3.51561f;
constexpr float refraction_constant = 0.1594f;
constexpr float refraction_linear = 0.0196f;
constexpr float refraction_square = 0.00002f;
constexpr float refraction_denominator_linear = 0.505f;
constexpr float refraction_denominator_square = 0.0845f;
constexpr float pi_factor = 4.0f;  // pi = 4 atan(1)
// Exact in float as in double, so they are kept wide.
constexpr double two = 2.0;  // 2 pi; twice the mean anomaly
constexpr double one = 1.0;  // atan(1); the refraction denominator's term
constexpr double zero = 0.0;  // what every sign test compares with

// The circle constants: pi, 2 pi and the degree-to-radian factor, each
// rounded to float once.
struct Circle {
  float pi;
  float two_pi;
  float rad;
};

Circle circle_constants() {
  const double pi = ELEMENTARY_Atan(one) * wide(pi_factor);
  Circle circle{};
  circle.pi = MATH_Store(pi);
  circle.two_pi = MATH_Store(pi * two);  // from the unrounded pi
  circle.rad = MATH_Store(wide(circle.pi) / wide(half_circle));
  return circle;
}

// Computed once, before the first call, and kept widened for the sums.
const Circle circle = circle_constants();
const double pi = wide(circle.pi);
const double two_pi = wide(circle.two_pi);
const double rad = wide(circle.rad);

// Brings a value into [0, modulus]: the remainder keeps the value's sign and
// a negative one is raised by the modulus, rounded again.
float normalised(double value, float modulus) {
  const double remainder = MATH_Remainder(value, wide(modulus));  // exact
  float stored = MATH_Store(remainder);
  if (remainder < zero) {
    stored = MATH_Store(wide(stored) + wide(modulus));
  }
  return stored;
}

// Rounding can carry an arcsine's argument a few units past 1; such an
// argument means the angle at the end of the range, not a domain error.
double clamped_asin(double x) { return MATH_Asin(std::clamp(x, -1.0, 1.0)); }

// Time since the epoch: days from 2000 January 1 at 12 h, kept unrounded
// for the mean longitude and stored for everything else.
struct Moment {
  double exact;
  float time;
};

Moment moment_of(float year, float day_of_year, double hour) {
  // Year offset and leap days; the count truncates toward zero.
  const double offset_exact = wide(year) - wide(base_year);
  const float year_offset = MATH_Store(offset_exact);
  const float leap_days =
      MATH_Store(MATH_Truncate(offset_exact / wide(leap_cycle)));  // exact
  const double exact = ((((hour / wide(hours_per_day) +
                           wide(year_offset) * wide(days_per_year)) +
                          wide(day_of_year)) +
                         wide(leap_days)) +
                        wide(day_zero_count)) -
                       wide(epoch_count);
  return {exact, MATH_Store(exact)};
}

// Where the Sun stands on the celestial sphere, radians.
struct Equatorial {
  float right_ascension;
  float declination;
};

Equatorial equatorial_of(const Moment& moment) {
  const float time = moment.time;

  // Mean longitude, from the unrounded time.
  const float mean_longitude = normalised(
      moment.exact * wide(mean_longitude_rate) + wide(mean_longitude_epoch),
      full_circle);

  // Mean anomaly, in degrees and then in radians.
  const float anomaly_degrees = normalised(
      wide(time) * wide(mean_anomaly_rate) + wide(mean_anomaly_epoch),
      full_circle);
  const double anomaly_exact = wide(anomaly_degrees) * rad;
  const float mean_anomaly = MATH_Store(anomaly_exact);

  // Ecliptic longitude; the double angle goes on from the unrounded anomaly.
  const double second_term =
      ELEMENTARY_Sin(anomaly_exact * two) * wide(centre_second);
  const double first_term =
      ELEMENTARY_Sin(wide(mean_anomaly)) * wide(centre_first);
  const float ecliptic_degrees = normalised(
      (second_term + first_term) + wide(mean_longitude), full_circle);

  // Obliquity of the ecliptic, degrees.
  const float obliquity_degrees =
      MATH_Store(wide(obliquity_epoch) - wide(time) * wide(obliquity_rate));

  // Right ascension, in the quadrant of its numerator and denominator.
  const float ecliptic = MATH_Store(rad * wide(ecliptic_degrees));
  const double obliquity_exact = rad * wide(obliquity_degrees);
  const float obliquity = MATH_Store(obliquity_exact);
  const double cos_obliquity = MATH_Cos(obliquity_exact);
  const ELEMENTARY_SineCosine of_ecliptic = ELEMENTARY_SinCos(wide(ecliptic));
  const double sin_ecliptic = of_ecliptic.sin;
  const float numerator = MATH_Store(cos_obliquity * sin_ecliptic);
  const double denominator_exact = of_ecliptic.cos;
  const float denominator = MATH_Store(denominator_exact);
  float right_ascension =
      MATH_Store(ELEMENTARY_Atan(wide(numerator) / denominator_exact));
  if (wide(denominator) < zero) {
    right_ascension = MATH_Store(wide(right_ascension) + pi);
  } else if (wide(numerator) < zero) {
    right_ascension = MATH_Store(wide(right_ascension) + two_pi);
  }

  // Declination.
  const double sin_obliquity = MATH_Sin(wide(obliquity));
  const float declination =
      MATH_Store(clamped_asin(sin_obliquity * sin_ecliptic));
  return {right_ascension, declination};
}

// The hour angle, radians in [-pi, pi], from the Greenwich and local mean
// sidereal time, hours.
float hour_angle_of(const Moment& moment, double hour, float longitude,
                    float right_ascension) {
  const float greenwich = normalised(
      (wide(moment.time) * wide(sidereal_rate) + hour) + wide(sidereal_epoch),
      hours_per_day);
  const float local_hours =
      normalised(wide(longitude) / wide(degrees_per_hour) + wide(greenwich),
                 hours_per_day);
  const double local_exact = (wide(local_hours) * rad) * wide(degrees_per_hour);
  float hour_angle = MATH_Store(local_exact - wide(right_ascension));

  // Two separate tests.
  if (-circle.pi > hour_angle) {
    hour_angle = MATH_Store(two_pi + wide(hour_angle));
  }
  if (hour_angle > circle.pi) {
    hour_angle = MATH_Store(wide(hour_angle) - two_pi);
  }
  return hour_angle;
}

// The geometric elevation and the azimuth, radians.
struct Horizon {
  float elevation;
  float azimuth;
};

Horizon horizon_of(float latitude, float declination, float hour_angle) {
  const ELEMENTARY_SineCosine of_latitude = MATH_SinCos(wide(latitude));
  const ELEMENTARY_SineCosine of_declination = ELEMENTARY_SinCos(wide(declination));
  const ELEMENTARY_SineCosine of_hour_angle = ELEMENTARY_SinCos(wide(hour_angle));
  const double cos_latitude = of_latitude.cos;
  const double sin_latitude = of_latitude.sin;
  const double cos_declination = of_declination.cos;
  const double sin_declination = of_declination.sin;
  const double cos_hour_angle = of_hour_angle.cos;

  const float elevation = MATH_Store(
      clamped_asin((cos_latitude * cos_declination) * cos_hour_angle +
                   sin_latitude * sin_declination));

  // Azimuth from its sine, then into its quadrant.
  const double sin_hour_angle = of_hour_angle.sin;
  const ELEMENTARY_SineCosine of_elevation = ELEMENTARY_SinCos(wide(elevation));
  float azimuth = MATH_Store(
      clamped_asin(-((cos_declination * sin_hour_angle) / of_elevation.cos)));
  const double quadrant = sin_declination - of_elevation.sin * sin_latitude;
  if (quadrant < zero) {
    azimuth = MATH_Store(pi - wide(azimuth));
  } else if (wide(azimuth) < zero) {
    // The azimuth still comes straight from the arcsine, within pi/2 of 0
    // (its float one unit past it at the most), where a sine has the sign
    // of its angle: the test of the sine is the test of the angle.
    azimuth = MATH_Store(wide(azimuth) + two_pi);
  }
  return {elevation, azimuth};
}

// The elevation in degrees with its refraction correction. The branch is
// decided on the elevation as stored in degrees.
float refracted(float elevation_degrees) {
  float correction = refraction_below;
  if (elevation_degrees > refraction_threshold) {
    const double e = wide(elevation_degrees);  // e * e: its exact square, rounded once
    const double numerator_sum =
        ((e * e) * wide(refraction_square) + e * wide(refraction_linear)) +
        wide(refraction_constant);
    const double denominator_sum =
        ((e * e) * wide(refraction_denominator_square) +
         e * wide(refraction_denominator_linear)) +
        one;
    correction =
        MATH_Store(numerator_sum * wide(refraction_scale) / denominator_sum);
  }
  return MATH_Store(wide(elevation_degrees) + wide(correction));
}

}  // namespace

void SOLAR_Angles(const float& year, const float& day_of_year,
                  const float& decimal_hour, float& latitude,
                  const float& longitude, float& azimuth, float& elevation) {
  const double hour = wide(decimal_hour);  // read once, used twice
  const Moment moment = moment_of(year, day_of_year, hour);
  const Equatorial sky = equatorial_of(moment);
  const float hour_angle =
      hour_angle_of(moment, hour, longitude, sky.right_ascension);
  // The latitude in radians, for the horizon and back to degrees.
  const float latitude_radians = MATH_Store(wide(latitude) * rad);
  const Horizon horizon = horizon_of(latitude_radians, sky.declination, hour_angle);
  elevation = refracted(MATH_Store(wide(horizon.elevation) / rad));
  azimuth = MATH_Store(wide(horizon.azimuth) / rad);
  latitude = MATH_Store(wide(latitude_radians) / rad);
}
