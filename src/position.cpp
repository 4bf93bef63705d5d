// The computation of one moment for the web page, beside the dialogue: the
// same DAY_Number, DAY_DecimalHour and SOLAR_Angles calls the dialogue makes
// after its eight answers, and the result record's fields as it prints them.
// The page calls it in a module of its own, so that a failure report, which
// ends that module, never ends the dialogue's. Beside it, where the
// dialogue's own module keeps the answers it stored, so that the page draws
// the day from the values the program read, whatever their written form.
#include <span>

#include "dialogue/driver.h"
#include "dialogue/fixed_field.h"
#include "solar/calendar.h"
#include "solar/solar.h"

namespace {

// What one call leaves, where the page reads it: the elevation and azimuth,
// then the result record's 12 characters and a terminating null.
struct Position {
  float elevation;
  float azimuth;
  char record[13];
};

Position position;

}  // namespace

/// Computes the Sun's position for the answers as the dialogue stores them
/// and returns where it lies; a failure ends the module with its report.
extern "C" __attribute__((used)) const Position* HELIO_PositionAt(
    float latitude, float longitude, float year, float month, float day,
    float hour, float minutes, float seconds) {
  float day_of_year = 0.0f;  // stays 0.0 when the month selects no month
  DAY_Number(year, month, day, day_of_year);
  float decimal_hour = 0.0f;
  DAY_DecimalHour(hour, minutes, seconds, decimal_hour);
  SOLAR_Angles(year, day_of_year, decimal_hour, latitude, longitude, position.azimuth,
               position.elevation);
  const std::span<char> record(position.record, 12);
  FIXED_Field(position.elevation, 1, record.first(6));
  FIXED_Field(position.azimuth, 1, record.last(6));
  position.record[12] = '\0';
  return &position;
}

/// Where the dialogue keeps the answers it has stored, for the page to read
/// after each question: eight floats, then the count of answered questions.
extern "C" __attribute__((used)) const HELIO_Answers* HELIO_Answered() {
  return &HELIO_StoredAnswers();
}
