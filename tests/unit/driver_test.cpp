// Tests of the whole dialogue, in-process through the fake platform.
#include "dialogue/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_dialogue.h"
#include "fakes/platform-fake.h"

namespace {

struct Finished {
  int status;
  std::string output, error;
};

Finished run_dialogue(bool devices, const std::vector<std::string>& lines) {
  FAKE_Reset(devices);
  FAKE_Lines(lines);
  const int status = FAKE_Run([] { HELIO_Finder(); });
  return {status, FAKE().output, FAKE().error};
}

TEST(HelioFinder, TextsHaveTheirExactLengths) {
  for (const std::string& line : EXPECTED_Banner()) {
    EXPECT_EQ(line.size(), 50u) << line;
  }
  const std::size_t lengths[] = {30, 28, 12, 15, 13, 43, 19, 20};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(EXPECTED_Questions()[i].size(), lengths[i]);
  }
}

TEST(HelioFinder, WritesTheWholeDialogue) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    const char* shown;
  };
  const Case cases[] = {
      {"noon",
       {"52.25", "21", "2004", "6", "21", "12", "0", "0"},
       " 57.2 216.4"},
      {"month 13",
       {"52.25", "21.0", "2004", "13", "1", "12", "0", "0"},
       " 12.7 199.1"},
      {"midnight",
       {"52.25", "21.0", "2004", "6", "21", "0", "0", "0"},
       "-11.7  19.3"},
      // Null answers: the equator at Greenwich, month 0 gives day of year 0.
      {"null answers",
       {",", ",", "2004", ",", ",", "12", ",", "/"},
       " 66.9 178.3"},
      // Only a whole month selects one: 6.5 leaves the day of year at 0.
      {"month 6.5",
       {"52.25", "21", "2004", "6.5", "21", "12", "0", "0"},
       " 12.7 199.1"},
      // An empty answer line is passed over, and the 9 after the month's
      // 6 is dropped with the rest of its line, not taken for the day.
      {"empty line, then two values on one",
       {"52.25", "21", "2004", "", "6 9", "21", "12", "0", "0"},
       " 57.2 216.4"},
      // The stored elevation is exactly -0.56: no refraction formula, so
      // the constant 0.56 lifts it to 0.
      {"elevation at the refraction threshold",
       {"-60", "21", "2004", "1", "6", "1.49995852", "0", "0"},
       "   .0 141.7"},
  };
  for (const Case& c : cases) {
    for (bool devices : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << c.name << (devices ? " on a console" : " redirected"));
      std::vector<std::string> lines;
      for (const std::string& answer : c.answers)
        lines.push_back(answer + "\n");
      const Finished result = run_dialogue(devices, lines);
      EXPECT_EQ(result.status, 0) << result.error;
      EXPECT_EQ(result.output, EXPECTED_Finished(c.shown));
      EXPECT_EQ(result.error, "");
    }
  }
}

TEST(HelioFinder, FailureStopsTheDialogueAtItsQuestion) {
  const Finished result = run_dialogue(false, {"52.25\n", "abc\n"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, EXPECTED_Asked(2));  // the last CR LF is the exit's
  EXPECT_EQ(result.error,
            "\r\nrun-time error F6103: READ(CON)\r\n- answer is not a "
            "number\r\n");
}

TEST(HelioFinder, AbsurdLatitudeEndsBeforeTheResult) {
  const Finished result = run_dialogue(
      false, {"1e21\n", "21\n", "2004\n", "6\n", "21\n", "12\n", "0\n", "0\n"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.error,
            "\r\nrun-time error M6205: MATH\r\n- cos: TLOSS error\r\n");
  EXPECT_EQ(result.output.find('*'), std::string::npos);
}

}  // namespace
