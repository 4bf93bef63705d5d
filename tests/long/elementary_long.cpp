// The long run: each elementary function against GNU MPFR on COUNT random
// arguments (default 100,000,000) drawn from the bands the unit tests use
// (the sine and cosine also as ELEMENTARY_SinCos gives them together),
// on every core, with a progress line. Prints each disagreement and ends
// with status 1 if there was one.
//
//   elementary_long [COUNT]
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "support/elementary_bands.h"
#include "support/mpfr_reference.h"

namespace {

using Function = ELEMENTARY_Function;

// The unit tests' bands of one function, which its arguments take in turn.
std::vector<DRAW_Band> bands_of(Function f) {
  std::vector<DRAW_Band> own;
  for (const DRAW_Band& band : DRAW_Bands()) {
    if (band.f == f) own.push_back(band);
  }
  return own;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> wrong{0};
  std::mutex print;
  const auto start = std::chrono::steady_clock::now();
  for (Function f : {Function::Sin, Function::Cos, Function::Asin, Function::Atan}) {
    const std::vector<DRAW_Band> bands = bands_of(f);
    std::atomic<std::uint64_t> done{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        std::mt19937_64 random(1000 + t + 16 * static_cast<unsigned>(f));
        for (std::uint64_t i = t; i < count; i += threads) {
          const double x = bands[i % bands.size()].draw(random);
          const double want = REFERENCE_Mpfr(f, x);
          double got = REFERENCE_Ours(f, x);
          if (REFERENCE_Same(want, got) && (f == Function::Sin || f == Function::Cos)) {
            const ELEMENTARY_SineCosine both = ELEMENTARY_SinCos(x);  // taken together
            got = f == Function::Sin ? both.sin : both.cos;
          }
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
