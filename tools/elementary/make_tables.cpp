// Writes src/elementary/elementary_tables.inc: the constants and tables of the
// correctly rounded sine, cosine, arcsine and arctangent, each computed with
// MPFR far beyond double precision and rounded once.
//
//   make_tables > src/elementary/elementary_tables.inc
#include <mpfr.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

constexpr mpfr_prec_t precision = 2400;

// A value as a pair of doubles: hi, the value rounded to nearest, and lo,
// the rest rounded to nearest.
void print_pair(const mpfr_t value, const char* end) {
  mpfr_t rest;
  mpfr_init2(rest, precision);
  const double hi = mpfr_get_d(value, MPFR_RNDN);
  mpfr_sub_d(rest, value, hi, MPFR_RNDN);
  const double lo = mpfr_get_d(rest, MPFR_RNDN);
  std::printf("{%a, %a}%s", hi, lo, end);
  mpfr_clear(rest);
}

// The first count words of the binary fraction of value (0 <= value < 1),
// most significant first, taken 32 bits at a time.
void print_words(const mpfr_t value, int count) {
  mpfr_t rest, whole;
  mpfr_inits2(precision, rest, whole, static_cast<mpfr_ptr>(nullptr));
  mpfr_set(rest, value, MPFR_RNDN);
  for (int k = 0; k < count; ++k) {
    std::uint64_t word = 0;
    for (int half = 0; half < 2; ++half) {
      mpfr_mul_2ui(rest, rest, 32, MPFR_RNDN);
      mpfr_trunc(whole, rest);
      mpfr_sub(rest, rest, whole, MPFR_RNDN);
      word = (word << 32) | mpfr_get_ui(whole, MPFR_RNDN);
    }
    std::printf("    0x%016" PRIx64 "u,%s", word, k % 3 == 2 ? "\n" : "");
  }
  if (count % 3 != 0) std::printf("\n");
  mpfr_clears(rest, whole, static_cast<mpfr_ptr>(nullptr));
}

// A table of f(i/256) for i from 0 to count - 1, as pairs.
void print_table(const char* name, const char* size, int count,
                 int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
  mpfr_t angle, value;
  mpfr_inits2(precision, angle, value, static_cast<mpfr_ptr>(nullptr));
  std::printf("constexpr Pair %s[%s] = {\n", name, size);
  for (int i = 0; i < count; ++i) {
    mpfr_set_ui(angle, static_cast<unsigned long>(i), MPFR_RNDN);
    mpfr_div_2ui(angle, angle, 8, MPFR_RNDN);
    f(value, angle, MPFR_RNDN);
    std::printf("    ");
    print_pair(value, ",\n");
  }
  std::printf("};\n");
  mpfr_clears(angle, value, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace

int main() {
  mpfr_t pi, value, angle;
  mpfr_inits2(precision, pi, value, angle, static_cast<mpfr_ptr>(nullptr));
  mpfr_const_pi(pi, MPFR_RNDN);

  std::printf(
      "// Constants and tables of the correctly rounded elementary functions.\n"
      "// Written by tools/elementary/make_tables.cpp with MPFR; do not edit.\n\n");

  // 2/pi as binary fraction words, after one word of zeros, so that the
  // reduction can start its window up to 64 bits before the point.
  std::printf("constexpr int two_over_pi_words = 31;\n");
  std::printf("constexpr std::uint64_t two_over_pi[two_over_pi_words] = {\n");
  std::printf("    0x0000000000000000u,\n");
  mpfr_ui_div(value, 2, pi, MPFR_RNDN);
  print_words(value, 30);
  std::printf("};\n\n");

  // pi/2 as fixed-point words: one integer word, then the fraction.
  std::printf("constexpr int half_pi_words = 14;\n");
  std::printf("constexpr std::uint64_t half_pi_fixed[half_pi_words] = {\n");
  std::printf("    0x0000000000000001u,\n");
  mpfr_div_2ui(value, pi, 1, MPFR_RNDN);
  mpfr_sub_ui(value, value, 1, MPFR_RNDN);
  print_words(value, 13);
  std::printf("};\n\n");

  std::printf("constexpr Pair half_pi = ");
  mpfr_div_2ui(value, pi, 1, MPFR_RNDN);
  print_pair(value, ";\n\n");

  // pi/2 in three parts for the reduction of moderate arguments: two of
  // 36 bits, whose products with a quadrant below 2^17 are exact, and the
  // rest to 53 bits.
  {
    mpfr_t part, rest;
    mpfr_init2(part, 36);
    mpfr_init2(rest, precision);
    mpfr_div_2ui(rest, pi, 1, MPFR_RNDN);
    std::printf("constexpr double half_pi_parts[3] = {");
    for (int k = 0; k < 3; ++k) {
      if (k == 2) mpfr_set_prec(part, 53);
      mpfr_set(part, rest, k == 2 ? MPFR_RNDN : MPFR_RNDZ);
      mpfr_sub(rest, rest, part, MPFR_RNDN);
      std::printf("%a%s", mpfr_get_d(part, MPFR_RNDN), k == 2 ? "};\n\n" : ", ");
    }
    mpfr_clear(part);
    mpfr_clear(rest);
  }

  // sin(i/256) and cos(i/256), up to a little past pi/4; atan(i/256) from
  // 0 to 1.
  std::printf("constexpr int sin_cos_steps = 203;\n");
  print_table("sin_table", "sin_cos_steps", 203, mpfr_sin);
  print_table("cos_table", "sin_cos_steps", 203, mpfr_cos);
  std::printf("\n");
  std::printf("constexpr int atan_steps = 257;\n");
  print_table("atan_table", "atan_steps", 257, mpfr_atan);

  mpfr_clears(pi, value, angle, static_cast<mpfr_ptr>(nullptr));
  return 0;
}
