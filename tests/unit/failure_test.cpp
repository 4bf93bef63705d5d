// Tests of the run-time failure reports.
#include "dialogue/failure.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/platform-fake.h"

namespace {

struct Report {
  int status;
  std::string error;
};

template <typename Raise>
Report raised(Raise raise) {
  FAKE_Reset();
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
      {"read", [] { FAILURE_Read(6103); },
       "\r\nrun-time error F6103: READ(CON)\r\n- answer is not a number\r\n"},
      {"write", [] { FAILURE_Write(6422); },
       "\r\nrun-time error F6422: WRITE(CON)\r\n- device full writing to "
       "standard output\r\n"},
      {"math", [] { FAILURE_Math("asin", FAILURE_MathKind::Domain); },
       "\r\nrun-time error M6201: MATH\r\n- asin: DOMAIN error\r\n"},
      {"float", [] { FAILURE_Float(FAILURE_FloatKind::Overflow); },
       "\r\nrun-time error M6104: MATH\r\n- floating-point error: "
       "overflow\r\n"},
      {"float invalid", [] { FAILURE_Float(FAILURE_FloatKind::Invalid); },
       "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
      {"empty message",
       [] { FAILURE_Report(FAILURE_Class::Read, 6999, "CON", ""); },
       "\r\nrun-time error F6999: READ(CON)\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Report report = raised(c.raise);
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(report.error, c.report);
    EXPECT_EQ(FAKE().output, "");
  }
}

TEST(FailureMath, UnderflowAndPartialLossGoOn) {
  for (FAILURE_MathKind kind :
       {FAILURE_MathKind::Underflow, FAILURE_MathKind::PartialLoss}) {
    const Report report = raised([&] { FAILURE_Math("sin", kind); });
    EXPECT_EQ(report.status, -1);
    EXPECT_EQ(report.error, "");
  }
}

TEST(FailureMessage, NamesEveryConsoleFailure) {
  for (int number : {6100, 6101, 6102, 6103, 6104, 6302, 6303, 6407, 6421, 6422,
                     6500, 6501, 6502, 6503, 6504, 6505}) {
    EXPECT_FALSE(FAILURE_Message(number).empty()) << number;
  }
}

}  // namespace
