// Searches for arguments whose sine, cosine, arcsine or arctangent lies
// nearest the middle between two doubles: the hardest to round. Prints one
// line per case found, "function argument distance", the distance to the
// middle in ulps of the result.
//
//   hard_cases FUNCTION COUNT SEED
#include <mpfr.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

double draw(const std::string& function, std::mt19937_64& random) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const int band = static_cast<int>(random() % 4);
  if (function == "asin") {
    if (band == 0) return unit(random);
    if (band == 1) return 1.0 - std::ldexp(unit(random) + 1.0, -static_cast<int>(random() % 50));
    return unit(random) * std::ldexp(1.0, -static_cast<int>(random() % 26));
  }
  if (function == "atan") return unit(random) * std::ldexp(1.0, static_cast<int>(random() % 80) - 27);
  if (band == 0) return unit(random) * 0.785;
  if (band == 1) return unit(random) * 7.0;
  if (band == 2) return unit(random) * std::ldexp(1.0, static_cast<int>(random() % 70));
  std::uint64_t bits = random() & ~(std::uint64_t{1} << 62);  // finite
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hard_cases sin|cos|asin|atan COUNT SEED\n");
    return 2;
  }
  const std::string function = argv[1];
  const long count = std::atol(argv[2]);
  std::mt19937_64 random(std::strtoull(argv[3], nullptr, 10));
  mpfr_t x, y, scaled;
  mpfr_inits2(256, x, y, scaled, static_cast<mpfr_ptr>(nullptr));
  for (long k = 0; k < count; ++k) {
    const double a = draw(function, random);
    if (a == 0.0) continue;
    mpfr_set_d(x, a, MPFR_RNDN);
    if (function == "sin") mpfr_sin(y, x, MPFR_RNDN);
    if (function == "cos") mpfr_cos(y, x, MPFR_RNDN);
    if (function == "asin") mpfr_asin(y, x, MPFR_RNDN);
    if (function == "atan") mpfr_atan(y, x, MPFR_RNDN);
    // y in ulps of its binade: y * 2^(53 - e), e the exponent of y; the
    // distance of its fraction from 1/2.
    const long e = mpfr_get_exp(y);
    mpfr_mul_2si(scaled, y, 53 - e, MPFR_RNDN);
    mpfr_abs(scaled, scaled, MPFR_RNDN);
    mpfr_frac(scaled, scaled, MPFR_RNDN);
    mpfr_sub_d(scaled, scaled, 0.5, MPFR_RNDN);
    const double distance = std::fabs(mpfr_get_d(scaled, MPFR_RNDN));
    if (distance < 0x1p-20) std::printf("%s %a %.3g\n", function.c_str(), a, distance);
  }
  mpfr_clears(x, y, scaled, static_cast<mpfr_ptr>(nullptr));
  return 0;
}
