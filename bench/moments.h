// Realistic places and moments for timing the solar computation: seasons,
// both hemispheres, day and night, 1960 to 2099.
#ifndef HELIO_BENCH_MOMENTS_H_
#define HELIO_BENCH_MOMENTS_H_

struct BENCH_Moment {
  float latitude, longitude, year, day_of_year, decimal_hour;
};

constexpr BENCH_Moment BENCH_Moments[] = {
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

#endif  // HELIO_BENCH_MOMENTS_H_
