// The long run: each elementary function against GNU MPFR on COUNT random
// arguments (default 100,000,000) drawn from the bands the unit tests use,
// on every core, with a progress line. Prints each disagreement and ends
// with status 1 if there was one.
//
//   elementary_long [COUNT]
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "support/mpfr_reference.h"

namespace {

using Function = ELEMENTARY_Function;

double uniform(std::mt19937_64& random, double low, double high) {
  return low + (high - low) * (static_cast<double>(random() >> 11) * 0x1p-53);
}

double scaled(std::mt19937_64& random, int low, int high) {
  const int exponent = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  const double x = std::ldexp(uniform(random, 1.0, 2.0), exponent);
  return (random() & 1) != 0 ? -x : x;
}

double any_finite(std::mt19937_64& random) {
  for (;;) {
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) return x;
  }
}

// One argument from the function's bands in turn.
double draw(Function f, std::uint64_t i, std::mt19937_64& random) {
  const int band = static_cast<int>(i % 6);
  switch (f) {
    case Function::Sin:
    case Function::Cos: {
      const double choices[] = {scaled(random, -40, -1), uniform(random, -3.1416, 3.1416),
                                scaled(random, 0, 20), scaled(random, 20, 63),
                                scaled(random, 63, 1023), any_finite(random)};
      return choices[band];
    }
    case Function::Asin: {
      const double near_one = 1.0 - std::ldexp(uniform(random, 1.0, 2.0), -static_cast<int>(random() % 54));
      const double choices[] = {scaled(random, -40, -1), uniform(random, -1.0, 1.0),
                                uniform(random, 0.49, 0.51), uniform(random, 0.7, 0.715),
                                near_one, -near_one};
      return choices[band];
    }
    case Function::Atan:
      break;
  }
  const double choices[] = {scaled(random, -40, -1), uniform(random, -4.0, 4.0),
                            uniform(random, 0.99, 1.01), scaled(random, -27, 60),
                            scaled(random, 50, 1023), any_finite(random)};
  return choices[band];
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> wrong{0};
  std::mutex print;
  const auto start = std::chrono::steady_clock::now();
  for (Function f : {Function::Sin, Function::Cos, Function::Asin, Function::Atan}) {
    std::atomic<std::uint64_t> done{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        std::mt19937_64 random(1000 + t + 16 * static_cast<unsigned>(f));
        for (std::uint64_t i = t; i < count; i += threads) {
          const double x = draw(f, i, random);
          const double want = REFERENCE_Mpfr(f, x);
          const double got = REFERENCE_Ours(f, x);
          if (!REFERENCE_Same(want, got)) {
            ++wrong;
            std::lock_guard<std::mutex> lock(print);
            std::printf("\n%s(%a): MPFR %a, ours %a\n", REFERENCE_Name(f), x, want, got);
          }
          if (++done % 1000000 == 0 && t == 0) {
            std::lock_guard<std::mutex> lock(print);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("\r%s: %llu of %llu, %llu wrong so far, %.0f s", REFERENCE_Name(f),
                        static_cast<unsigned long long>(done.load()),
                        static_cast<unsigned long long>(count),
                        static_cast<unsigned long long>(wrong.load()), seconds);
            std::fflush(stdout);
          }
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
    std::printf("\r%s: %llu arguments, %llu wrong%30s\n", REFERENCE_Name(f),
                static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(wrong.load()), "");
  }
  return wrong == 0 ? 0 : 1;
}
