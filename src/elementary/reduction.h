// Argument reduction for sines and cosines: an angle as a multiple of pi/2
// and the rest. The rest comes exactly from the binary digits of 2/pi
// (Payne and Hanek), to as many words as the caller asks for; the accurate
// estimate takes its first 106 bits from four words.
#ifndef HELIO_ELEMENTARY_REDUCTION_H_
#define HELIO_ELEMENTARY_REDUCTION_H_

#include <bit>
#include <cstdint>

#include "elementary/bits.h"
#include "elementary/double_double.h"
#include "elementary/tables.h"

namespace elementary {

// Reduction by 2/pi. For a >= pi/4, a * 2/pi = q + f with q a whole number
// taken mod 4 (the quadrant) and |f| <= 1/2: a is f quarter turns from the
// quadrant's multiple of pi/2. The fraction words hold |f| less than
// 2^(55 - 64n) away from its value; no double a >= pi/4 has |f| below
// 2^-61.54 (6381956970095103 x 2^797 comes nearest). proofs/payne_hanek.py
// proves both, the window at every exponent from the table itself.

template <int n>
struct QuarterTurns {
  u64 fraction[n];  // |f| as a binary fraction, most significant word first
  unsigned quadrant;
  bool negative;  // f < 0: a lies before the quadrant's multiple of pi/2
};

template <int n>
QuarterTurns<n> quarter_turns(double a) {
  const u64 bits = bits_of(a);
  const int exponent = static_cast<int>(bits >> 52);  // biased; >= 1022 here
  const u64 significand = (bits & significand_mask) | (u64{1} << 52);
  // a = significand * 2^(exponent - 1075). The bits of 2/pi before bit
  // number exponent - 1076 (bit 1 is the first after the point) add
  // multiples of 4 to the product and are left out. In the table, whose
  // first word is zeros, bit j of 2/pi is bit j + 63 from the top
  // (proofs/payne_hanek.py checks the window against 2/pi at every exponent).
  const int first = exponent - 1013;
  const int word = first / 64;
  const int shift = first % 64;
  u64 window[n];
  for (int t = 0; t < n; ++t) {
    window[t] = shift == 0 ? two_over_pi[word + t]
                           : (two_over_pi[word + t] << shift) |
                                 (two_over_pi[word + t + 1] >> (64 - shift));
  }
  // The product, n + 1 words, is a * 2/pi scaled by 2^(64n - 2), less the
  // bits after the window: under 2^53 units of its last word, 2^(55 - 64n)
  // quarter turns.
  u64 product[n + 1];
  u128 carry = 0;
  for (int t = n - 1; t >= 0; --t) {
    carry += static_cast<u128>(significand) * window[t];
    product[t + 1] = static_cast<u64>(carry);
    carry >>= 64;
  }
  product[0] = static_cast<u64>(carry);

  QuarterTurns<n> turns{};
  turns.quadrant = static_cast<unsigned>(product[1] >> 62);
  for (int t = 0; t < n; ++t) {
    turns.fraction[t] =
        (product[t + 1] << 2) | (t + 2 <= n ? product[t + 2] >> 62 : 0);
  }
  turns.negative = (turns.fraction[0] >> 63) != 0;
  if (turns.negative) {  // f - 1: the next quadrant, and |f - 1| = 1 - f
    turns.quadrant += 1;
    u64 borrow = 1;
    for (int t = n - 1; t >= 0; --t) {
      turns.fraction[t] = ~turns.fraction[t] + borrow;
      borrow = borrow != 0 && turns.fraction[t] == 0 ? 1 : 0;
    }
  }
  turns.quadrant &= 3;
  return turns;
}

// Which function of the reduced angle r gives f(x), and with which sign.
struct Quadrant {
  bool sine_of_r;  // the sine of r, else its cosine
  bool negative;
};

inline Quadrant quadrant_rule(bool cosine, unsigned quadrant, bool x_negative,
                       bool r_negative) {
  Quadrant rule{};
  rule.sine_of_r = cosine == ((quadrant & 1) != 0);
  rule.negative = cosine ? ((quadrant + 1) & 2) != 0 : (quadrant & 2) != 0;
  if (!cosine && x_negative) rule.negative = !rule.negative;  // odd function
  if (rule.sine_of_r && r_negative) rule.negative = !rule.negative;
  return rule;
}

// |x| in quarter turns beyond pi/4: |x| = (quadrant + f) pi/2 (mod 2 pi),
// |f| = hi + lo <= 1/2 the first 106 bits of |f| from its leading one (hi of
// 53 bits, 0 <= lo < ulp(hi)), f < 0 where negative.
struct Turns {
  double hi;
  double lo;
  unsigned quadrant;
  bool negative;
  bool precise;  // false only if |f| were too near 0 for 128 bits of it: never
                 // (proofs/payne_hanek.py)
};

inline Turns leading_turns(double a) {
  const QuarterTurns<4> turns = quarter_turns<4>(a);
  // The first 128 bits of |f| from its leading one; the window of 4 words
  // keeps f to 2^-201, at most 2^-139.4 of it, and |f| >= 2^-61.54 puts the
  // leading one in the first word (proofs/payne_hanek.py).
  const int word = turns.fraction[0] != 0 ? 0 : 1;
  const u64 lead = turns.fraction[word];
  if (lead == 0) return {0.0, 0.0, 0, false, false};
  const int zeros = std::countl_zero(lead);
  const u64 next = turns.fraction[word + 1];
  const u64 after = turns.fraction[word + 2];
  const u64 top = zeros == 0 ? lead : (lead << zeros) | (next >> (64 - zeros));
  const u64 second = zeros == 0 ? next : (next << zeros) | (after >> (64 - zeros));
  // |f| = top * 2^(-64 - 64 word - zeros) + second * 2^(-128 - 64 word - zeros).
  const int scale = -64 * word - zeros;
  const double hi = static_cast<double>(top >> 11) * power_of_two(scale - 53);
  const u64 rest = ((top & 0x7FF) << 42) | (second >> 22);  // 53 bits
  const double lo = static_cast<double>(rest) * power_of_two(scale - 106);
  return {hi, lo, turns.quadrant, turns.negative, true};
}

}  // namespace elementary

#endif  // HELIO_ELEMENTARY_REDUCTION_H_
