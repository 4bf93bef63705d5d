// Searches for answers that bring the local mean sidereal time to a
// remainder of exactly 0 in its normalisation to [0, 24]: on 2000 January 1
// (day of year 1), for a decimal hour h, the Greenwich mean sidereal time g
// is formed as the computation forms it, and the longitude -15 g is kept
// when it is a float that divided by 15 gives -g again, so that
// longitude / 15 + g is exactly 0. Prints "hour longitude" for each, then
// the computation's results for them, which a test can pin.
//
//   sidereal_zero [COUNT [FIRST-HOUR]]
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "solar/solar.h"

int main(int argc, char** argv) {
  const int wanted = argc > 1 ? std::atoi(argv[1]) : 3;
  int found = 0;
  const float first = argc > 2 ? std::strtof(argv[2], nullptr) : 0.0f;
  for (float h = first; h < 24.0f && found < wanted; h = std::nextafter(h, 24.0f)) {
    const double hour = static_cast<double>(h);
    // Year 2000, day 1: the day count less the epoch's is h / 24 - 0.5.
    const float time = static_cast<float>(
        ((((hour / 24.0 + 51.0 * 365.0) + 1.0) + 12.0) + 32916.5) - 51545.0);
    const double raw = (static_cast<double>(time) * static_cast<double>(0.06570982f) + hour) +
                       static_cast<double>(6.697375f);
    const double remainder = std::fmod(raw, 24.0);
    float g = static_cast<float>(remainder);
    if (remainder < 0.0) g = static_cast<float>(static_cast<double>(g) + 24.0);
    const double wide_longitude = -15.0 * static_cast<double>(g);
    const float longitude = static_cast<float>(wide_longitude);
    if (static_cast<double>(longitude) != wide_longitude) continue;
    if (static_cast<double>(longitude) / 15.0 + static_cast<double>(g) != 0.0) continue;
    float latitude = 52.25f, azimuth = 0.0f, elevation = 0.0f;
    SOLAR_Angles(2000.0f, 1.0f, h, latitude, longitude, azimuth, elevation);
    std::printf("hour %.9g (%a) longitude %.9g (%a): elevation %.9g azimuth %.9g\n",
                static_cast<double>(h), static_cast<double>(h), static_cast<double>(longitude),
                static_cast<double>(longitude), static_cast<double>(elevation),
                static_cast<double>(azimuth));
    ++found;
  }
  return found > 0 ? 0 : 1;
}
