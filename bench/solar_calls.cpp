// Calls SOLAR_Angles a given number of times over a table of moments, for
// counting its instructions with callgrind.
//
// Usage: solar_calls CALLS
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "solar/solar.h"

namespace {

struct Moment {
  float latitude, longitude, year, day_of_year, decimal_hour;
};

constexpr Moment moments[] = {
    {52.25f, 21.0f, 2004.0f, 173.0f, 12.0f},
    {52.25f, 21.0f, 2004.0f, 173.0f, 4.0f},
    {52.25f, 21.0f, 2004.0f, 356.0f, 18.0f},
    {0.0f, 0.0f, 2004.0f, 80.0f, 12.0f},
    {-33.9f, 151.2f, 2004.0f, 356.0f, 2.0f},
    {-34.6f, -58.4f, 2004.0f, 173.0f, 15.0f},
    {78.2f, 15.6f, 2004.0f, 173.0f, 0.0f},
    {40.7f, -74.0f, 2021.0f, 45.5f, 20.25f},
    {35.7f, 139.7f, 1987.0f, 300.0f, 3.5f},
    {-1.3f, 36.8f, 2050.0f, 210.0f, 9.75f},
    {64.1f, -21.9f, 1960.0f, 1.0f, 11.0f},
    {-45.9f, 170.5f, 2099.0f, 365.0f, 23.9f},
};

}  // namespace

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1200;
  double sum = 0.0;
  for (long i = 0; i < calls; ++i) {
    const Moment& m = moments[static_cast<unsigned long>(i) % std::size(moments)];
    float latitude = m.latitude;
    float azimuth, elevation;
    SOLAR_Angles(m.year, m.day_of_year, m.decimal_hour, latitude, m.longitude,
                 azimuth, elevation);
    sum += static_cast<double>(azimuth) + static_cast<double>(elevation);
  }
  std::printf("%ld calls, checksum %.6f\n", calls, sum);
}
