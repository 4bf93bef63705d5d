// Tests of the console records.
#include "dialogue/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/number_input.h"
#include "expected_dialogue.h"
#include "fakes/platform-fake.h"

namespace {

// Scripts one console session: the arrangement, then the lines typed.
class ConsoleRecords : public testing::Test {
 protected:
  void open(bool devices) {
    FAKE_Reset(devices);
    CONSOLE_Open();
  }
  int status_of(const std::function<void()>& steps) { return FAKE_Run(steps); }
};

const std::string& seconds_question = EXPECTED_Questions()[7];

// The close of a dialogue, from the seconds question to the exit.
void fragment() {
  float minutes = 0.0f, seconds = 0.0f;
  CONSOLE_ReadNumber(minutes);
  CONSOLE_Text(seconds_question);
  CONSOLE_ReadNumber(seconds);
  for (const char* line : EXPECTED_HEADING) CONSOLE_Text(line);
  const float result[] = {35.4416237f, 203.743973f};
  CONSOLE_Fixed(result, 6, 1);
  CONSOLE_Stop();
}

// The result heading's lines each end with CR LF when the next record
// starts, so its last line end stands before the result line.
const std::string fragment_bytes = seconds_question + "\r\n" +
                                   EXPECTED_ResultHeading().substr(
                                       0, EXPECTED_ResultHeading().size() - 2) +
                                   "\r\n 35.4 203.7" + EXPECTED_Stop;

TEST_F(ConsoleRecords, WorkedFragmentOnAConsole) {
  open(true);
  FAKE_Lines({"0\n", "0\n"});
  EXPECT_EQ(status_of(fragment), 0);
  EXPECT_EQ(FAKE().output, fragment_bytes);
  // The question's line is ended by the read, before the program waits.
  ASSERT_GE(FAKE().output_writes.size(), 2u);
  EXPECT_EQ(FAKE().output_writes[1], "\r\n");
}

TEST_F(ConsoleRecords, WorkedFragmentRedirected) {
  open(false);
  FAKE_Stream("0\n0\n");
  EXPECT_EQ(status_of(fragment), 0);
  EXPECT_EQ(FAKE().output, fragment_bytes);
  // The question's line is ended in front of the next record instead.
  ASSERT_GE(FAKE().output_writes.size(), 2u);
  EXPECT_EQ(FAKE().output_writes[1],
            "\r\n**********************************************");
}

TEST_F(ConsoleRecords, ArrangementIsSharedOnlyWhenBothStreamsAreDevices) {
  // Input typed at a console but output to a file: separate channels, so
  // the question's CR LF goes out in front of the next record.
  FAKE_Reset();
  FAKE().input_device = true;
  CONSOLE_Open();
  FAKE_Lines({"0\n", "0\n"});
  EXPECT_EQ(status_of(fragment), 0);
  EXPECT_EQ(FAKE().output, fragment_bytes);
  EXPECT_EQ(FAKE().output_writes[1],
            "\r\n**********************************************");
}

TEST_F(ConsoleRecords, LineAdvanceStandsInFrontOfEachRecord) {
  struct Case {
    const char* name;
    std::vector<const char*> texts;
    std::string bytes;  // before the stop
  };
  const Case cases[] = {
      {"first record", {"abc"}, "abc"},
      {"leading and trailing blanks", {"  a b  "}, "  a b  "},
      {"empty first record", {"", "x"}, "\r\nx"},
      {"empty middle record", {"a", "", "b"}, "a\r\n\r\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(false);
    EXPECT_EQ(status_of([&] {
                for (const char* text : c.texts) CONSOLE_Text(text);
                CONSOLE_Stop();
              }),
              0);
    EXPECT_EQ(FAKE().output,
              c.bytes + EXPECTED_Stop);
  }
}

TEST_F(ConsoleRecords, LongTextsAreCutAfterEvery79Characters) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> records;
  };
  const Case cases[] = {
      {78, {78}},         {79, {79, 0}},       {80, {79, 1}},
      {158, {79, 79, 0}}, {200, {79, 79, 42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    open(false);
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i) {
      text += static_cast<char>('a' + i % 26);
    }
    CONSOLE_Text(text);
    std::string expected;
    std::size_t at = 0;
    for (std::size_t length : c.records) {
      if (at > 0) expected += "\r\n";
      expected += text.substr(at, length);
      at += length;
    }
    EXPECT_EQ(FAKE().output, expected);
    EXPECT_EQ(FAKE().output_writes.size(), c.records.size());
  }
}

TEST_F(ConsoleRecords, FirstFieldCharacterIsTheCarriageControl) {
  struct Case {
    const char* name;
    std::vector<float> values;
    int width, decimals;
    std::string bytes;  // after an open line "x"
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"blank", {-11.6539927f, 19.2562428f}, 6, 1, "x\r\n-11.7  19.3"},
      {"blank", {-1.87390161f, 45.1762619f}, 6, 1, "x\r\n -1.9  45.2"},
      {"minus", {-100.0f, 19.2562428f}, 6, 1, "x\r\n100.0  19.3"},
      {"one", {-nan, 45.1762619f}, 6, 1, "x\r\n\f\r \r#IND.  45.2"},
      {"zero", {0.0f}, 2, 0, "x\r\n\r\n."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(false);
    CONSOLE_Text("x");
    CONSOLE_Fixed(c.values, c.width, c.decimals);
    EXPECT_EQ(FAKE().output, c.bytes);
  }
}

// Whatever control opened it, a record leaves its line open: an empty
// record after it ends that line, and the stop ends the empty one.
TEST_F(ConsoleRecords, EmptyRecordAfterAnyCarriageControl) {
  struct Case {
    const char* name;
    float value;
    int width, decimals;
    std::string bytes;  // after an open line "x", up to the stop line
  };
  const Case cases[] = {
      {"blank", 12.5f, 6, 1, "x\r\n 12.5\r\n\r\n"},
      {"one", 1234.5f, 6, 1, "x\r\n\f\r \r234.5\r\n\r\n"},
      {"zero", 0.0f, 2, 0, "x\r\n\r\n.\r\n\r\n"},
  };
  // An empty text, and a record of no values, which has no control
  // character of its own at all.
  const std::function<void()> empty_records[] = {[] { CONSOLE_Text(""); },
                                                 [] { CONSOLE_Fixed({}, 6, 1); }};
  for (const Case& c : cases) {
    for (const auto& empty_record : empty_records) {
      SCOPED_TRACE(c.name);
      open(false);
      EXPECT_EQ(status_of([&] {
                  CONSOLE_Text("x");
                  CONSOLE_Fixed({&c.value, 1}, c.width, c.decimals);
                  empty_record();
                  CONSOLE_Stop();
                }),
                0);
      EXPECT_EQ(FAKE().output, c.bytes + "Stop - Program terminated.\r\n\r\n");
    }
  }
}

TEST_F(ConsoleRecords, RecordLongerThanTheBufferGoesOutInPieces) {
  open(false);
  CONSOLE_Text("x");
  const std::vector<float> values(30, 1.0f);  // 30 fields of 6: 180 bytes
  CONSOLE_Fixed(values, 6, 1);
  std::string shown = "x\r\n";
  shown += "   1.0";
  shown.erase(shown.size() - 6, 1);  // the first blank is the control
  for (int i = 1; i < 30; ++i) shown += "   1.0";
  EXPECT_EQ(FAKE().output, shown);
  ASSERT_EQ(FAKE().output_writes.size(), 3u);
  EXPECT_EQ(FAKE().output_writes[1].size(), 2u + 131u);
  EXPECT_EQ(FAKE().output_writes[2].size(), 180u - 132u);
}

TEST_F(ConsoleRecords, FieldWiderThanTheBufferIsCutToIt) {
  open(false);
  CONSOLE_Text("x");
  const float value[] = {1.0f};
  CONSOLE_Fixed(value, 200, 1);
  // One field of 132: the control blank, then 128 blanks and "1.0".
  EXPECT_EQ(FAKE().output, "x\r\n" + std::string(128, ' ') + "1.0");
}

TEST_F(ConsoleRecords, StopRightAfterARead) {
  for (bool devices : {true, false}) {
    SCOPED_TRACE(devices ? "console" : "redirected");
    open(devices);
    FAKE_Lines({"5\n"});
    float answer = 0.0f;
    EXPECT_EQ(status_of([&] {
                CONSOLE_Text("Q");
                CONSOLE_ReadNumber(answer);
                CONSOLE_Stop();
              }),
              0);
    // On a console the typed Enter has ended the line: no CR LF before the
    // stop line and none at exit.
    EXPECT_EQ(FAKE().output, devices
                                 ? "Q\r\nStop - Program terminated.\r\n"
                                 : "Q\r\nStop - Program terminated.\r\n\r\n");
  }
}

TEST_F(ConsoleRecords, ExitTimeStepEndsAnOpenLineOnce) {
  open(false);
  CONSOLE_AtExit();
  EXPECT_EQ(FAKE().output, "");  // nothing written, no line open
  open(false);
  CONSOLE_Text("a");
  CONSOLE_AtExit();
  CONSOLE_AtExit();
  EXPECT_EQ(FAKE().output, "a\r\n");
}

TEST_F(ConsoleRecords, WriteFailures) {
  struct Case {
    PLATFORM_Failure failure;
    int status;
    std::string error;
  };
  const Case cases[] = {
      {PLATFORM_Failure::DeviceFull, 1,
       "\r\nrun-time error F6422: WRITE(CON)\r\n- device full writing to "
       "standard output\r\n"},
      {PLATFORM_Failure::AccessDenied, 1,
       "\r\nrun-time error F6421: WRITE(CON)\r\n- access denied writing to "
       "standard output\r\n"},
      {PLATFORM_Failure::Other, 0, ""},  // a closed pipe: the dialogue goes on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failure));
    open(false);
    FAKE().output_capacity = 3;
    FAKE().output_failure = c.failure;
    EXPECT_EQ(status_of([] {
                CONSOLE_Text("abcdef");
                CONSOLE_Text("ghi");
                CONSOLE_Stop();
              }),
              c.status);
    EXPECT_EQ(FAKE().error, c.error);
    EXPECT_EQ(FAKE().output, "abc");
  }
}

TEST_F(ConsoleRecords, ShortfallOfALineEndAloneIsNotChecked) {
  // An empty record moves no text, so a refused line end ends nothing.
  open(false);
  CONSOLE_Text("abc");
  FAKE().output_capacity = 3;
  FAKE().output_failure = PLATFORM_Failure::DeviceFull;
  EXPECT_EQ(status_of([] {
              CONSOLE_Text("");
              CONSOLE_Stop();
            }),
            0);
  EXPECT_EQ(FAKE().error, "");
}

// An empty list of values writes one empty record, as an empty text does:
// its line advance alone, and the line counts as open.
TEST_F(ConsoleRecords, FixedOfNoValuesIsAnEmptyRecord) {
  open(false);
  EXPECT_EQ(status_of([] {
              CONSOLE_Text("a");
              CONSOLE_Fixed({}, 6, 1);
              CONSOLE_Stop();
            }),
            0);
  EXPECT_EQ(FAKE().output, "a\r\n\r\nStop - Program terminated.\r\n\r\n");
}

// Finishing a record before any byte of it was taken: a typed line is
// still read and dropped whole; redirected input is dropped up to its LF.
TEST_F(ConsoleRecords, EndRecordBeforeAByteWasTaken) {
  struct Case {
    const char* name;
    bool devices;
    std::vector<std::string> reads;
    char next;  // the byte taken after the record is finished
    int requests;
  };
  const Case cases[] = {
      {"typed lines", true, {"12\r\n", "34\r\n"}, '3', 2},
      {"redirected input", false, {"12\n34\n"}, '3', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.devices);
    for (const std::string& bytes : c.reads) FAKE().reads.push_back({bytes});
    char next = 0;
    EXPECT_EQ(status_of([&] {
                CONSOLE_ReadBegins();
                CONSOLE_EndRecord();
                next = CONSOLE_TakeByte();
              }),
              -1);
    EXPECT_EQ(next, c.next);
    EXPECT_EQ(FAKE().read_requests, c.requests);
  }
}

}  // namespace
