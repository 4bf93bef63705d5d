// Tests of the web page's computation of one moment, HELIO_PositionAt,
// against the dialogue's own result for the same eight answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogue/driver.h"
#include "expected_dialogue.h"
#include "fakes/platform-fake.h"

// What HELIO_PositionAt leaves, laid out as src/position.cpp lays it out
// for the page, which reads it from the module's memory.
struct PagePosition {
  float elevation;
  float azimuth;
  char record[13];
};
extern "C" const HELIO_Answers* HELIO_Answered();
extern "C" const PagePosition* HELIO_PositionAt(float latitude, float longitude, float year,
                                                float month, float day, float hour,
                                                float minutes, float seconds);

namespace {

struct Answers {
  const char* name;
  float latitude, longitude, year, month, day, hour, minutes, seconds;
};

// The answer as the dialogue reads it back to the same float.
std::string written(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g\n", static_cast<double>(value));
  return text;
}

// The moment's record is the one the dialogue prints for the same answers
// (after its first character, the carriage control), and it is a string of
// 12 characters: months that select no date, hours and minutes that carry,
// the refraction threshold's ".0", elevations below the horizon, and a
// moment where a tenth of a day more would change the printed angles.
TEST(PositionAt, GivesTheRecordTheDialoguePrints) {
  const Answers cases[] = {
      {"noon", 52.25f, 21.0f, 2004.0f, 6.0f, 21.0f, 12.0f, 0.0f, 0.0f},
      {"month 13", 52.25f, 21.0f, 2004.0f, 13.0f, 1.0f, 12.0f, 0.0f, 0.0f},
      {"month 13, where the day of year shows", -60.0f, -147.0f, 2004.0f, 13.0f, 1.0f, 11.0f,
       0.0f, 0.0f},
      {"month 6.5", 52.25f, 21.0f, 2004.0f, 6.5f, 21.0f, 12.0f, 0.0f, 0.0f},
      {"month 0 and day 0", 0.0f, 0.0f, 2004.0f, 0.0f, 0.0f, 12.0f, 0.0f, 0.0f},
      {"midnight", 52.25f, 21.0f, 2004.0f, 6.0f, 21.0f, 0.0f, 0.0f, 0.0f},
      {"minutes and seconds that carry", 50.5f, -120.25f, 1999.0f, 12.0f, 31.0f, 23.0f, 59.0f,
       59.5f},
      {"a leap day in the south", -33.875f, 151.25f, 2024.0f, 2.0f, 29.0f, 6.0f, 30.0f, 15.0f},
      {"elevation at the refraction threshold", -60.0f, 21.0f, 2004.0f, 1.0f, 6.0f,
       1.49995852f, 0.0f, 0.0f},
  };
  for (const Answers& a : cases) {
    SCOPED_TRACE(a.name);
    FAKE_Reset(false);
    FAKE_Lines({written(a.latitude), written(a.longitude), written(a.year), written(a.month),
                written(a.day), written(a.hour), written(a.minutes), written(a.seconds)});
    const int status = FAKE_Run([] { HELIO_Finder(); });
    ASSERT_EQ(status, 0) << FAKE().error;
    const std::string printed = FAKE().output;

    const PagePosition* at = HELIO_PositionAt(a.latitude, a.longitude, a.year, a.month, a.day,
                                              a.hour, a.minutes, a.seconds);
    ASSERT_NE(at, nullptr);
    ASSERT_EQ(std::strlen(at->record), 12u) << at->record;
    EXPECT_EQ(at->record[0], ' ') << at->record;
    EXPECT_EQ(printed, EXPECTED_Finished(at->record + 1)) << "the page's record: " << at->record;
  }
}

// The page reads the answers the dialogue stored, whatever their written
// form, and draws the day from them: those same floats give the record the
// dialogue printed. A run that fails keeps the answers read before it.
TEST(PositionAt, TheStoredAnswersAreTheDialogues) {
  FAKE_Reset(false);
  FAKE_Lines({"\n", "5.225d1\n", "3*21 9\n", "+2.004E3\n", "6,\n", "21.\n", "12\n", ",\n",
              "0d0\n"});
  ASSERT_EQ(FAKE_Run([] { HELIO_Finder(); }), 0) << FAKE().error;
  const std::string printed = FAKE().output;
  const HELIO_Answers* answers = HELIO_Answered();
  ASSERT_NE(answers, nullptr);
  EXPECT_EQ(answers->count, 8);
  const float want[8] = {52.25f, 21.0f, 2004.0f, 6.0f, 21.0f, 12.0f, 0.0f, 0.0f};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(answers->value[i], want[i]) << "answer " << i + 1;
  const float* v = answers->value;
  const PagePosition* at = HELIO_PositionAt(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  EXPECT_EQ(printed, EXPECTED_Finished(at->record + 1)) << at->record;

  FAKE_Reset(false);
  FAKE_Lines({"52.25\n", "21\n", "2004x\n"});
  EXPECT_EQ(FAKE_Run([] { HELIO_Finder(); }), 1);
  EXPECT_EQ(HELIO_Answered()->count, 2);
  EXPECT_EQ(HELIO_Answered()->value[1], 21.0f);
}

}  // namespace
