// Run-time failure reports.
#include "dialogue/failure.h"

#include <cstddef>

#include "platform/platform.h"

namespace {

// Turns a failure number or kind into a short text and ends the run with it. The read and write
// functions look their message up in the table by number, while the math and float ones build or
// pick their own. They all meet in FAILURE_Report, which assembles the text in a fixed buffer on
// the stack, sends it in one write and then exits. Of the functions that raise a failure, only
// FAILURE_Math can return to its caller.
constexpr std::string_view console_name = "CON";

struct Message {
  int number;
  std::string_view text;
};

// One line for each console failure, naming its condition.
constexpr Message messages[] = {
    {6100, "repeat count beyond the 32-bit integer range"},
    {6101, "repeat count holds a byte that is not a valid digit"},
    {6102, "number beyond the double-precision range"},
    {6103, "answer is not a number"},
    {6104, "number beyond the single-precision range"},
    {6302, "repeat count holds a second \"#\""},
    {6303, "repeat count base outside 2 to 36"},
    {6407, "console line longer than the 132-byte record"},
    {6421, "access denied writing to standard output"},
    {6422, "device full writing to standard output"},
    {6500, "standard input cannot be read"},
    {6501, "end of input before the answer"},
    {6502, "repeat count of zero, or none before the star"},
    {6503, "second repeat count in one value"},
    {6504, "number in parentheses or quotes"},
    {6505, "value longer than 260 characters"},
};

// The longest report: CR LF, the prefix, letter and number, the operation,
// CR LF "- ", the message, CR LF; messages and names are short and bounded.
constexpr std::size_t report_bytes = 256;

// Collects the report piece by piece so that it goes out in a single write. Text beyond the buffer
// is cut off, not written past its end.
class Report {
 public:
  void put(std::string_view text) {
    for (char c : text) {
      if (length_ < report_bytes) bytes_[length_++] = c;
    }
  }
  // Writes exactly four digits, filled from the last one back: 6101 gives 1, 0, 1, 6 from right to
  // left. A smaller number gets leading zeros, and a larger one would lose its high digits.
  void put_number(int number) {
    char digits[4];
    for (int i = 3; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + number % 10);
      number /= 10;
    }
    put(std::string_view(digits, 4));
  }
  void send() const {
    // A report that cannot be written is lost; the run ends all the same.
    PLATFORM_Write(PLATFORM_Stream::Error, bytes_, length_);
  }

 private:
  // Left unset at first; only the first length_ bytes hold text and are sent.
  char bytes_[report_bytes];
  std::size_t length_ = 0;
};

std::string_view math_word(FAILURE_MathKind kind) {
  switch (kind) {
    case FAILURE_MathKind::Domain:
      return "DOMAIN";
    case FAILURE_MathKind::Singularity:
      return "SING";
    case FAILURE_MathKind::Overflow:
      return "OVERFLOW";
    case FAILURE_MathKind::Underflow:
      return "UNDERFLOW";
    case FAILURE_MathKind::TotalLoss:
      return "TLOSS";
    case FAILURE_MathKind::PartialLoss:
      // Leaves the switch for the return below it, so the function returns a value on every path.
      break;
  }
  return "PLOSS";
}

std::string_view float_message(FAILURE_FloatKind kind) {
  switch (kind) {
    case FAILURE_FloatKind::Invalid:
      return "floating-point error: invalid";
    case FAILURE_FloatKind::DivideByZero:
      return "floating-point error: divide by zero";
    case FAILURE_FloatKind::Overflow:
      break;
  }
  return "floating-point error: overflow";
}

}  // namespace

std::string_view FAILURE_Message(int number) {
  for (const Message& m : messages) {
    if (m.number == number) return m.text;
  }
  // An empty text makes FAILURE_Report leave out the "- " prefix, though the closing CR LF is
  // still written.
  return {};
}

void FAILURE_Report(FAILURE_Class failure_class, int number,
                    std::string_view channel, std::string_view message) {
  Report report;
  report.put("\r\nrun-time error ");
  // The letter tells apart numbers used twice: F6101 is a bad digit in a repeat count, M6101 an
  // invalid floating-point operation.
  report.put(failure_class == FAILURE_Class::Math ? "M" : "F");
  report.put_number(number);
  switch (failure_class) {
    case FAILURE_Class::Read:
      report.put(": READ(");
      report.put(channel);
      report.put(")");
      break;
    case FAILURE_Class::Write:
      report.put(": WRITE(");
      report.put(channel);
      report.put(")");
      break;
    case FAILURE_Class::Math:
      report.put(": MATH");
      break;
  }
  report.put("\r\n");
  // A math report always has its message line; a console one only when the
  // message is not empty.
  if (failure_class == FAILURE_Class::Math || !message.empty()) {
    report.put("- ");
  }
  report.put(message);
  report.put("\r\n");
  report.send();
  PLATFORM_Exit(1);
}

// For 6501 the report reads "run-time error F6501: READ(CON)", then "- end of input before the
// answer".
void FAILURE_Read(int number) {
  FAILURE_Report(FAILURE_Class::Read, number, console_name,
                 FAILURE_Message(number));
}

void FAILURE_Write(int number) {
  FAILURE_Report(FAILURE_Class::Write, number, console_name,
                 FAILURE_Message(number));
}

void FAILURE_Math(std::string_view function, FAILURE_MathKind kind) {
  if (kind == FAILURE_MathKind::Underflow ||
      kind == FAILURE_MathKind::PartialLoss) {
    return;
  }
  FAILURE_MathFatal(function, kind);
}

void FAILURE_MathFatal(std::string_view function, FAILURE_MathKind kind) {
  // "asin: DOMAIN error"; function names are a few letters.
  char text[64];
  // The fixed words take at most 17 characters, as in ": UNDERFLOW error", which leaves 47 for the
  // function's name.
  std::size_t length = 0;
  auto put = [&](std::string_view part) {
    for (char c : part) {
      if (length < sizeof text) text[length++] = c;
    }
  };
  put(function);
  put(": ");
  put(math_word(kind));
  put(" error");
  // The view points into this function's own array, which stays valid because FAILURE_Report never
  // returns.
  FAILURE_Report(FAILURE_Class::Math, static_cast<int>(kind), {},
                 std::string_view(text, length));
}

// Takes its text from float_message, since FAILURE_Message would find the console's meaning for
// the same number.
void FAILURE_Float(FAILURE_FloatKind kind) {
  FAILURE_Report(FAILURE_Class::Math, static_cast<int>(kind), {},
                 float_message(kind));
}
