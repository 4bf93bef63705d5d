// Benchmarks of the computation and the console's hot routines.
#include <benchmark/benchmark.h>

#include <iterator>
#include <span>
#include <string>

#include "dialogue/console.h"
#include "dialogue/fixed_field.h"
#include "dialogue/number_input.h"
#include "fakes/platform-fake.h"
#include "moments.h"
#include "solar/calendar.h"
#include "solar/solar.h"

namespace {

// One iteration is a pass over the whole moment table, so items are counted as iterations times
// the table's size and the reported rate is per SOLAR_Angles call.
void BM_SolarAngles(benchmark::State& state) {
  for (auto _ : state) {
    for (const BENCH_Moment& m : BENCH_Moments) {
      // The table is constexpr, so each call gets a fresh modifiable copy of the latitude.
      float latitude = m.latitude;
      float azimuth, elevation;
      SOLAR_Angles(m.year, m.day_of_year, m.decimal_hour, latitude, m.longitude,
                   azimuth, elevation);
      benchmark::DoNotOptimize(azimuth);
      benchmark::DoNotOptimize(elevation);
    }
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<int64_t>(std::size(BENCH_Moments)));
}
BENCHMARK(BM_SolarAngles);

void BM_DayNumber(benchmark::State& state) {
  float day_of_year = 0.0f;
  for (auto _ : state) {
    // Runs one past December; the item count below repeats this 13 and must change with it.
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
  // Rounding cases at one decimal: 359.96 carries to 360.0, -0.04 rounds to zero from below, and
  // 9999.95f rounds to 10000.0, seven characters for a six-character field.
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
  // Sixteen lines, matching count below.
  const std::string answers =
      "52.25\n21\n2004\n6\n21\n12\n0\n0\n1.5D+2\n5-2\n3*52\n-0\n"
      "3.4028234e38\n1e-50\n  52  \n52,5\n";
  constexpr int count = 16;
  for (auto _ : state) {
    // CONSOLE_Open empties the channel's buffer, so no bytes left from the previous pass are read.
    // This setup is timed too, its cost spread over the sixteen reads.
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
