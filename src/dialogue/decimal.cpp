// Decimal text to binary: the nearest double to a written number, exactly.
//
// The number is a ratio of two integers, digits times a power of ten; the
// double nearest to it comes from an exact quotient and remainder of big
// integers, so no step rounds before the one final rounding.
#include "dialogue/decimal.h"

#include <cstdint>
#include <limits>

#include "elementary/bit_cast.h"

namespace {

// A number of at least 10^309 is beyond the largest double (about
// 1.8 * 10^308) and rounds to infinity; one below 10^-324 is below half the
// smallest subnormal (2^-1075, about 2.5 * 10^-324) and rounds to zero.
constexpr long long infinite_from = 310;   // digits + exponent at or above
constexpr long long zero_from = -324;      // digits + exponent at or below

constexpr double infinity = std::numeric_limits<double>::infinity();

// The integers met between those bounds: a dividend of at most 10^309
// (1,027 bits), a divisor of at most 10^(260 + 323) (1,937 bits), either
// shifted so that their quotient has 54 or 55 bits, the largest 1,991 bits.
constexpr int limb_bits = 32;
constexpr int limb_count = 64;  // 2,048 bits: 63 limbs, and one a shift writes above

// A non-negative integer in 32-bit limbs, least significant first; the
// limbs from `used` on are zero.
struct Natural {
  std::uint32_t limb[limb_count] = {};
  int used = 0;
};

void multiply_add(Natural& n, std::uint32_t factor, std::uint32_t addend) {
  std::uint64_t carry = addend;
  for (int i = 0; i < n.used; ++i) {
    const std::uint64_t product = std::uint64_t{n.limb[i]} * factor + carry;
    n.limb[i] = static_cast<std::uint32_t>(product);
    carry = product >> limb_bits;
  }
  if (carry != 0) n.limb[n.used++] = static_cast<std::uint32_t>(carry);
}

void multiply_by_power_of_ten(Natural& n, long long power) {
  constexpr std::uint32_t billion = 1000000000;
  for (; power >= 9; power -= 9) multiply_add(n, billion, 0);
  std::uint32_t rest = 1;
  for (; power > 0; --power) rest *= 10;
  multiply_add(n, rest, 0);
}

int bit_length(const Natural& n) {
  if (n.used == 0) return 0;
  int bits = (n.used - 1) * limb_bits;
  for (std::uint32_t top = n.limb[n.used - 1]; top != 0; top >>= 1) ++bits;
  return bits;
}

void shift_left(Natural& n, int shift) {
  if (n.used == 0 || shift == 0) return;
  const int limbs = shift / limb_bits;
  const int bits = shift % limb_bits;
  const int used = n.used + limbs + 1;
  for (int i = used - 1; i >= limbs; --i) {
    const int from = i - limbs;
    std::uint64_t pair = from < n.used ? std::uint64_t{n.limb[from]} << limb_bits : 0;
    if (from >= 1) pair |= n.limb[from - 1];
    n.limb[i] = static_cast<std::uint32_t>(pair >> (limb_bits - bits));
  }
  for (int i = 0; i < limbs; ++i) n.limb[i] = 0;
  n.used = used;
  while (n.used > 0 && n.limb[n.used - 1] == 0) --n.used;
}

void halve(Natural& n) {
  for (int i = 0; i < n.used; ++i) {
    const std::uint32_t above = i + 1 < n.used ? n.limb[i + 1] : 0;
    n.limb[i] = (n.limb[i] >> 1) | (above << (limb_bits - 1));
  }
  if (n.used > 0 && n.limb[n.used - 1] == 0) --n.used;
}

bool at_least(const Natural& a, const Natural& b) {
  if (a.used != b.used) return a.used > b.used;
  for (int i = a.used - 1; i >= 0; --i) {
    if (a.limb[i] != b.limb[i]) return a.limb[i] > b.limb[i];
  }
  return true;
}

// a - b, for a at least b.
void subtract(Natural& a, const Natural& b) {
  std::uint32_t borrow = 0;
  for (int i = 0; i < a.used; ++i) {
    const std::uint64_t take = std::uint64_t{i < b.used ? b.limb[i] : 0u} + borrow;
    borrow = take > a.limb[i] ? 1 : 0;
    a.limb[i] = static_cast<std::uint32_t>(a.limb[i] - take);
  }
  while (a.used > 0 && a.limb[a.used - 1] == 0) --a.used;
}

// The double of 53 bits, or fewer where it is subnormal, nearest to q times
// 2^-scale, where q has 54 or 55 bits and `inexact` says that the true value
// lies a little above q * 2^-scale.
double rounded(std::uint64_t q, int scale, bool inexact) {
  int length = 0;
  for (std::uint64_t rest = q; rest != 0; rest >>= 1) ++length;
  const int exponent = length - 1 - scale;  // the value is in [2^e, 2^(e+1))
  if (exponent > 1023) return infinity;
  // Below the normal range a double holds fewer bits, the last worth 2^-1074.
  const int precision = exponent >= -1022 ? 53 : 1075 + exponent;
  const int dropped = length - precision;
  if (dropped > length) return 0.0;  // below half the smallest subnormal

  std::uint64_t kept = q >> dropped;
  const std::uint64_t rest = q & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) ++kept;

  // A subnormal's bits are its multiple of 2^-1074; a rounding up into the
  // next binade, or from the largest subnormal to the smallest normal,
  // carries into the exponent field by itself, up to infinity.
  if (exponent < -1022) return BIT_Cast<double>(kept);
  const std::uint64_t biased = static_cast<std::uint64_t>(exponent + 1023);
  return BIT_Cast<double>((biased << 52) + (kept - (std::uint64_t{1} << 52)));
}

}  // namespace

double DECIMAL_Nearest(std::string_view mantissa, long long exponent) {
  // The significant digits, without leading and trailing zeros; each digit
  // after the point lowers the exponent, each trailing zero dropped raises it.
  char digits[DECIMAL_MantissaDigits];
  int count = 0;
  for (char c : mantissa) {
    if (c == '.' || (c == '0' && count == 0)) continue;
    digits[count++] = c;
  }
  const auto point = mantissa.find('.');
  if (point != std::string_view::npos) {
    exponent -= static_cast<long long>(mantissa.size() - point - 1);
  }
  while (count > 0 && digits[count - 1] == '0') {
    --count;
    ++exponent;
  }
  if (count == 0) return 0.0;
  if (count + exponent >= infinite_from) return infinity;
  if (count + exponent <= zero_from) return 0.0;

  Natural dividend;
  Natural divisor;
  for (int i = 0; i < count; ++i) {
    multiply_add(dividend, 10, static_cast<std::uint32_t>(digits[i] - '0'));
  }
  multiply_add(divisor, 1, 1);
  if (exponent >= 0) {
    multiply_by_power_of_ten(dividend, exponent);
  } else {
    multiply_by_power_of_ten(divisor, -exponent);
  }

  // Scaled by 2^scale, the ratio lies in (2^53, 2^55): its bit lengths tell
  // it within a factor of two either way.
  const int scale = 54 - (bit_length(dividend) - bit_length(divisor));
  if (scale >= 0) {
    shift_left(dividend, scale);
  } else {
    shift_left(divisor, -scale);
  }

  // Long division, one quotient bit a step, from 2^54 down.
  shift_left(divisor, 54);
  std::uint64_t quotient = 0;
  for (int bit = 54; bit >= 0; --bit) {
    quotient <<= 1;
    if (at_least(dividend, divisor)) {
      subtract(dividend, divisor);
      quotient |= 1;
    }
    halve(divisor);
  }
  return rounded(quotient, scale, dividend.used != 0);
}
