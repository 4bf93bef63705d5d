// The elementary functions' result bits on fixed arguments, against the
// saved ones: every build, on every system and processor, must give the
// bits of the Linux x86-64 build, which MPFR checks.
//
//   elementary_bits check FILE   compares, naming the first band that differs
//   elementary_bits write FILE   writes the table afresh
//   elementary_bits dump BAND    prints the band's arguments and results
//
// The arguments come from a fixed 64-bit generator and bit operations
// alone, so every build draws the same ones. Each band's results are
// hashed (FNV-1a over the result bits).
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "elementary/elementary.h"

namespace {

double double_of(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

std::uint64_t bits_of(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// A double of random sign and significand with the biased exponent in
// [low, high].
double drawn(std::mt19937_64& random, unsigned low, unsigned high) {
  const std::uint64_t r = random();
  const std::uint64_t exponent = low + (r >> 53) % (high - low + 1);
  return double_of((r & ((std::uint64_t{1} << 52) - 1)) | (exponent << 52) |
                   (r & (std::uint64_t{1} << 52)) << 11);
}

struct Band {
  const char* name;
  double (*f)(double);
  unsigned low;  // biased exponents of the arguments
  unsigned high;
};

// The sine and the cosine taken together, on the same arguments as the
// bands of each taken apart: the same hashes.
double together_sin(double x) { return ELEMENTARY_SinCos(x).sin; }
double together_cos(double x) { return ELEMENTARY_SinCos(x).cos; }

const Band bands[] = {
    {"sin-tiny", ELEMENTARY_Sin, 0, 1000},
    {"sin-small", ELEMENTARY_Sin, 1000, 1030},
    {"sin-large", ELEMENTARY_Sin, 1030, 1085},
    {"sin-huge", ELEMENTARY_Sin, 1085, 2046},
    {"cos-tiny", ELEMENTARY_Cos, 0, 1000},
    {"cos-small", ELEMENTARY_Cos, 1000, 1030},
    {"cos-large", ELEMENTARY_Cos, 1030, 1085},
    {"cos-huge", ELEMENTARY_Cos, 1085, 2046},
    {"asin-tiny", ELEMENTARY_Asin, 0, 1000},
    {"asin-small", ELEMENTARY_Asin, 1000, 1022},
    {"atan-tiny", ELEMENTARY_Atan, 0, 1000},
    {"atan-small", ELEMENTARY_Atan, 1000, 1030},
    {"atan-large", ELEMENTARY_Atan, 1030, 2046},
    {"sincos-small.sin", together_sin, 1000, 1030},
    {"sincos-small.cos", together_cos, 1000, 1030},
    {"sincos-huge.sin", together_sin, 1085, 2046},
    {"sincos-huge.cos", together_cos, 1085, 2046},
};

constexpr int draws = 20000;

// Each band's arguments and results, in order.
std::vector<std::pair<double, double>> results(const Band& band) {
  std::mt19937_64 random(0x48454c494fULL);  // "HELIO"
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < draws; ++i) {
    const double x = drawn(random, band.low, band.high);
    out.emplace_back(x, band.f(x));
  }
  return out;
}

std::uint64_t hash(const Band& band) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const auto& [x, y] : results(band)) {
    const std::uint64_t bits = bits_of(y);
    for (int byte = 0; byte < 8; ++byte) {
      h = (h ^ ((bits >> (8 * byte)) & 0xFF)) * 0x100000001b3ULL;
    }
  }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode == "write") {
    std::ofstream out(argv[2]);
    out << "# band, hash of its " << draws << " result bits (tests/golden/elementary_bits.cpp)\n";
    for (const Band& band : bands) {
      char line[80];
      std::snprintf(line, sizeof line, "%s %016" PRIx64 "\n", band.name, hash(band));
      out << line;
    }
    return out ? 0 : 1;
  }
  if (mode == "check") {
    std::ifstream in(argv[2]);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string name, saved;
      fields >> name >> saved;
      for (const Band& band : bands) {
        if (name != band.name) continue;
        char mine[20];
        std::snprintf(mine, sizeof mine, "%016" PRIx64, hash(band));
        if (saved != mine) {
          std::printf("band %s: results hash to %s, the saved table says %s; "
                      "compare `elementary_bits dump %s` with the Linux build's\n",
                      name.c_str(), mine, saved.c_str(), name.c_str());
          return 1;
        }
        ++checked;
      }
    }
    const int expected = static_cast<int>(sizeof bands / sizeof bands[0]);
    if (checked != expected) {
      std::printf("the table holds %d of the %d bands\n", checked, expected);
      return 1;
    }
    std::printf("%d bands of %d results each: the saved bits\n", checked, draws);
    return 0;
  }
  if (mode == "dump") {
    for (const Band& band : bands) {
      if (band.name != std::string(argv[2])) continue;
      for (const auto& [x, y] : results(band)) std::printf("%a %a\n", x, y);
      return 0;
    }
  }
  std::fprintf(stderr, "usage: elementary_bits check|write FILE, or dump BAND\n");
  return 2;
}
