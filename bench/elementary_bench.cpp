// The elementary functions' time per call beside the platform library's,
// and the share of arguments each level of ours decides, band by band.
//
// Times are per call, over arguments like the computation's own (angles
// within two turns, arcsines over [-1, 1], arctangents over [-4, 4]):
// throughput, with independent calls, and latency, with each argument
// waiting for the result before it. Each is the minimum over the
// repetitions. Run it once as it is and once with
// GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX for the library's
// baseline variants in place of its FMA ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "elementary/elementary.h"
#include "support/elementary_bands.h"

namespace {

constexpr int argument_count = 4096;

std::vector<double> arguments(double low, double high) {
  std::mt19937_64 random(2026);
  std::vector<double> all(argument_count);
  for (double& x : all) x = DRAW_Uniform(random, low, high);
  return all;
}

struct Subject {
  const char* name;
  double (*ours)(double);
  double (*library)(double);
  double low;
  double high;
};

double ours_sin_cos(double x) {
  const ELEMENTARY_SineCosine both = ELEMENTARY_SinCos(x);
  return both.sin + both.cos;
}
double library_sin_cos(double x) { return std::sin(x) + std::cos(x); }
double library_sin(double x) { return std::sin(x); }
double library_cos(double x) { return std::cos(x); }
double library_asin(double x) { return std::asin(x); }
double library_atan(double x) { return std::atan(x); }

const Subject subjects[] = {
    {"sin", ELEMENTARY_Sin, library_sin, -12.6, 12.6},
    {"cos", ELEMENTARY_Cos, library_cos, -12.6, 12.6},
    {"sincos", ours_sin_cos, library_sin_cos, -12.6, 12.6},
    {"asin", ELEMENTARY_Asin, library_asin, -1.0, 1.0},
    {"atan", ELEMENTARY_Atan, library_atan, -4.0, 4.0},
};

void throughput(benchmark::State& state, double (*f)(double), const std::vector<double>* xs) {
  for (auto _ : state) {
    for (const double x : *xs) benchmark::DoNotOptimize(f(x));
  }
  state.SetItemsProcessed(state.iterations() * argument_count);
}

// Each argument waits for the previous result: adding 0 times a finite
// result leaves the argument as it is.
void latency(benchmark::State& state, double (*f)(double), const std::vector<double>* xs) {
  double result = 0.0;
  for (auto _ : state) {
    for (const double x : *xs) result = f(x + 0.0 * result);
  }
  benchmark::DoNotOptimize(result);
  state.SetItemsProcessed(state.iterations() * argument_count);
}

// Which level decides each argument of each band.
void print_level_shares() {
  std::printf("%-6s %-36s %9s %9s %9s\n", "", "band", "quick", "careful", "exact");
  std::mt19937_64 random(99);
  constexpr int draws = 200000;
  for (const DRAW_Band& band : DRAW_Bands()) {
    int decided[3] = {0, 0, 0};
    int estimated = 0;
    for (int i = 0; i < draws; ++i) {
      const double x = band.draw(random);
      if (!std::isfinite(x)) continue;
      const double a = std::fabs(x);
      const bool settled =
          band.f == ELEMENTARY_Function::Asin ? (a < 0x1p-26 || a >= 1.0)
          : band.f == ELEMENTARY_Function::Atan ? (a < 0x1p-27 || a > 0x1p53)
          : band.f == ELEMENTARY_Function::Cos ? a < 0x1p-27 : a < 0x1p-26;
      if (settled) continue;
      ++estimated;
      double result = 0.0;
      if (ELEMENTARY_Decide(ELEMENTARY_Quick(band.f, x), result)) {
        ++decided[0];
      } else if (ELEMENTARY_Decide(ELEMENTARY_Approximate(band.f, x), result)) {
        ++decided[1];
      } else {
        ++decided[2];
      }
    }
    static const char* names[] = {"sin", "cos", "asin", "atan"};
    const double n = std::max(estimated, 1);
    std::printf("%-6s %-36s %8.4f%% %8.4f%% %8.4f%%\n", names[static_cast<int>(band.f)],
                band.name, 100.0 * decided[0] / n, 100.0 * decided[1] / n,
                100.0 * decided[2] / n);
  }
  std::printf("(of %d arguments per band, those settled without computing left out)\n\n",
              draws);
}

}  // namespace

int main(int argc, char** argv) {
  print_level_shares();
  std::vector<std::vector<double>> all;
  all.reserve(std::size(subjects));
  for (const Subject& s : subjects) all.push_back(arguments(s.low, s.high));
  for (std::size_t i = 0; i < std::size(subjects); ++i) {
    const Subject& s = subjects[i];
    for (const bool ours : {true, false}) {
      const std::string who = ours ? "ours" : "library";
      double (*f)(double) = ours ? s.ours : s.library;
      for (const bool waits : {false, true}) {
        benchmark::RegisterBenchmark((std::string(s.name) + "/" + who + (waits ? "/latency" : "/throughput")).c_str(),
                                     waits ? latency : throughput, f, &all[i])
            ->Repetitions(7)
            ->ComputeStatistics("min", [](const std::vector<double>& v) {
              return *std::min_element(v.begin(), v.end());
            })
            ->ReportAggregatesOnly(true);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
