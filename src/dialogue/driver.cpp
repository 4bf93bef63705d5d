// The dialogue driver.
#include "dialogue/driver.h"

#include <string_view>

#include "dialogue/console.h"
#include "dialogue/number_input.h"
#include "platform/platform.h"
#include "solar/calendar.h"
#include "solar/solar.h"

namespace {

// Seven banner lines of 50 characters each, trailing blanks included. The
// three contact lines come from the build's settings (HELIO_AUTHOR,
// HELIO_EMAIL, HELIO_WEBSITE), already padded to their width.
constexpr std::string_view banner[] = {
    "--------------------------------------------------",
    "          PROGRAM HELIO_Finder ver. 1.0           ",
    " Oblicza polozenie Slonca dla czasu uniwersalnego ",
    HELIO_BANNER_AUTHOR,
    HELIO_BANNER_EMAIL,
    HELIO_BANNER_WEBSITE,
    "--------------------------------------------------",
};
static_assert([] {
  for (std::string_view line : banner)
    if (line.size() != 50) return false;
  return true;
}());

constexpr std::string_view result_heading[] = {
    "**********************************************",
    "Polozenie slonca:",
    "Kat elewacyjny oraz azymut Slonca",
};

HELIO_Answers stored = {};

void ask(std::string_view question, float& answer) {
  CONSOLE_Text(question);
  CONSOLE_ReadNumber(answer);
  stored.value[stored.count++] = answer;
}

}  // namespace

const HELIO_Answers& HELIO_StoredAnswers() { return stored; }

void HELIO_Finder() {
  PLATFORM_Start();
  CONSOLE_Open();
  stored = {};  // a run of its own, where the dialogue runs more than once

  // A question answered with a null value leaves its variable at 0.0.
  float latitude = 0.0f;
  float longitude = 0.0f;
  float year = 0.0f;
  float month = 0.0f;
  float day = 0.0f;
  float day_of_year = 0.0f;  // stays 0.0 when the month selects no month
  float hour = 0.0f;
  float minutes = 0.0f;
  float seconds = 0.0f;
  float decimal_hour = 0.0f;
  float azimuth = 0.0f;
  float elevation = 0.0f;

  for (std::string_view line : banner) CONSOLE_Text(line);

  ask(" Podaj szerokosc geograficzna:", latitude);
  ask(" Podaj dlugosc geograficzna:", longitude);
  ask(" Podaj rok: ", year);
  ask(" Podaj miesiac:", month);
  ask(" Podaj dzien:", day);
  DAY_Number(year, month, day, day_of_year);
  day = day_of_year;  // from here on the day of the year
  ask(" Podaj pelna godzine w czasie uniwersalnym:", hour);
  ask(" Podaj ilosc minut:", minutes);
  ask(" Podaj ilosc sekund:", seconds);
  DAY_DecimalHour(hour, minutes, seconds, decimal_hour);

  SOLAR_Angles(year, day, decimal_hour, latitude, longitude, azimuth,
               elevation);

  for (std::string_view line : result_heading) CONSOLE_Text(line);
  const float result[] = {elevation, azimuth};
  CONSOLE_Fixed(result, 6, 1);
  CONSOLE_Stop();
}
