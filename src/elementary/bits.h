// The bits of a double, as the elementary functions take doubles apart and
// put them together: the sign, the magnitude, powers of two.
#ifndef HELIO_ELEMENTARY_BITS_H_
#define HELIO_ELEMENTARY_BITS_H_

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace elementary {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

constexpr u64 sign_bit = u64{1} << 63;
constexpr u64 significand_mask = (u64{1} << 52) - 1;

inline u64 bits_of(double x) {
  u64 bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline double double_of(u64 bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// The magnitude as the processor's own sign-clearing operation (exact).
inline double magnitude(double x) { return std::fabs(x); }

// x with the sign bit set when negative is true.
inline double signed_as(double x, bool negative) {
  return negative ? double_of(bits_of(x) ^ sign_bit) : x;
}

// 2^e for e in the normal range.
inline double power_of_two(int e) { return double_of(static_cast<u64>(e + 1023) << 52); }

}  // namespace elementary

#endif  // HELIO_ELEMENTARY_BITS_H_
