// Calls SOLAR_Angles a given number of times over a table of moments, for
// counting its instructions with callgrind.
//
// Usage: solar_calls CALLS
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "moments.h"
#include "solar/solar.h"

int main(int argc, char** argv) {
  const long calls = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1200;
  double sum = 0.0;
  for (long i = 0; i < calls; ++i) {
    const BENCH_Moment& m =
        BENCH_Moments[static_cast<std::size_t>(i) % std::size(BENCH_Moments)];
    float latitude = m.latitude;
    float azimuth, elevation;
    SOLAR_Angles(m.year, m.day_of_year, m.decimal_hour, latitude, m.longitude,
                 azimuth, elevation);
    sum += static_cast<double>(azimuth) + static_cast<double>(elevation);
  }
  std::printf("%ld calls, checksum %.6f\n", calls, sum);
}
