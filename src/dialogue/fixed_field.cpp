// Fixed-point fields.
#include "dialogue/fixed_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "elementary/bit_cast.h"

namespace {

// The exact decimal digits of a finite float's magnitude: the float is an
// integer significand times a power of two, which is an integer times a
// power of ten, written out digit by digit.
class ExactDecimal {
 public:
  explicit ExactDecimal(float value) {
    const std::uint32_t bits = BIT_Cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFFu);
    std::uint32_t significand = bits & 0x7FFFFFu;
    int exponent = -149;  // of the lowest significand bit
    if (biased != 0) {
      significand |= 0x800000u;
      exponent = biased - 150;
    }
    for (; significand != 0; significand /= 10) {
      digits_[count_++] = static_cast<std::uint8_t>(significand % 10);
    }
    // m * 2^e is m * 2^e for e >= 0, and m * 5^-e / 10^-e for e < 0; the
    // powers go in as large factors as a digit times a factor fits.
    for (int left = exponent; left > 0; left -= 30) {
      multiply(std::uint64_t{1} << std::min(left, 30));
    }
    for (int left = -exponent; left > 0; left -= 13) {
      std::uint64_t factor = 1;
      for (int i = std::min(left, 13); i > 0; --i) factor *= 5;
      multiply(factor);
    }
    scale_ = exponent < 0 ? -exponent : 0;
  }

  /// Power of ten of the leading digit; meaningless for zero.
  int leading_power() const { return count_ - 1 - scale_; }
  bool is_zero() const { return count_ == 0; }

  /// The digit standing at a power of ten; 0 outside the number.
  int digit(int power) const {
    const int index = power + scale_;
    return index >= 0 && index < count_ ? digits_[index] : 0;
  }

  /// Drops every digit below the power, rounding halves away from zero.
  void round_at(int power) {
    const bool up = digit(power - 1) >= 5;
    for (int index = 0; index < power + scale_ && index < count_; ++index) {
      digits_[index] = 0;
    }
    if (!up) {
      trim();
      return;
    }
    int index = power + scale_;
    if (index < 0) return;  // far below the number's digits: stays as it is
    for (;; ++index) {
      if (index == count_) digits_[count_++] = 0;
      if (++digits_[index] < 10) break;
      digits_[index] = 0;
    }
    trim();
  }

 private:
  void multiply(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < count_; ++i) {
      const std::uint64_t product = digits_[i] * factor + carry;
      digits_[i] = static_cast<std::uint8_t>(product % 10);
      carry = product / 10;
    }
    for (; carry != 0; carry /= 10) {
      digits_[count_++] = static_cast<std::uint8_t>(carry % 10);
    }
  }

  void trim() {
    while (count_ > 0 && digits_[count_ - 1] == 0) --count_;
  }

  // 2^24 * 5^149 has 113 digits, 2^128 has 39; one more for a carry.
  static constexpr int max_digits = 120;
  std::uint8_t digits_[max_digits] = {};  // least significant first
  int count_ = 0;
  int scale_ = 0;  // digits after the decimal point
};

// Significant digits a field shows at the most.
constexpr int shown_digits = 7;

void fill_text(std::string_view text, std::span<char> field, char filler) {
  std::fill(field.begin(), field.end(), filler);
  std::copy(text.begin(), text.end(), field.begin());
}

}  // namespace

void FIXED_Field(float value, int decimals, std::span<char> field) {
  const int width = static_cast<int>(field.size());
  decimals = std::max(decimals, 0);
  if (!std::isfinite(value)) {
    const std::uint32_t bits = BIT_Cast<std::uint32_t>(value);
    std::string_view text = "1#QNAN";
    if (std::isinf(value)) text = "1#INF";
    if (bits == 0xFFC00000u) text = "1#IND";  // what invalid operations give
    if (static_cast<int>(text.size()) > width) {
      fill_text("", field, '*');
    } else {
      fill_text(text, field, '.');
    }
    return;
  }
  // Integer digits, the point and the decimals must fit before any digit is
  // worked out.
  if (decimals >= width) {
    fill_text("", field, '*');
    return;
  }

  ExactDecimal number(value);
  int lowest = -decimals;  // lowest power of ten shown
  if (!number.is_zero() && number.leading_power() - lowest + 1 > shown_digits) {
    lowest = number.leading_power() - shown_digits + 1;
  }
  number.round_at(lowest);

  const bool zero = number.is_zero();
  const bool minus = std::signbit(value) && !zero;
  const int integer_digits =
      zero ? (decimals == 0 ? 1 : 0) : std::max(number.leading_power() + 1, 0);
  const int length = (minus ? 1 : 0) + integer_digits + 1 + decimals;
  if (length > width) {
    fill_text("", field, '*');
    return;
  }

  int at = width - length;
  std::fill(field.begin(), field.begin() + at, ' ');
  if (minus) field[static_cast<std::size_t>(at++)] = '-';
  for (int power = integer_digits - 1; power >= -decimals; --power) {
    if (power == -1) field[static_cast<std::size_t>(at++)] = '.';
    field[static_cast<std::size_t>(at++)] =
        static_cast<char>('0' + number.digit(power));
  }
  if (decimals == 0) field[static_cast<std::size_t>(at++)] = '.';
}
