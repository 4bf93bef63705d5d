// Writes the constants and tables of the correctly rounded sine, cosine,
// arcsine and arctangent, each computed with MPFR far beyond double precision
// and rounded once:
//
//   make_tables > src/elementary/elementary_tables.inc
//   make_tables quick > src/elementary/quick_tables.inc
//
// The second holds the quick estimates' tables, each entry checked here
// against its value: it stops with an error rather than write an entry whose
// rounding is worse than the kernels' error bounds assume.
#include <mpfr.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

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

// A value as a head of 26 bits, whose product with any other value of 26
// bits is exact, and the rest rounded to nearest: together within 2^-79 of
// the value, relative (the head within 2^-26, the rest within 2^-53 of it).
// The largest relative error of any entry so far, for the table's comment.
double worst_headed = 0.0;

void print_headed(const mpfr_t value, const char* end) {
  mpfr_t head, rest, error;
  mpfr_init2(head, 26);
  mpfr_inits2(precision, rest, error, static_cast<mpfr_ptr>(nullptr));
  mpfr_set(head, value, MPFR_RNDN);
  mpfr_sub(rest, value, head, MPFR_RNDN);
  const double head_double = mpfr_get_d(head, MPFR_RNDN);
  const double tail = mpfr_get_d(rest, MPFR_RNDN);
  mpfr_sub_d(error, rest, tail, MPFR_RNDN);
  if (!mpfr_zero_p(value)) {
    mpfr_div(error, error, value, MPFR_RNDN);
    const double relative = std::fabs(mpfr_get_d(error, MPFR_RNDU));
    if (relative > 0x1p-79) {
      std::fprintf(stderr, "make_tables: an entry is off by %a of its value\n", relative);
      std::exit(1);
    }
    if (relative > worst_headed) worst_headed = relative;
  }
  std::printf("{%a, %a}%s", head_double, tail, end);
  mpfr_clears(head, rest, error, static_cast<mpfr_ptr>(nullptr));
}

// A constant in parts: each of bits bits but the last, rounded toward zero,
// so that its products with whole numbers of 53 - bits bits are exact.
void print_parts(const char* name, const mpfr_t value, int bits, int count) {
  mpfr_t part, rest;
  mpfr_init2(part, bits);
  mpfr_init2(rest, precision);
  mpfr_set(rest, value, MPFR_RNDN);
  std::printf("constexpr double %s[%d] = {", name, count);
  for (int k = 0; k < count; ++k) {
    if (k == count - 1) mpfr_set_prec(part, 53);
    mpfr_set(part, rest, k == count - 1 ? MPFR_RNDN : MPFR_RNDZ);
    mpfr_sub(rest, rest, part, MPFR_RNDN);
    std::printf("%a%s", mpfr_get_d(part, MPFR_RNDN), k == count - 1 ? "};\n" : ", ");
  }
  mpfr_clear(part);
  mpfr_clear(rest);
}

// The expansion points i/512: the arcsine's up to 362, nearest the
// arguments up to 1/sqrt(2), the arctangent's up to 1.
constexpr int asin_points = 363;
constexpr int atan_points = 513;

// At each point c = i/512, the Taylor expansion of degree 7 of asin or
// atan, f(c + h) = f(c) + g_0 h + g_1 h^2 / 2 + ... + g_6 h^7 / 7, from the
// series g = sum g_n h^n of the derivative at c + h:
// - asin' = q^(-1/2) with q(h) = q0 + q1 h + q2 h^2, q0 = 1 - c^2,
//   q1 = -2c, q2 = -1: q g' = -q' g / 2 gives
//   g_(n+1) = ((-1/2 - n) q1 g_n - n q2 g_(n-1)) / (q0 (n + 1));
// - atan' = 1/q with q0 = 1 + c^2, q1 = 2c, q2 = 1: q g = 1 gives
//   g_(n+1) = -(q1 g_n + q2 g_(n-1)) / q0.
// The value in two parts, the slope g_0 as a head and a tail (checked as
// every headed entry), the rest rounded once: the proofs bound each
// polynomial as stored against the function itself.
void print_expansions(const char* name, const char* size, int count, bool atan) {
  mpfr_t point, value, q0, q1, g[7], term;
  mpfr_inits2(precision, point, value, q0, q1, term, static_cast<mpfr_ptr>(nullptr));
  for (mpfr_t& gn : g) mpfr_init2(gn, precision);
  std::printf("constexpr int %s = %d;\n", size, count);
  std::printf("constexpr Expansion %s[%s] = {\n", name, size);
  worst_headed = 0.0;
  for (int i = 0; i < count; ++i) {
    mpfr_set_ui(point, static_cast<unsigned long>(i), MPFR_RNDN);
    mpfr_div_2ui(point, point, 9, MPFR_RNDN);
    mpfr_sqr(q0, point, MPFR_RNDN);
    mpfr_mul_si(q1, point, atan ? 2 : -2, MPFR_RNDN);
    if (atan) {
      mpfr_add_ui(q0, q0, 1, MPFR_RNDN);
      mpfr_ui_div(g[0], 1, q0, MPFR_RNDN);
    } else {
      mpfr_ui_sub(q0, 1, q0, MPFR_RNDN);
      mpfr_rec_sqrt(g[0], q0, MPFR_RNDN);
    }
    for (int n = 0; n < 6; ++n) {
      mpfr_mul(g[n + 1], q1, g[n], MPFR_RNDN);
      if (atan) {
        if (n > 0) mpfr_add(g[n + 1], g[n + 1], g[n - 1], MPFR_RNDN);  // q2 = 1
        mpfr_neg(g[n + 1], g[n + 1], MPFR_RNDN);
        mpfr_div(g[n + 1], g[n + 1], q0, MPFR_RNDN);
      } else {
        mpfr_mul_d(g[n + 1], g[n + 1], -0.5 - n, MPFR_RNDN);
        if (n > 0) {  // - n q2 g_(n-1), q2 = -1
          mpfr_mul_ui(term, g[n - 1], static_cast<unsigned long>(n), MPFR_RNDN);
          mpfr_add(g[n + 1], g[n + 1], term, MPFR_RNDN);
        }
        mpfr_div(g[n + 1], g[n + 1], q0, MPFR_RNDN);
        mpfr_div_ui(g[n + 1], g[n + 1], static_cast<unsigned long>(n + 1), MPFR_RNDN);
      }
    }
    (atan ? mpfr_atan : mpfr_asin)(value, point, MPFR_RNDN);
    std::printf("    {");
    print_pair(value, ", ");
    print_headed(g[0], ", ");
    for (int k = 2; k <= 7; ++k) {
      mpfr_div_ui(term, g[k - 1], static_cast<unsigned long>(k), MPFR_RNDN);
      std::printf("%a%s", mpfr_get_d(term, MPFR_RNDN), k == 7 ? "},\n" : ", ");
    }
  }
  std::printf("};  // each slope within %a of its value\n", worst_headed);
  mpfr_clears(point, value, q0, q1, term, static_cast<mpfr_ptr>(nullptr));
  for (mpfr_t& gn : g) mpfr_clear(gn);
}

// The quick estimates' constants and tables.
void print_quick() {
  mpfr_t pi, value, angle;
  mpfr_inits2(precision, pi, value, angle, static_cast<mpfr_ptr>(nullptr));
  mpfr_const_pi(pi, MPFR_RNDN);
  std::printf(
      "// Constants and tables of the quick estimates of the elementary functions.\n"
      "// Written by tools/elementary/make_tables.cpp quick with MPFR; do not edit.\n\n");

  // The circle in steps of pi/512: the step in three parts, two of 37 bits
  // for exact products with a step count below 2^16, and its inverse.
  mpfr_div_2ui(value, pi, 9, MPFR_RNDN);
  print_parts("circle_step_parts", value, 37, 3);
  mpfr_ui_div(value, 512, pi, MPFR_RNDN);
  std::printf("constexpr double circle_steps_per_radian = %a;\n\n", mpfr_get_d(value, MPFR_RNDN));

  // sin(k pi/512) for the whole circle and a quarter more, so that the
  // cosine, the entry 256 on, is read with no second wrap.
  std::printf("constexpr int circle_steps = 1024;\n");
  std::printf("constexpr int circle_entries = 1280;  // the circle and a quarter\n");
  std::printf("constexpr Headed circle[circle_entries] = {\n");
  worst_headed = 0.0;
  for (int n = 0; n < 1280; ++n) {
    const int k = n % 1024;
    mpfr_mul_ui(angle, pi, static_cast<unsigned long>(k), MPFR_RNDN);
    mpfr_div_2ui(angle, angle, 9, MPFR_RNDN);
    mpfr_sin(value, angle, MPFR_RNDN);
    if (k % 512 == 0) mpfr_set_zero(value, 1);  // sin 0 and sin pi
    if (k % 512 == 256) mpfr_set_si(value, k == 256 ? 1 : -1, MPFR_RNDN);
    std::printf("    ");
    print_headed(value, ",\n");
  }
  std::printf("};  // each entry within %a of its value\n\n", worst_headed);

  print_expansions("asin_expansion", "asin_points", asin_points, false);
  print_expansions("atan_expansion", "atan_points", atan_points, true);
  mpfr_clears(pi, value, angle, static_cast<mpfr_ptr>(nullptr));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "quick") == 0) {
    print_quick();
    return 0;
  }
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
