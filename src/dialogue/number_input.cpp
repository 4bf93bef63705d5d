// Free-form number input.
#include "dialogue/number_input.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "dialogue/console.h"
#include "dialogue/decimal.h"
#include "failure/failure.h"

namespace {

// The largest float plus 2^75, the next double above it: anything larger in
// magnitude would not round to a finite float.
constexpr double largest_accepted = 0x1.fffffe0000001p127;

static_assert(CONSOLE_ValueChars <= DECIMAL_MantissaDigits,
              "a value's text may be all mantissa digits");

// A repeat count must fit in 32 bits.
constexpr long long count_limit = 2147483648LL;

bool is_line_end(char c) { return c == '\r' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

// Reads a repeat count: a sign, then decimal digits, or base#digits with a
// decimal base from 2 to 36 (16 when left out). An empty text is zero.
long long repeat_count(const char* text, int length) {
  int i = 0;
  bool negative = false;
  if (i < length && is_sign(text[i])) negative = text[i++] == '-';
  long long magnitude = 0;
  long long base = 10;
  bool digits_seen = false;
  bool hash_seen = false;
  for (; i < length; ++i) {
    if (text[i] == '#') {
      if (hash_seen) FAILURE_Read(FAILURE_Console::CountSecondHash);
      hash_seen = true;
      base = digits_seen ? magnitude : 16;
      if (base < 2 || base > 36) FAILURE_Read(FAILURE_Console::CountBadBase);
      magnitude = 0;
      digits_seen = false;
      continue;
    }
    const int digit = digit_value(text[i]);
    if (digit < 0 || digit >= base)
      FAILURE_Read(FAILURE_Console::CountBadDigit);
    magnitude = magnitude * base + digit;
    if (magnitude > count_limit) FAILURE_Read(FAILURE_Console::CountOutOfRange);
    digits_seen = true;
  }
  if (!negative && magnitude == count_limit)
    FAILURE_Read(FAILURE_Console::CountOutOfRange);
  return negative ? -magnitude : magnitude;
}

// Converts a plain value: an optional sign, a mantissa of digits with at
// most one point, and an optional exponent (a letter E, e, D or d with an
// optional sign, or a sign alone, then digits). The text becomes the nearest
// double first, and that double the nearest float, ties to even.
float converted(const char* text, int length) {
  int i = 0;
  bool negative = false;
  if (i < length && is_sign(text[i])) negative = text[i++] == '-';
  const int mantissa_begins = i;
  int mantissa_digits = 0;
  bool point_seen = false;
  for (; i < length; ++i) {
    if (is_digit(text[i])) {
      ++mantissa_digits;
    } else if (text[i] == '.' && !point_seen) {
      point_seen = true;
    } else {
      break;
    }
  }
  if (mantissa_digits == 0) FAILURE_Read(FAILURE_Console::NotANumber);
  const std::string_view mantissa(text + mantissa_begins,
                                  static_cast<std::size_t>(i - mantissa_begins));

  long long exponent = 0;
  if (i < length) {
    const char c = text[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      ++i;
    } else if (!is_sign(c)) {
      FAILURE_Read(FAILURE_Console::NotANumber);
    }
    bool exponent_negative = false;
    if (i < length && is_sign(text[i])) exponent_negative = text[i++] == '-';
    if (i == length)
      FAILURE_Read(FAILURE_Console::NotANumber);  // an exponent with no digit
    for (; i < length; ++i) {
      if (!is_digit(text[i])) FAILURE_Read(FAILURE_Console::NotANumber);
      // Past the limit every exponent gives the same value.
      exponent = std::min(exponent * 10 + (text[i] - '0'), DECIMAL_ExponentLimit);
    }
    if (exponent_negative) exponent = -exponent;
  }

  const double magnitude = DECIMAL_Nearest(mantissa, exponent);
  if (std::isinf(magnitude)) FAILURE_Read(FAILURE_Console::BeyondDouble);
  if (magnitude > largest_accepted) FAILURE_Read(FAILURE_Console::BeyondFloat);
  const double value = negative ? -magnitude : magnitude;
  return static_cast<float>(value);
}

enum class Form { Plain, Parenthesised, Quoted };

// Takes one byte of a quoted value: every byte but the delimiter belongs to
// it, a line end goes on in the next record less that record's first byte,
// and the delimiter doubled stands for itself. True when the value has
// ended (the delimiter and another byte, consumed unless it is a LF).
template <typename Append>
bool quoted_value_ends(char c, char delimiter, Append append) {
  if (is_line_end(c)) {
    CONSOLE_StepBack();
    CONSOLE_EndRecord();
    CONSOLE_TakeByte();
    return false;
  }
  if (c != delimiter) {
    append(c);
    return false;
  }
  const char after = CONSOLE_TakeByte();
  if (after == delimiter) {
    append(delimiter);
    return false;
  }
  if (after == '\n') CONSOLE_StepBack();
  return true;
}

}  // namespace

void CONSOLE_ReadNumber(float& target) {
  CONSOLE_ReadBegins();

  char text[CONSOLE_ValueChars];
  int length = 0;
  Form form = Form::Plain;
  char delimiter = '\0';
  long long pending = 0;  // repetitions left by a repeat count
  // Set once a line end met outside quotes, with value text collected, has
  // made the record advance: the value's record is already finished.
  bool finished_with_text = false;
  // Set while the byte last taken was a line end whose record advance is
  // made: finishing the record again would drop the next one.
  bool finished_last = false;

  auto append = [&](char c) {
    if (length == CONSOLE_ValueChars)
      FAILURE_Read(FAILURE_Console::ValueTooLong);
    text[length++] = c;
  };

  for (;;) {
    char c = CONSOLE_TakeByte();

    if (form == Form::Quoted) {
      if (quoted_value_ends(c, delimiter, append)) break;
      continue;
    }

    if (is_line_end(c)) {
      CONSOLE_StepBack();  // the line end is the next byte again
      CONSOLE_EndRecord();
      if (length > 0) finished_with_text = true;
      finished_last = true;
      c = ' ';  // and counts as a blank
    } else {
      finished_last = false;
    }

    if (c == ' ' || c == '\t') {
      if ((length == 0 && pending == 0) || form == Form::Parenthesised) {
        continue;
      }
      break;
    }
    if (c == '(' && length == 0) {
      form = Form::Parenthesised;
      continue;
    }
    if (c == ')' && form == Form::Parenthesised) break;
    if ((c == '\'' || c == '"') && length == 0) {
      form = Form::Quoted;
      delimiter = c;
      continue;
    }
    if (c == '*') {
      if (pending != 0) FAILURE_Read(FAILURE_Console::SecondCount);
      const long long count = repeat_count(text, length);
      if (count == 0) FAILURE_Read(FAILURE_Console::CountZero);
      pending = count - 1;
      length = 0;
      continue;
    }
    if (c == ',' && form == Form::Parenthesised) {
      append(c);
      continue;
    }
    if (c == ',' || c == '/') break;
    append(c);
  }

  if (length > 0) {
    if (form != Form::Plain) FAILURE_Read(FAILURE_Console::EnclosedNumber);
    target = converted(text, length);
  }
  // A value ended by a line end has had its record advance; so has a null
  // value after a repeat count ended there ("3*" and the line end).
  if (!finished_with_text && !finished_last) CONSOLE_EndRecord();
}
