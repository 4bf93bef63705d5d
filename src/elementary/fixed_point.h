// Fixed-point arithmetic for the exact way: unsigned integers of n 64-bit
// words, one for the whole part and n - 1 for the fraction, each operation
// truncating and less than one unit of the last word low (tested against
// GMP: ElementaryFixedPoint), sums and differences exact.
#ifndef HELIO_ELEMENTARY_FIXED_POINT_H_
#define HELIO_ELEMENTARY_FIXED_POINT_H_

#include <bit>
#include <cstdint>

#include "elementary/bits.h"
#include "elementary/double_double.h"

namespace elementary {

// The exact way: fixed point. w[0] is the whole part, w[k] the k-th word of
// the fraction; one unit of the last word is 2^(-64 (n - 1)).

template <int n>
struct Fixed {
  u64 w[n];
};

template <int n>
Fixed<n> fixed_from(double a) {  // a >= 0, normal or 0, below 2^64; truncates
  Fixed<n> v{};
  if (a == 0.0) return v;
  const u64 bits = bits_of(a);
  const u64 significand = (bits & significand_mask) | (u64{1} << 52);
  const int exponent = static_cast<int>(bits >> 52) - 1075;  // of the last bit
  if (exponent >= 0) {
    v.w[0] = significand << exponent;
    return v;
  }
  const int below = -exponent;         // the last bit's place after the point
  const int word = (below + 63) / 64;  // the word holding it
  const int shift = 64 * word - below;
  if (word < n) v.w[word] = significand << shift;
  if (shift > 0 && word - 1 < n) v.w[word - 1] |= significand >> (64 - shift);
  return v;
}

template <int n>
Fixed<n> units(u64 count) {  // count units of the last word
  Fixed<n> v{};
  v.w[n - 1] = count;
  return v;
}

template <int n>
bool is_zero(const Fixed<n>& a) {
  for (u64 word : a.w) {
    if (word != 0) return false;
  }
  return true;
}

template <int n>
bool less(const Fixed<n>& a, const Fixed<n>& b) {
  for (int k = 0; k < n; ++k) {
    if (a.w[k] != b.w[k]) return a.w[k] < b.w[k];
  }
  return false;
}

template <int n>
Fixed<n> sum(const Fixed<n>& a, const Fixed<n>& b) {
  Fixed<n> s{};
  u64 carry = 0;
  for (int k = n - 1; k >= 0; --k) {
    const u128 t = static_cast<u128>(a.w[k]) + b.w[k] + carry;
    s.w[k] = static_cast<u64>(t);
    carry = static_cast<u64>(t >> 64);
  }
  return s;
}

template <int n>
Fixed<n> difference(const Fixed<n>& a, const Fixed<n>& b) {  // a >= b
  Fixed<n> d{};
  u64 borrow = 0;
  for (int k = n - 1; k >= 0; --k) {
    const u64 t = a.w[k] - b.w[k] - borrow;
    borrow = (a.w[k] < b.w[k] || (a.w[k] == b.w[k] && borrow != 0)) ? 1 : 0;
    d.w[k] = t;
  }
  return d;
}

template <int n>
Fixed<n> fixed_from(Pair p) {  // p.hi > 0; within a unit of hi + lo, either way
  const Fixed<n> hi = fixed_from<n>(p.hi);
  const Fixed<n> lo = fixed_from<n>(magnitude(p.lo));
  return p.lo < 0.0 ? difference(hi, lo) : sum(hi, lo);
}

// The product, truncated: less than one unit low.
template <int n>
Fixed<n> product(const Fixed<n>& a, const Fixed<n>& b) {
  u64 full[2 * n] = {};  // little-endian: full[t] has weight 2^(64 t) units^2
  for (int i = 0; i < n; ++i) {
    u64 carry = 0;
    for (int j = 0; j < n; ++j) {
      const u128 t = static_cast<u128>(a.w[n - 1 - i]) * b.w[n - 1 - j] +
                     full[i + j] + carry;
      full[i + j] = static_cast<u64>(t);
      carry = static_cast<u64>(t >> 64);
    }
    full[i + n] = carry;
  }
  Fixed<n> p{};
  for (int k = 0; k < n; ++k) p.w[k] = full[2 * (n - 1) - k];
  return p;
}

// The quotient by a whole number below 2^32, truncated: less than one unit
// low. Long division by half words: the remainder stays below the divisor,
// so each step divides a 64-bit number, which the processor does itself,
// where a 128-bit one would call the compiler's runtime library.
template <int n>
Fixed<n> quotient(const Fixed<n>& a, std::uint32_t divisor) {
  Fixed<n> q{};
  u64 remainder = 0;
  for (int k = 0; k < n; ++k) {
    const u64 high = (remainder << 32) | (a.w[k] >> 32);
    remainder = high % divisor;
    const u64 low = (remainder << 32) | (a.w[k] & 0xFFFFFFFF);
    remainder = low % divisor;
    q.w[k] = ((high / divisor) << 32) | (low / divisor);
  }
  return q;
}

// The double nearest a (ties to even); a is 0 or at least 2^-1000.
template <int n>
double nearest(const Fixed<n>& a) {
  int word = 0;
  while (word < n && a.w[word] == 0) ++word;
  if (word == n) return 0.0;
  const int zeros = std::countl_zero(a.w[word]);
  const u64 next = word + 1 < n ? a.w[word + 1] : 0;
  const u64 top = zeros == 0 ? a.w[word] : (a.w[word] << zeros) | (next >> (64 - zeros));
  bool sticky = (next << zeros) != 0;
  for (int k = word + 2; k < n; ++k) sticky = sticky || a.w[k] != 0;
  u64 significand = top >> 11;
  const u64 rounding = top & 0x7FF;
  int exponent = 52 + 11 - 64 * word - zeros;  // of the leading bit
  if (rounding > 0x400 || (rounding == 0x400 && (sticky || (significand & 1) != 0))) {
    significand += 1;
    if (significand == (u64{1} << 53)) {
      significand >>= 1;
      exponent += 1;
    }
  }
  return double_of((static_cast<u64>(exponent + 1023) << 52) |
                   (significand & significand_mask));
}

// Whether every value within bound of a rounds to the same double.
template <int n>
bool decide(const Fixed<n>& a, const Fixed<n>& bound, double& result) {
  const double low = nearest(difference(a, bound));
  const double high = nearest(sum(a, bound));
  result = low;
  return low == high;
}

}  // namespace elementary

#endif  // HELIO_ELEMENTARY_FIXED_POINT_H_
