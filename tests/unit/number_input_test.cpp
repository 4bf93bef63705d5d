// Tests of the free-form number input.
#include "dialogue/number_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/console.h"
#include "elementary/bit_cast.h"
#include "fakes/platform-fake.h"

namespace {

std::uint32_t bits(float x) { return BIT_Cast<std::uint32_t>(x); }

constexpr float untouched = 777.0f;  // what the variable held before

struct Outcome {
  int status;  // -1: the read returned
  std::vector<float> values;
  std::string error;  // the report's first line, without its CR LF
};

// Reads answers from a console opened as the fake stands, until one fails.
Outcome read_numbers(int answers) {
  CONSOLE_Open();
  Outcome outcome{0, {}, {}};
  outcome.status = FAKE_Run([&] {
    for (int i = 0; i < answers; ++i) {
      float value = untouched;
      CONSOLE_ReadNumber(value);
      outcome.values.push_back(value);
    }
  });
  const std::string& error = FAKE().error;
  if (error.size() > 2) {
    outcome.error = error.substr(2, error.find('\r', 2) - 2);
  }
  return outcome;
}

// One arrangement, with each string the bytes of one read request.
Outcome read_answers(bool device, const std::vector<std::string>& requests,
                     int answers) {
  FAKE_Reset(device);
  FAKE_Lines(requests);
  return read_numbers(answers);
}

// Redirected input arriving as one stream, in requests of the buffer size.
Outcome read_stream(const std::string& input, int answers) {
  FAKE_Reset();
  FAKE_Stream(input);
  return read_numbers(answers);
}

TEST(ReadNumber, AcceptsEveryAnswerForm) {
  struct Case {
    const char* line;
    float value;
  };
  const Case cases[] = {
      {"52", 52.0f},
      {"52.25", 52.25f},
      {"+5", 5.0f},
      {"-5", -5.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"  52  ", 52.0f},
      {"\t52", 52.0f},
      {"1e3", 1000.0f},
      {"1.5d0", 1.5f},
      {"1.5D+2", 150.0f},
      {"5-2", 0.05f},
      {"5+2", 500.0f},
      {"1.5-3", 0.0015f},
      {"2E-1", 0.2f},
      {"-0", -0.0f},
      {"52 60", 52.0f},
      {"52,5", 52.0f},
      {"52 abc", 52.0f},
      {"52/", 52.0f},
      {",", untouched},
      {",52", untouched},
      {"/", untouched},
      {"()", untouched},
      {"( )", untouched},  // blanks are passed over in parentheses
      {"(/", untouched},
      {"''", untouched},
      {"\"\"", untouched},
      {"3*52", 52.0f},
      {"1*2*5", 5.0f},
      {"3*", untouched},
      {"3*,7", untouched},
      {"-1*8", 8.0f},
      {"#10*6", 6.0f},
      {"2#11*6", 6.0f},
      {"36#z*6", 6.0f},
      {"3.4028234e38", 3.4028234e38f},
      // The largest float plus 2^75, the next double above it, still
      // rounds to the largest float.
      {"3.4028234663852890e38", 3.4028234e38f},
      {"-3.4028234e38", -3.4028234e38f},
      {"1e-50", 0.0f},
      {"-1e-400", -0.0f},
      {"1e-40", 1e-40f},
      {"0.000000000000000000000000000000000000000000000000001", 0.0f},
      // 1 + 2^-24 and a little: the nearest double is the float midpoint,
      // which then rounds to even; a direct rounding would go up.
      {"1.0000000596046447753906250000000001", 1.0f},
      {"1.00000005960464477539062500001", 1.0f},
      {"1.0000001788139343", 1.00000024f},  // 1 + 3 * 2^-24: ties up to even
      // Exponents far beyond the range, and numbers below it: zero, or a
      // double subnormal that is zero as a float, or a float subnormal.
      {"1e-99999999999999999999", 0.0f},
      {"0e99999999999999999999", 0.0f},
      {"1-99999999999999999999", 0.0f},
      {"-0.0D-99999999999", -0.0f},
      {"1e-310", 0.0f},
      {"-1e-45", -0x1p-149f},
      {"7.1e-46", 0x1p-149f},  // just above half the smallest float subnormal
      {"7e-46", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (bool device : {true, false}) {
      const Outcome outcome =
          read_answers(device, {std::string(c.line) + "\n"}, 1);
      ASSERT_EQ(outcome.status, -1) << FAKE().error;
      EXPECT_EQ(bits(outcome.values[0]), bits(c.value)) << outcome.values[0];
    }
  }
}

// A value's text holds up to 260 characters, all of them digits if need be.
TEST(ReadNumber, MantissasOfHundredsOfDigits) {
  struct Case {
    std::string text;
    int status;
    float value;
  };
  const Case cases[] = {
      {"0." + std::string(200, '0') + "5e201", -1, 5.0f},
      {"1" + std::string(129, '0') + "e-129", -1, 1.0f},
      {"." + std::string(259, '3'), -1, 0x1.555556p-2f},
      {"0." + std::string(250, '0') + "1e-99", -1, 0.0f},
      {std::string(120, '0') + "1" + std::string(129, '0') + "e-129", -1, 1.0f},
      {"1" + std::string(259, '0'), 1, 0.0f},  // 10^259: beyond the floats
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome outcome = read_stream(c.text + "\n", 1);
    ASSERT_EQ(outcome.status, c.status) << FAKE().error;
    if (c.status == -1) {
      EXPECT_EQ(bits(outcome.values[0]), bits(c.value)) << outcome.values[0];
    } else {
      EXPECT_EQ(outcome.error, "run-time error F6104: READ(CON)");
    }
  }
}

// The failure numbers where a number leaves each range, written long: an
// exponent of 20 digits against a mantissa of hundreds, either way, and the
// digits just inside and just beyond the middle between the largest double
// and 2^1024 (beyond the doubles, F6102) and at the largest double still
// taken for a float (beyond the floats, F6104).
TEST(ReadNumber, FailureNumbersAtTheEdgesOfTheRanges) {
  const std::string twenty_digits = "99999999999999999999";
  // The 255 leading digits of 2^1024 - 2^970, the middle between the
  // largest double and 2^1024, and the same 255 digits one up.
  const std::string double_middle_below =
      "1."
      "7976931348623158079372897140530341507993413271003782693617377898044496829276475"
      "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
      "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
      "936475292719074";
  const std::string double_middle_above =
      "1."
      "7976931348623158079372897140530341507993413271003782693617377898044496829276475"
      "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
      "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
      "936475292719075";
  // The middle between the largest double taken for a float, the largest
  // float plus 2^75, and the next double: a tie, which goes to the even one
  // above.
  const std::string float_middle = "340282346638528916480101977920259489792";
  const std::string float_middle_less_one = "340282346638528916480101977920259489791";
  struct Case {
    std::string text;
    const char* report;  // nullptr: read, as value
    float value;
  };
  const float largest = 0x1.fffffep127f;
  const Case cases[] = {
      {"0." + std::string(236, '0') + "1e" + twenty_digits, "F6102", 0.0f},
      {"-0." + std::string(234, '0') + "1e+" + twenty_digits, "F6102", 0.0f},
      {std::string(238, '9') + "e" + twenty_digits, "F6102", 0.0f},
      {std::string(238, '9') + "e-" + twenty_digits, nullptr, 0.0f},
      {"-" + std::string(237, '9') + "e-" + twenty_digits, nullptr, -0.0f},
      {"0." + std::string(236, '0') + "1e-" + twenty_digits.substr(1), nullptr, 0.0f},
      {"1e00000000000000000038", nullptr, 1e38f},
      {"1e00000000000000000039", "F6104", 0.0f},
      {"1e00000000000000000309", "F6102", 0.0f},
      {"2e00000000000000000308", "F6102", 0.0f},  // in the binade above the doubles
      {"1e-00000000000000000046", nullptr, 0.0f},
      {double_middle_below + "e308", "F6104", 0.0f},
      {"-" + double_middle_below.substr(0, 254) + "e308", "F6104", 0.0f},
      {double_middle_above + "e308", "F6102", 0.0f},
      {"-" + double_middle_above.substr(0, 253) + "9e308", "F6102", 0.0f},
      {float_middle_less_one + "." + std::string(210, '9'), nullptr, largest},
      {"-" + float_middle_less_one + "." + std::string(210, '9'), nullptr, -largest},
      {float_middle, "F6104", 0.0f},
      {float_middle + "." + std::string(209, '0') + "1", "F6104", 0.0f},
      {"-" + float_middle + ".0e0", "F6104", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_LE(c.text.size(), static_cast<std::size_t>(CONSOLE_ValueChars));
    const Outcome outcome = read_stream(c.text + "\n", 1);
    if (c.report == nullptr) {
      ASSERT_EQ(outcome.status, -1) << FAKE().error;
      EXPECT_EQ(bits(outcome.values[0]), bits(c.value)) << outcome.values[0];
    } else {
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.error, std::string("run-time error ") + c.report + ": READ(CON)");
    }
  }
}

TEST(ReadNumber, PassesOverEmptyAndBlankLines) {
  for (bool device : {true, false}) {
    const Outcome outcome =
        read_answers(device, {"\n", " \t \n", "\r\n", "7\n"}, 1);
    ASSERT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.values[0], 7.0f);
    EXPECT_EQ(FAKE().output, "");  // a read writes nothing of its own
  }
}

// The record after passed-over lines is finished like any other: what
// follows its value is dropped, not kept for the next read.
TEST(ReadNumber, RecordAfterEmptyLinesIsFinishedToo) {
  for (bool device : {true, false}) {
    SCOPED_TRACE(device ? "typed" : "redirected");
    const Outcome outcome = read_answers(device, {"\n", "6 9\n", "7\n"}, 2);
    ASSERT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.values, (std::vector<float>{6.0f, 7.0f}));
  }
}

// A typed line that Ctrl-D ends before its line end arrives without LF:
// up to 131 bytes it gets one, 132 fill the record and fail.
TEST(ReadNumber, TypedLineEndedWithoutLineEnd) {
  const Outcome fits = read_answers(true, {"52" + std::string(129, ' '), "7\n"}, 2);
  ASSERT_EQ(fits.status, -1) << FAKE().error;
  EXPECT_EQ(fits.values, (std::vector<float>{52.0f, 7.0f}));
  const Outcome full = read_answers(true, {"52" + std::string(130, ' ')}, 1);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.error, "run-time error F6407: READ(CON)");
}

TEST(ReadNumber, FailuresEndTheRunWithTheirNumber) {
  struct Case {
    std::vector<std::string> requests;
    const char* report;
  };
  const Case cases[] = {
      {{"abc\n"}, "run-time error F6103: READ(CON)"},
      {{"52abc\n"}, "run-time error F6103: READ(CON)"},
      {{".\n"}, "run-time error F6103: READ(CON)"},
      {{"-\n"}, "run-time error F6103: READ(CON)"},
      {{"1e\n"}, "run-time error F6103: READ(CON)"},
      {{"5+\n"}, "run-time error F6103: READ(CON)"},
      {{"1.5q0\n"}, "run-time error F6103: READ(CON)"},
      {{"1.2.3\n"}, "run-time error F6103: READ(CON)"},
      {{"0x10\n"}, "run-time error F6103: READ(CON)"},
      {{"inf\n"}, "run-time error F6103: READ(CON)"},
      {{"nan\n"}, "run-time error F6103: READ(CON)"},
      {{"1e400\n"}, "run-time error F6102: READ(CON)"},
      {{"1e40\n"}, "run-time error F6104: READ(CON)"},
      {{"3.4028235e38\n"}, "run-time error F6104: READ(CON)"},
      {{"3.4028234663852894e38\n"}, "run-time error F6104: READ(CON)"},
      {{"1.7976931348623157e308\n"}, "run-time error F6104: READ(CON)"},
      {{"1.7976931348623159e308\n"}, "run-time error F6102: READ(CON)"},
      {{"-1e400\n"}, "run-time error F6102: READ(CON)"},
      {{"1e99999999999999999999\n"}, "run-time error F6102: READ(CON)"},
      {{"5x5\n"}, "run-time error F6103: READ(CON)"},
      {{"1e5x\n"}, "run-time error F6103: READ(CON)"},
      {{"(5,2)\n"}, "run-time error F6504: READ(CON)"},  // a comma is kept
      {{"(,)\n"}, "run-time error F6504: READ(CON)"},
      {{"(5 2)\n"}, "run-time error F6504: READ(CON)"},
      {{"' '\n"}, "run-time error F6504: READ(CON)"},  // so is a blank
      {{"(52)\n"}, "run-time error F6504: READ(CON)"},
      {{"'52'\n"}, "run-time error F6504: READ(CON)"},
      {{"(52\n", "\n", "1)\n"}, "run-time error F6504: READ(CON)"},
      {{"0*5\n"}, "run-time error F6502: READ(CON)"},
      {{"*5\n"}, "run-time error F6502: READ(CON)"},
      {{"16#*5\n"}, "run-time error F6502: READ(CON)"},
      {{"2*3*5\n"}, "run-time error F6503: READ(CON)"},
      {{"3x*5\n"}, "run-time error F6101: READ(CON)"},
      {{"2#2*5\n"}, "run-time error F6101: READ(CON)"},
      {{"2147483648*5\n"}, "run-time error F6100: READ(CON)"},
      {{"99999999999999999999*5\n"}, "run-time error F6100: READ(CON)"},
      {{"1#2#3*5\n"}, "run-time error F6303: READ(CON)"},
      {{"2#1#1*5\n"}, "run-time error F6302: READ(CON)"},
      {{"37#1*5\n"}, "run-time error F6303: READ(CON)"},
      {{}, "run-time error F6501: READ(CON)"},
      {{"\n", "  \n"}, "run-time error F6501: READ(CON)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requests.empty() ? "no input" : c.requests[0]);
    for (bool device : {true, false}) {
      const Outcome outcome = read_answers(device, c.requests, 1);
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.error, c.report);
    }
  }
}

TEST(ReadNumber, RepeatCountsAtTheEdgesOfTheirRange) {
  struct Case {
    const char* line;
    int status;
  };
  const Case cases[] = {
      {"2147483647*5", -1}, {"-2147483648*5", -1}, {"-2147483649*5", 1},
      {"7fffffff#*5", 1},   {"#7fffffff*5", -1},   {"#80000000*5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(read_answers(false, {std::string(c.line) + "\n"}, 1).status,
              c.status);
  }
}

TEST(ReadNumber, RequestFailures) {
  struct Case {
    bool device;
    std::vector<FAKE_Read> requests;
    const char* report;
  };
  const std::string typed_line(132, '5');
  const Case cases[] = {
      {false, {{"", true}}, "run-time error F6500: READ(CON)"},
      {true, {{typed_line}}, "run-time error F6407: READ(CON)"},
      {true, {{"\x1a\r\n"}}, "run-time error F6501: READ(CON)"},
      {true, {{"52\x1a\r\n"}}, "run-time error F6501: READ(CON)"},
  };
  for (const Case& c : cases) {
    FAKE_Reset();
    FAKE().input_device = c.device;
    CONSOLE_Open();
    for (const FAKE_Read& request : c.requests) FAKE().reads.push_back(request);
    float value = 0.0f;
    EXPECT_EQ(FAKE_Run([&] { CONSOLE_ReadNumber(value); }), 1);
    EXPECT_EQ(FAKE().error.substr(2, 31), c.report);
  }
}

TEST(ReadNumber, DiscardsTheRestOfTheRecord) {
  // Several records in one request, CR LF and LF alike.
  for (const char* input : {"52 60\n1,2\n3/4\n", "52 60\r\n1,2\r\n3/4\r\n"}) {
    SCOPED_TRACE(input);
    const Outcome outcome = read_answers(false, {input}, 3);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.values, (std::vector<float>{52.0f, 1.0f, 3.0f}));
  }
  // A CR alone ends a value as a line end does, but redirected input is
  // dropped up to the next LF: what follows the CR on its line is lost.
  for (const char* input : {"52\r21\n7\n", "52\r\r\n7\n"}) {
    SCOPED_TRACE(input);
    const Outcome outcome = read_answers(false, {input}, 2);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.values, (std::vector<float>{52.0f, 7.0f}));
  }
  // On a console each request is one typed line; the rest of it is dropped.
  const Outcome typed =
      read_answers(true, {"52 60\r\n", "1,2\r\n", "3/4\r\n"}, 3);
  EXPECT_EQ(typed.values, (std::vector<float>{52.0f, 1.0f, 3.0f}));
  EXPECT_EQ(FAKE().read_requests, 3);
}

TEST(ReadNumber, RedirectedLineLongerThanARequest) {
  const std::string input = "12 " + std::string(1000, 'x') + "\n34\n";
  const Outcome outcome = read_stream(input, 2);
  EXPECT_EQ(outcome.status, -1);
  EXPECT_EQ(outcome.values, (std::vector<float>{12.0f, 34.0f}));
}

TEST(ReadNumber, LastLineWithoutLineEnd) {
  // 264 bytes in two full requests, the last line with no line end: it is
  // read all the same, and only the next read meets end of input.
  const std::string input = "1\n" + std::string(259, ' ') + "2 3";
  ASSERT_EQ(input.size(), 264u);
  const Outcome outcome = read_stream(input, 3);
  EXPECT_EQ(outcome.values, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(FAKE().error.substr(2, 31), "run-time error F6501: READ(CON)");

  const Outcome short_input = read_stream("1\n2", 2);
  EXPECT_EQ(short_input.values, (std::vector<float>{1.0f, 2.0f}));
}

TEST(ReadNumber, CtrlZIsAnOrdinaryByteInRedirectedInput) {
  // Eight answers and a Ctrl-Z line arrive in one request.
  const Outcome outcome =
      read_answers(false, {"1\n2\n3\n4\n5\n6\n7\n8\n\x1a\r\n"}, 8);
  EXPECT_EQ(outcome.status, -1) << FAKE().error;
  EXPECT_EQ(outcome.values.size(), 8u);
  EXPECT_EQ(outcome.values[7], 8.0f);
  // Read as an answer, it is not a number.
  EXPECT_EQ(read_answers(false, {"\x1a\n"}, 1).error,
            "run-time error F6103: READ(CON)");
}

TEST(ReadNumber, RepeatCountEndedByTheLineEndTakesOneRecord) {
  for (bool device : {true, false}) {
    const Outcome outcome = read_answers(device, {"3*\n", "4\n"}, 2);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.values, (std::vector<float>{untouched, 4.0f}));
  }
}

TEST(ReadNumber, OpenParenthesisReadsOnAcrossRecords) {
  const Outcome outcome = read_answers(false, {"(\n", "\n", ")\n", "9\n"}, 2);
  EXPECT_EQ(outcome.status, -1);
  EXPECT_EQ(outcome.values, (std::vector<float>{untouched, 9.0f}));
}

// A parenthesised value whose text met a line end has had its record
// advance: the repeat count and ")" on the next record end it as a null
// value, and what follows them on that record is the next read's.
TEST(ReadNumber, ParenthesisedCountAcrossALineEndLeavesItsRecordOpen) {
  for (bool device : {true, false}) {
    SCOPED_TRACE(device ? "typed" : "redirected");
    const Outcome outcome = read_answers(device, {"(12\n", "*) 7\n", "5\n"}, 2);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.values, (std::vector<float>{untouched, 7.0f}));
  }
}

TEST(ReadNumber, QuotedValueKeepsSeparatorsAndDoubledDelimiters) {
  // Blanks, commas and slashes belong to a quoted value; it still fails as
  // a number in quotes.
  for (const char* line : {"'a, b/c'\n", "'it''s'\n", "\"x\"\n"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(read_answers(false, {line}, 1).error,
              "run-time error F6504: READ(CON)");
  }
  // A quoted value goes on past a line end, less the next record's first
  // byte: "'" LF "x'" is the empty value plus nothing, so null.
  const Outcome outcome = read_answers(false, {"'\n", "x'\n", "5\n"}, 2);
  EXPECT_EQ(outcome.status, -1);
  EXPECT_EQ(outcome.values, (std::vector<float>{untouched, 5.0f}));
}

TEST(ReadNumber, ValueLongerThanItsBufferEndsTheRun) {
  const std::string digits = std::string(CONSOLE_ValueChars - 1, '0') + "1";
  EXPECT_EQ(read_stream(digits + "\n", 1).status, -1);
  const Outcome outcome = read_stream(digits + "0\n", 1);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(FAKE().error,
            "\r\nrun-time error F6505: READ(CON)\r\n- value longer than 260 "
            "characters\r\n");
}

TEST(ReadNumber, SharedChannelEndsTheQuestionLine) {
  for (bool device : {true, false}) {
    FAKE_Reset(device);
    CONSOLE_Open();
    FAKE_Lines({"5\n"});
    float value = 0.0f;
    CONSOLE_Text(" Podaj rok: ");
    CONSOLE_ReadNumber(value);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(FAKE().output, device ? " Podaj rok: \r\n" : " Podaj rok: ");
  }
}

}  // namespace
