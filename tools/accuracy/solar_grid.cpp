// Computes the program's elevation and azimuth for many moments at once:
// each input line holds the eight answers of a dialogue (latitude,
// longitude, year, month, day, hour, minutes, seconds), and each output line
// the elevation and azimuth that the dialogue would compute, to the float's
// last bit, then the two as the result line prints them.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "dialogue/fixed_field.h"
#include "solar/calendar.h"
#include "solar/solar.h"

int main() {
  double answer[8];
  while (std::scanf("%lf %lf %lf %lf %lf %lf %lf %lf", &answer[0], &answer[1],
                    &answer[2], &answer[3], &answer[4], &answer[5], &answer[6],
                    &answer[7]) == 8) {
    // Each answer becomes the nearest double, then the nearest float, as
    // the dialogue reads it.
    float value[8];
    for (int i = 0; i < 8; ++i) value[i] = static_cast<float>(answer[i]);
    float latitude = value[0];
    const float longitude = value[1];
    const float year = value[2];
    float day_of_year = 0.0f;
    DAY_Number(year, value[3], value[4], day_of_year);
    float decimal_hour = 0.0f;
    DAY_DecimalHour(value[5], value[6], value[7], decimal_hour);
    float azimuth = 0.0f;
    float elevation = 0.0f;
    SOLAR_Angles(year, day_of_year, decimal_hour, latitude, longitude, azimuth,
                 elevation);
    char shown[2][7] = {};
    FIXED_Field(elevation, 1, std::span<char>(shown[0], 6));
    FIXED_Field(azimuth, 1, std::span<char>(shown[1], 6));
    std::printf("%.9g %.9g %s %s\n", static_cast<double>(elevation),
                static_cast<double>(azimuth), shown[0], shown[1]);
  }
  return 0;
}
