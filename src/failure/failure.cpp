// Run-time failure reports.
#include "failure/failure.h"

#include <cstddef>

#include "platform/platform.h"

namespace {

enum class Class { Read, Write, Math };

constexpr std::string_view console_name = "CON";

struct Message {
  FAILURE_Console failure;
  std::string_view text;
};

constexpr Message messages[] = {
#define FAILURE_CONSOLE(name, number, message, manual, polish, ...) \
  {FAILURE_Console::name, message},
#include "failure/console_failures.inc"
#undef FAILURE_CONSOLE
};

// Every report has its message line, so "- " always stands before it.
constexpr bool every_message_written() {
  for (const Message& m : messages) {
    if (m.text.empty()) return false;
  }
  return true;
}
static_assert(every_message_written(), "a console failure needs a message");

std::string_view message_of(FAILURE_Console failure) {
  for (const Message& m : messages) {
    if (m.failure == failure) return m.text;
  }
  return {};  // unreachable: the table names every enumerator
}

// The longest report: CR LF, the prefix, letter and number, the operation,
// CR LF "- ", the message, CR LF; messages and names are short and bounded.
constexpr std::size_t report_bytes = 256;

class Report {
 public:
  void put(std::string_view text) {
    for (char c : text) {
      if (length_ < report_bytes) bytes_[length_++] = c;
    }
  }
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
  char bytes_[report_bytes];
  std::size_t length_ = 0;
};

// The word of each elementary function's failure, the message of each
// floating-point exception, from the one table.
template <typename Kind>
struct Text {
  Kind kind;
  std::string_view text;
};

constexpr Text<FAILURE_MathKind> math_words[] = {
#define FAILURE_FUNCTION(name, number, word, shown, manual, polish) \
  {FAILURE_MathKind::name, word},
#define FAILURE_FLOAT(name, number, message, shown, manual, polish)
#include "failure/math_failures.inc"
#undef FAILURE_FLOAT
#undef FAILURE_FUNCTION
};

constexpr Text<FAILURE_FloatKind> float_messages[] = {
#define FAILURE_FUNCTION(name, number, word, shown, manual, polish)
#define FAILURE_FLOAT(name, number, message, shown, manual, polish) \
  {FAILURE_FloatKind::name, message},
#include "failure/math_failures.inc"
#undef FAILURE_FLOAT
#undef FAILURE_FUNCTION
};

template <typename Kind, std::size_t count>
std::string_view text_of(const Text<Kind> (&table)[count], Kind kind) {
  for (const Text<Kind>& entry : table) {
    if (entry.kind == kind) return entry.text;
  }
  return {};  // unreachable: the table names every enumerator
}

// Writes the report to standard error and ends the process with status 1.
[[noreturn]] void report(Class failure_class, int number,
                         std::string_view message) {
  Report report;
  report.put("\r\nrun-time error ");
  report.put(failure_class == Class::Math ? "M" : "F");
  report.put_number(number);
  switch (failure_class) {
    case Class::Read:
      report.put(": READ(");
      report.put(console_name);
      report.put(")");
      break;
    case Class::Write:
      report.put(": WRITE(");
      report.put(console_name);
      report.put(")");
      break;
    case Class::Math:
      report.put(": MATH");
      break;
  }
  report.put("\r\n- ");
  report.put(message);
  report.put("\r\n");
  report.send();
  // The rest of a refused line, or lines typed after it, must not reach
  // the shell that reads the terminal next.
  if (failure_class == Class::Read) PLATFORM_DiscardTypedInput();
  PLATFORM_Exit(1);
}

}  // namespace

void FAILURE_Read(FAILURE_Console failure) {
  report(Class::Read, static_cast<int>(failure), message_of(failure));
}

void FAILURE_Write(FAILURE_Console failure) {
  report(Class::Write, static_cast<int>(failure), message_of(failure));
}

void FAILURE_Math(std::string_view function, FAILURE_MathKind kind) {
  // "asin: DOMAIN error"; function names are a few letters.
  char text[64];
  std::size_t length = 0;
  auto put = [&](std::string_view part) {
    for (char c : part) {
      if (length < sizeof text) text[length++] = c;
    }
  };
  put(function);
  put(": ");
  put(text_of(math_words, kind));
  put(" error");
  report(Class::Math, static_cast<int>(kind), std::string_view(text, length));
}

void FAILURE_Float(FAILURE_FloatKind kind) {
  report(Class::Math, static_cast<int>(kind), text_of(float_messages, kind));
}
