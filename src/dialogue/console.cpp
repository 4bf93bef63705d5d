// Console records.
#include "dialogue/console.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "dialogue/failure.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view line_end = "\r\n";
constexpr std::string_view stop_line = "Stop - Program terminated.\r\n";

// The longest line advance: CR LF FF CR SP CR.
constexpr int advance_bytes = 6;

// The console channel serves every read; the output channel is the same one
// when both standard streams are devices and a channel of its own otherwise.
CONSOLE_Channel console;
CONSOLE_Channel separate_output;
CONSOLE_Channel* output = &console;
bool exit_step_done = false;

// Line advance selected by a carriage-control character.
std::string_view advance_for(char control, bool line_open) {
  switch (control) {
    case '0':
      return line_open ? "\r\n\r\n" : "\r\n";
    case '1':
      return "\r\n\f\r \r";
    case '+':
      return "\r";
    default:
      return line_open ? "\r\n" : "";
  }
}

// Writes bytes whose shortfall does not matter: line ends and the stop line.
void write_unchecked(std::string_view bytes) {
  PLATFORM_Write(PLATFORM_Stream::Output, bytes.data(), bytes.size());
}

// Builds one output record in the output channel's buffer and hands it over
// in pieces of a buffer each; the carriage control applies to the first.
class Record {
 public:
  Record() { output->position = 0; }

  void put(char c) {
    if (output->position == CONSOLE_RecordBytes) hand_over();
    output->buffer[output->position++] = c;
  }

  void put(std::string_view text) {
    for (char c : text) put(c);
  }

  void end() { hand_over(); }

 private:
  // The advance and the text go out in one write. Only the text's shortfall
  // counts: a full device or denied access ends the run, anything else (a
  // closed pipe, say) is ignored and the dialogue goes on.
  void hand_over() {
    CONSOLE_Channel& channel = *output;
    const int text_start = first_ ? 1 : 0;
    // An empty record has no control character: it counts as a blank.
    const char control = channel.position > 0 ? channel.buffer[0] : ' ';
    const std::string_view advance =
        first_ ? advance_for(control, channel.line_open) : "";
    const std::size_t text_bytes =
        static_cast<std::size_t>(std::max(channel.position - text_start, 0));
    char bytes[advance_bytes + CONSOLE_RecordBytes];
    std::memcpy(bytes, advance.data(), advance.size());
    std::memcpy(bytes + advance.size(), channel.buffer + text_start,
                text_bytes);
    const std::size_t count = advance.size() + text_bytes;
    if (count > 0) {
      const PLATFORM_Transfer sent =
          PLATFORM_Write(PLATFORM_Stream::Output, bytes, count);
      if (text_bytes > 0 && sent.bytes < count) {
        if (sent.failure == PLATFORM_Failure::DeviceFull) FAILURE_Write(6422);
        if (sent.failure == PLATFORM_Failure::AccessDenied) {
          FAILURE_Write(6421);
        }
      }
    }
    if (first_) channel.line_open = true;
    first_ = false;
    channel.position = 0;
  }

  bool first_ = true;
};

void text_record(std::string_view text) {
  Record record;
  record.put(' ');
  record.put(text);
  record.end();
}

// The exact decimal digits of a finite float's magnitude: the float is an
// integer significand times a power of two, which is an integer times a
// power of ten, written out digit by digit.
class ExactDecimal {
 public:
  explicit ExactDecimal(float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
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

CONSOLE_Channel& CONSOLE_Console() { return console; }

void CONSOLE_Open() {
  console = CONSOLE_Channel{};
  separate_output = CONSOLE_Channel{};
  console.device = PLATFORM_IsDevice(PLATFORM_Stream::Input);
  const bool shared =
      console.device && PLATFORM_IsDevice(PLATFORM_Stream::Output);
  output = shared ? &console : &separate_output;
  exit_step_done = false;
  PLATFORM_AtExit(CONSOLE_AtExit);
}

void CONSOLE_Text(std::string_view text) {
  if (text.size() < CONSOLE_TextPiece) {
    text_record(text);
    return;
  }
  while (text.size() >= CONSOLE_TextPiece) {
    text_record(text.substr(0, CONSOLE_TextPiece));
    text.remove_prefix(CONSOLE_TextPiece);
  }
  text_record(text);  // empty after a multiple of 79: an empty line
}

void CONSOLE_Fixed(std::span<const float> values, int width, int decimals) {
  width = std::clamp(width, 0, CONSOLE_RecordBytes);
  char field[CONSOLE_RecordBytes];
  Record record;
  for (float value : values) {
    const std::span<char> shown(field, static_cast<std::size_t>(width));
    FIXED_Field(value, decimals, shown);
    record.put(std::string_view(field, shown.size()));
  }
  record.end();
}

void FIXED_Field(float value, int decimals, std::span<char> field) {
  const int width = static_cast<int>(field.size());
  decimals = std::max(decimals, 0);
  if (!std::isfinite(value)) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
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

void CONSOLE_ReadBegins() {
  if (console.line_open) write_unchecked(line_end);
}

void CONSOLE_ReadEnds() { console.line_open = false; }

void CONSOLE_Stop() {
  // The line end in front of the stop line and the line go out together.
  char bytes[line_end.size() + stop_line.size()];
  std::size_t count = 0;
  if (output->line_open) {
    std::memcpy(bytes, line_end.data(), line_end.size());
    count = line_end.size();
  }
  std::memcpy(bytes + count, stop_line.data(), stop_line.size());
  write_unchecked(std::string_view(bytes, count + stop_line.size()));
  PLATFORM_Exit(0);
}

void CONSOLE_AtExit() {
  if (exit_step_done) return;
  exit_step_done = true;
  if (output->line_open) write_unchecked(line_end);
}
