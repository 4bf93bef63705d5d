// Tests of the run-time failure reports.
#include "failure/failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fakes/platform-fake.h"

namespace {

// What one raised failure leaves behind: the status its run ended with and the exact error text.
struct Report {
  int status;
  std::string error;
};

// Runs one failure on a freshly reset fake and copies out its error text. The fake keeps its state
// until the next call, so callers can still check FAKE() afterwards.
Report raised(const std::function<void()>& raise) {
  FAKE_Reset();
  // FAKE_Run gives -1 when the callable returns normally, so a status of 1 shows that the report
  // ended the run.
  const int status = FAKE_Run(raise);
  return {status, FAKE().error};
}

TEST(FailureReport, WritesExactBytesAndEndsWithStatusOne) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string report;
  };
  const Case cases[] = {
      {"read", [] { FAILURE_Read(FAILURE_Console::NotANumber); },
       "\r\nrun-time error F6103: READ(CON)\r\n- answer is not a number\r\n"},
      {"write", [] { FAILURE_Write(FAILURE_Console::DeviceFull); },
       "\r\nrun-time error F6422: WRITE(CON)\r\n- device full writing to "
       "standard output\r\n"},
      {"math", [] { FAILURE_Math("asin", FAILURE_MathKind::Domain); },
       "\r\nrun-time error M6201: MATH\r\n- asin: DOMAIN error\r\n"},
      {"total loss", [] { FAILURE_Math("cos", FAILURE_MathKind::TotalLoss); },
       "\r\nrun-time error M6205: MATH\r\n- cos: TLOSS error\r\n"},
      {"float", [] { FAILURE_Float(FAILURE_FloatKind::Overflow); },
       "\r\nrun-time error M6104: MATH\r\n- floating-point error: "
       "overflow\r\n"},
      {"float invalid", [] { FAILURE_Float(FAILURE_FloatKind::Invalid); },
       "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Report report = raised(c.raise);
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.error, c.report);
    // The report belongs to the error text alone; nothing may leak into normal output.
    EXPECT_EQ(FAKE().output, "");
  }
}

// Every console failure reports the number and the message of its row.
TEST(FailureRead, EachFailureShowsItsNumberAndMessage) {
  struct Row {
    FAILURE_Console failure;
    const char* number;
    const char* message;
  };
  // Each FAILURE_CONSOLE row of the included list expands to one Row, so a row added there is
  // tested without a change here. #number turns the number into text: NotANumber becomes "6103"
  // with its message.
  const Row rows[] = {
#define FAILURE_CONSOLE(name, number, message, manual, polish, ...) \
  {FAILURE_Console::name, #number, message},
#include "failure/console_failures.inc"
#undef FAILURE_CONSOLE
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.number);
    // Every row goes through FAILURE_Read, even DeviceFull, which the test above raises as a
    // write, so READ(CON) is expected throughout.
    EXPECT_EQ(raised([&] { FAILURE_Read(row.failure); }).error,
              std::string("\r\nrun-time error F") + row.number +
                  ": READ(CON)\r\n- " + row.message + "\r\n");
  }
}

// Only a failed read leaves typed text behind that the next program would
// read; the other reports leave the terminal's input alone.
TEST(FailureReport, DiscardsUnreadTypedInputAfterAFailedReadOnly) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    int discarded;
  };
  const Case cases[] = {
      {"read", [] { FAILURE_Read(FAILURE_Console::LineTooLong); }, 1},
      {"write", [] { FAILURE_Write(FAILURE_Console::DeviceFull); }, 0},
      {"math", [] { FAILURE_Math("cos", FAILURE_MathKind::TotalLoss); }, 0},
      {"float", [] { FAILURE_Float(FAILURE_FloatKind::Overflow); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The returned report is dropped because the check reads the fake itself; the reset inside
    // raised() keeps one case's discard from counting in the next.
    raised(c.raise);
    EXPECT_EQ(FAKE().typed_input_discarded, c.discarded);
  }
}

}  // namespace
