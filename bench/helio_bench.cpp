// Benchmarks of the computation and the console's hot routines.
#include <benchmark/benchmark.h>

#include <iterator>
#include <span>
#include <string>

#include "dialogue/console.h"
#include "dialogue/number_input.h"
#include "fakes/platform-fake.h"
#include "solar/calendar.h"
#include "solar/solar.h"

namespace {

struct Moment {
  float latitude, longitude, year, day_of_year, decimal_hour;
};

// Realistic places and moments: seasons, both hemispheres, day and night.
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

void BM_SolarAngles(benchmark::State& state) {
  for (auto _ : state) {
    for (const Moment& m : moments) {
      float latitude = m.latitude;
      float azimuth, elevation;
      SOLAR_Angles(m.year, m.day_of_year, m.decimal_hour, latitude,
                   m.longitude, azimuth, elevation);
      benchmark::DoNotOptimize(azimuth);
      benchmark::DoNotOptimize(elevation);
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(std::size(moments)));
}
BENCHMARK(BM_SolarAngles);

void BM_DayNumber(benchmark::State& state) {
  float day_of_year = 0.0f;
  for (auto _ : state) {
    for (int month = 1; month <= 13; ++month) {
      const float m = static_cast<float>(month);
      DAY_Number(2004.0f, m, 21.0f, day_of_year);
      benchmark::DoNotOptimize(day_of_year);
    }
  }
  state.SetItemsProcessed(state.iterations() * 13);
}
BENCHMARK(BM_DayNumber);

void BM_FixedField(benchmark::State& state) {
  const float values[] = {57.1988602f, 216.441956f, -11.6539927f, 0.25f,
                          359.96f,     -0.04f,      9999.95f,     1e-30f};
  char field[6];
  for (auto _ : state) {
    for (float value : values) {
      FIXED_Field(value, 1, std::span<char>(field));
      benchmark::DoNotOptimize(field);
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(std::size(values)));
}
BENCHMARK(BM_FixedField);

// The number reader converting a table of answers from redirected input,
// through the fake platform (whose scripted input costs a little too).
void BM_ReadNumber(benchmark::State& state) {
  const std::string answers =
      "52.25\n21\n2004\n6\n21\n12\n0\n0\n1.5D+2\n5-2\n3*52\n-0\n"
      "3.4028234e38\n1e-50\n  52  \n52,5\n";
  constexpr int count = 16;
  for (auto _ : state) {
    FAKE_Reset();
    CONSOLE_Open();
    FAKE_Stream(answers);
    for (int i = 0; i < count; ++i) {
      float value = 0.0f;
      CONSOLE_ReadNumber(value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadNumber);

}  // namespace

BENCHMARK_MAIN();
