// Searches for arguments that take every step of the exact way: those the
// quick estimate leaves and where the exact way then needs more than its
// first look. For the arcsine and the arctangent that is a Newton step from
// the quick estimate, where the exact way starts, on one side of the point
// where the iteration changes its equation (1/sqrt(2) for the arcsine, 1 for the
// arctangent); for the sine and cosine it is the reduction by the widened
// window of 2/pi, beyond pi/4. Prints one line per case found,
// "function argument distance steps", the distance of the value from the
// middle between two doubles in ulps of the result (by MPFR, at 256 bits),
// after checking the exact way's result against MPFR.
//
//   newton_cases sin|cos|asin|atan below|above COUNT SEED [LOW HIGH]
//
// "below" draws asin arguments in [2^-26, 1/sqrt(2)] and atan ones in
// [2^-27, 1], sines and cosines in (pi/4, 2^17]; "above" draws asin in
// (1/sqrt(2), 1), atan in (1, 2^53], sines and cosines beyond 2^17. COUNT
// is the number of arguments drawn. With LOW and HIGH, an arcsine's or
// arctangent's argument is drawn where its accurate table point lies far
// from it, and kept only if its magnitude lies in [LOW, HIGH]: near the
// point where the equation changes, a Newton step's slope matters most.
#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "elementary/elementary.h"

namespace {

double uniform(std::mt19937_64& random, double low, double high) {
  return low + (high - low) * (static_cast<double>(random() >> 11) * 0x1p-53);
}

// A double of random significand, exponent in [low, high], positive.
double scaled(std::mt19937_64& random, int low, int high) {
  const int exponent = low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
  return std::ldexp(uniform(random, 1.0, 2.0), exponent);
}

// A tangent t = (c + w) / (1 - c w) of atan c + atan w, with c = i/256 a
// table point of the accurate arctangent and |w| near its largest, 2^-9:
// there the accurate estimate's tail is largest, and least often decides
// at the first look. t in [2^-9, 1].
double tangent_far_from_table(std::mt19937_64& random) {
  const double c = static_cast<double>(1 + random() % 255) * 0x1p-8;
  const double w = uniform(random, 0.75, 1.0) * 0x1p-9 * ((random() & 1) != 0 ? -1.0 : 1.0);
  return std::fmin(1.0, (c + w) / (1.0 - c * w));
}

constexpr double inverse_root_two = 0x1.6a09e667f3bcdp-1;

// An arcsine's or arctangent's argument on the given side whose accurate
// table point lies far from it, with its magnitude in [low, high]; 0 when
// the draw falls outside.
double draw_far_from_table(ELEMENTARY_Function f, bool above, double low, double high,
                           std::mt19937_64& random) {
  const double t = tangent_far_from_table(random);
  double a = 0.0;
  if (f == ELEMENTARY_Function::Atan) {
    a = above ? 1.0 / t : t;
  } else {
    a = above ? 1.0 / std::sqrt(1.0 + t * t) : t / std::sqrt(1.0 + t * t);
  }
  if (!(a >= low && a <= high)) return 0.0;
  return (random() & 1) != 0 ? -a : a;
}

double draw(ELEMENTARY_Function f, bool above, std::mt19937_64& random) {
  const double sign = (random() & 1) != 0 ? -1.0 : 1.0;
  switch (f) {
    case ELEMENTARY_Function::Asin:
      if (!above) {
        const double x = (random() & 1) != 0 ? uniform(random, 0x1p-26, inverse_root_two)
                                             : scaled(random, -26, -2);
        return sign * std::fmin(x, inverse_root_two);
      }
      if ((random() & 1) != 0) {  // the arctangent of sqrt(1 - a^2) / a = t
        const double t = tangent_far_from_table(random);
        return sign * std::fmax(std::nextafter(inverse_root_two, 1.0), 1.0 / std::sqrt(1.0 + t * t));
      }
      if ((random() & 1) != 0) return sign * uniform(random, inverse_root_two, 1.0);
      return sign * (1.0 - scaled(random, -53, -3));
    case ELEMENTARY_Function::Atan:
      if (!above) return sign * std::fmin(scaled(random, -27, 0), 1.0);
      if ((random() & 1) != 0) {  // the arctangent of 1/a = t
        return sign * std::fmax(std::nextafter(1.0, 2.0), 1.0 / tangent_far_from_table(random));
      }
      return sign * std::fmax(std::nextafter(1.0, 2.0), scaled(random, 0, 52));
    case ELEMENTARY_Function::Sin:
    case ELEMENTARY_Function::Cos:
      break;
  }
  if (!above) return sign * std::fmax(0.8, scaled(random, -1, 16));
  return sign * scaled(random, 17, 1023);
}

ELEMENTARY_Function function_named(const std::string& name, bool& known) {
  known = true;
  if (name == "sin") return ELEMENTARY_Function::Sin;
  if (name == "cos") return ELEMENTARY_Function::Cos;
  if (name == "asin") return ELEMENTARY_Function::Asin;
  known = name == "atan";
  return ELEMENTARY_Function::Atan;
}

// f(x) by MPFR: the correctly rounded double, and the distance of the value
// from the middle between two doubles, in ulps of the result.
double reference(ELEMENTARY_Function f, double a, double& distance) {
  mpfr_t x, y, scaled_y;
  mpfr_inits2(256, x, y, scaled_y, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(x, a, MPFR_RNDN);
  switch (f) {
    case ELEMENTARY_Function::Sin:
      mpfr_sin(y, x, MPFR_RNDN);
      break;
    case ELEMENTARY_Function::Cos:
      mpfr_cos(y, x, MPFR_RNDN);
      break;
    case ELEMENTARY_Function::Asin:
      mpfr_asin(y, x, MPFR_RNDN);
      break;
    case ELEMENTARY_Function::Atan:
      mpfr_atan(y, x, MPFR_RNDN);
      break;
  }
  const double rounded = mpfr_get_d(y, MPFR_RNDN);  // no result here is subnormal
  mpfr_mul_2si(scaled_y, y, 53 - mpfr_get_exp(y), MPFR_RNDN);
  mpfr_abs(scaled_y, scaled_y, MPFR_RNDN);
  mpfr_frac(scaled_y, scaled_y, MPFR_RNDN);
  mpfr_sub_d(scaled_y, scaled_y, 0.5, MPFR_RNDN);
  distance = std::fabs(mpfr_get_d(scaled_y, MPFR_RNDN));
  mpfr_clears(x, y, scaled_y, static_cast<mpfr_ptr>(nullptr));
  return rounded;
}

}  // namespace

int main(int argc, char** argv) {
  bool known = false;
  const bool usage = argc == 5 || argc == 7;
  const ELEMENTARY_Function f = usage ? function_named(argv[1], known) : ELEMENTARY_Function::Sin;
  const std::string side = usage ? argv[2] : "";
  if (!known || (side != "below" && side != "above")) {
    std::fprintf(stderr, "usage: newton_cases sin|cos|asin|atan below|above COUNT SEED [LOW HIGH]\n");
    return 2;
  }
  const bool inverse = f == ELEMENTARY_Function::Asin || f == ELEMENTARY_Function::Atan;
  const bool above = side == "above";
  const bool ranged = argc == 7;
  const double low = ranged ? std::strtod(argv[5], nullptr) : 0.0;
  const double high = ranged ? std::strtod(argv[6], nullptr) : 0.0;
  const long count = std::atol(argv[3]);
  std::mt19937_64 random(std::strtoull(argv[4], nullptr, 10));
  long reached = 0;
  for (long k = 0; k < count; ++k) {
    const double x = ranged && inverse ? draw_far_from_table(f, above, low, high, random)
                                       : draw(f, above, random);
    if (x == 0.0) continue;
    double result = 0.0;
    if (ELEMENTARY_Decide(ELEMENTARY_Quick(f, x), result)) continue;
    ++reached;
    const ELEMENTARY_ExactWay way = ELEMENTARY_ExactTraced(f, x);
    if (inverse ? way.newton_steps == 0 : !way.reduced) continue;
    double distance = 0.0;
    const double want = reference(f, x, distance);
    if (std::memcmp(&want, &way.result, sizeof want) != 0) {
      std::printf("# WRONG %s %a: MPFR %a, the exact way %a\n", argv[1], x, want, way.result);
      continue;
    }
    std::printf("%s %a %.3g %d\n", argv[1], x, distance, way.newton_steps);
    std::fflush(stdout);
  }
  std::fprintf(stderr, "%ld of %ld arguments reached the exact way\n", reached, count);
  return 0;
}
