// The elementary functions' time per call beside the platform library's,
// the share of arguments each level of ours decides, band by band, and what
// the accurate level saves behind the quick one.
//
// Times are per call, on two sets of arguments: those that twelve
// SOLAR_Angles calls give each function (solar_arguments.inc, recorded from
// the computation), and arguments like them spread evenly (angles within
// two turns, arcsines over [-1, 1], arctangents over [-4, 4]). The mix is
// one SOLAR_Angles call's worth: 3 sines, 1 cosine, 5 sines and cosines
// together, 3 arcsines and 1 arctangent. Each is timed for throughput, with
// independent calls, and latency, with each argument waiting for the result
// before it, as the minimum over many repetitions. Run it once as it is and
// once with GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX for the
// library's baseline variants in place of its FMA ones
// (tools/time_elementary.py runs both and puts them side by side);
// --library-only leaves out our own functions and the level counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "elementary/elementary.h"
#include "support/elementary_bands.h"

namespace {

enum class BENCH_Kind { Sin, Cos, SinCos, Asin, Atan };
struct BENCH_Call {
  BENCH_Kind kind;
  double x;
};
#include "solar_arguments.inc"

constexpr int argument_count = 4096;
constexpr int solar_calls = 12;  // the SOLAR_Angles calls the recorded arguments come from

std::vector<double> arguments(double low, double high) {
  std::mt19937_64 random(2026);
  std::vector<double> all(argument_count);
  for (double& x : all) x = DRAW_Uniform(random, low, high);
  return all;
}

std::vector<double> solar_arguments(BENCH_Kind kind) {
  std::vector<double> all;
  for (const BENCH_Call& call : BENCH_SolarCalls) {
    if (call.kind == kind) all.push_back(call.x);
  }
  return all;
}

struct Subject {
  const char* name;
  BENCH_Kind kind;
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
    {"sin", BENCH_Kind::Sin, ELEMENTARY_Sin, library_sin, -12.6, 12.6},
    {"cos", BENCH_Kind::Cos, ELEMENTARY_Cos, library_cos, -12.6, 12.6},
    {"sincos", BENCH_Kind::SinCos, ours_sin_cos, library_sin_cos, -12.6, 12.6},
    {"asin", BENCH_Kind::Asin, ELEMENTARY_Asin, library_asin, -1.0, 1.0},
    {"atan", BENCH_Kind::Atan, ELEMENTARY_Atan, library_atan, -4.0, 4.0},
};

// What a benchmark calls: one function or several, each over its own
// arguments, and how many items (calls, or SOLAR_Angles calls for the mix)
// one pass over them makes.
struct Work {
  std::vector<std::pair<double (*)(double), std::vector<double>>> parts;
  long items;
};

void throughput(benchmark::State& state, const Work* work) {
  for (auto _ : state) {
    for (const auto& [f, xs] : work->parts) {
      for (const double x : xs) benchmark::DoNotOptimize(f(x));
    }
  }
  state.SetItemsProcessed(state.iterations() * work->items);
  state.counters["items"] = static_cast<double>(work->items);
}

// Each argument waits for the previous result: adding 0 times a finite
// result leaves the argument as it is.
void latency(benchmark::State& state, const Work* work) {
  double result = 0.0;
  for (auto _ : state) {
    for (const auto& [f, xs] : work->parts) {
      for (const double x : xs) result = f(x + 0.0 * result);
    }
  }
  benchmark::DoNotOptimize(result);
  state.SetItemsProcessed(state.iterations() * work->items);
  state.counters["items"] = static_cast<double>(work->items);
}

// Which level decides each argument of each band.
void print_level_shares() {
  std::printf("%-6s %-36s %9s %9s %9s\n", "", "band", "quick", "accurate", "exact");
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

// f(x) as the public functions find it, through the three levels in turn,
// and with the exact way alone behind the quick level.
double through_accurate(ELEMENTARY_Function f, double x) {
  double result = 0.0;
  if (ELEMENTARY_Decide(ELEMENTARY_Quick(f, x), result)) return result;
  if (ELEMENTARY_Decide(ELEMENTARY_Approximate(f, x), result)) return result;
  return ELEMENTARY_Exact(f, x);
}
double exact_behind_quick(ELEMENTARY_Function f, double x) {
  double result = 0.0;
  if (ELEMENTARY_Decide(ELEMENTARY_Quick(f, x), result)) return result;
  return ELEMENTARY_Exact(f, x);
}

using Way = double (*)(ELEMENTARY_Function, double);

// The least time per call of each way over the arguments, in ns, of rounds
// that take the ways in turn.
std::vector<double> least_times(const std::vector<Way>& ways, ELEMENTARY_Function f,
                                const std::vector<double>& xs, int rounds) {
  std::vector<double> least(ways.size(), 1e300);
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t i = 0; i < ways.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      for (const double x : xs) benchmark::DoNotOptimize(ways[i](f, x));
      const std::chrono::duration<double, std::nano> took =
          std::chrono::steady_clock::now() - start;
      least[i] = std::min(least[i], took.count() / static_cast<double>(xs.size()));
    }
  }
  return least;
}

// What the accurate level saves: on evenly spread arguments, the time per
// call through the three levels beside the exact way alone behind the quick
// level, and what each costs on the arguments the quick level leaves.
void print_accurate_level_cost() {
  constexpr int count = 1 << 21;
  constexpr int rounds = 25;
  std::printf("the accurate level's worth, on %d evenly spread arguments per function, "
              "least of %d rounds:\n", count, rounds);
  std::printf("%-5s %10s %20s %14s %26s %11s %9s %22s\n", "", "quick left", "accurate left",
              "3 levels ns", "exact behind quick ns", "accurate ns", "exact ns",
              "from the parts ns");
  std::mt19937_64 random(35);
  for (const Subject& s : subjects) {
    if (s.kind == BENCH_Kind::SinCos) continue;
    const ELEMENTARY_Function f = s.kind == BENCH_Kind::Sin    ? ELEMENTARY_Function::Sin
                                  : s.kind == BENCH_Kind::Cos  ? ELEMENTARY_Function::Cos
                                  : s.kind == BENCH_Kind::Asin ? ELEMENTARY_Function::Asin
                                                               : ELEMENTARY_Function::Atan;
    std::vector<double> xs(count);
    for (double& x : xs) x = DRAW_Uniform(random, s.low, s.high);
    std::vector<double> left;  // the arguments the quick level leaves
    int accurate_left = 0;
    int differ = 0;
    for (const double x : xs) {
      double result = 0.0;
      if (ELEMENTARY_Decide(ELEMENTARY_Quick(f, x), result)) continue;
      left.push_back(x);
      if (!ELEMENTARY_Decide(ELEMENTARY_Approximate(f, x), result)) ++accurate_left;
      const double both = through_accurate(f, x);
      const double alone = exact_behind_quick(f, x);
      if (std::memcmp(&both, &alone, sizeof both) != 0) ++differ;
    }
    const std::vector<double> whole =
        least_times({through_accurate, exact_behind_quick}, f, xs, rounds);
    const double three = whole[0];
    const double two = whole[1];
    double accurate_ns = 0.0;
    double exact_ns = 0.0;
    if (!left.empty()) {
      const Way accurate = [](ELEMENTARY_Function g, double x) {
        double result = 0.0;
        ELEMENTARY_Decide(ELEMENTARY_Approximate(g, x), result);
        return result;
      };
      const std::vector<double> parts = least_times({accurate, ELEMENTARY_Exact}, f, left, rounds);
      accurate_ns = parts[0];
      exact_ns = parts[1];
    }
    // Without the accurate level, the exact way takes the arguments the
    // accurate one decided, and the accurate estimate is no longer made.
    const double saved =
        (static_cast<double>(left.size() - static_cast<std::size_t>(accurate_left)) * exact_ns -
         static_cast<double>(left.size()) * accurate_ns) /
        count;
    std::printf("%-5s %10zu %10d (%.4f%%) %14.2f %18.2f (%.3f) %11.1f %9.0f %+12.2f (%+.1f%%)%s\n",
                s.name, left.size(), accurate_left, 100.0 * accurate_left / count, three, two,
                two / three, accurate_ns, exact_ns, saved, 100.0 * saved / three,
                differ != 0 ? "  RESULTS DIFFER" : "");
  }
  std::printf("(in brackets: without the accurate level against with it; from the parts: what\n"
              " dropping it adds per call, from the counts and the time of each level)\n\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool library_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--library-only") == 0) {
      library_only = true;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  }
  if (!library_only) {
    print_level_shares();
    print_accurate_level_cost();
  }
  // Every benchmark's work, made before any runs and kept to the end.
  std::vector<Work> works;
  works.reserve(4 * std::size(subjects) + 4);
  std::vector<std::string> names;
  for (const bool ours : {true, false}) {
    if (ours && library_only) continue;
    const std::string who = ours ? "ours" : "library";
    Work mix{{}, solar_calls};
    for (const Subject& s : subjects) {
      double (*f)(double) = ours ? s.ours : s.library;
      works.push_back({{{f, solar_arguments(s.kind)}}, 0});
      works.back().items = static_cast<long>(works.back().parts[0].second.size());
      names.push_back(std::string("solar/") + s.name + "/" + who);
      mix.parts.push_back(works.back().parts[0]);
      works.push_back({{{f, arguments(s.low, s.high)}}, argument_count});
      names.push_back(std::string("uniform/") + s.name + "/" + who);
    }
    works.push_back(mix);
    names.push_back("solar/mix/" + who);
  }
  for (std::size_t i = 0; i < works.size(); ++i) {
    for (const bool waits : {false, true}) {
      benchmark::RegisterBenchmark((names[i] + (waits ? "/latency" : "/throughput")).c_str(),
                                   waits ? latency : throughput, &works[i])
          ->Repetitions(30)
          ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
          })
          ->ReportAggregatesOnly(true);
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
