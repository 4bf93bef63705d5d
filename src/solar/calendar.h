// Calendar reduction: the day of the year and the decimal hour.
#ifndef HELIO_SOLAR_CALENDAR_H_
#define HELIO_SOLAR_CALENDAR_H_

/// Reduces year, month and day of the month to the day of the year (1.0 for
/// January 1) in day_of_year. Only a month of exactly 1.0 to 12.0 selects a
/// month; any other month leaves day_of_year as it was.
void DAY_Number(const float& year, const float& month, const float& day,
                float& day_of_year);

/// Combines hour, minutes and seconds into decimal_hour, rounded once; ends
/// the run with the overflow report when the sum is beyond the float range.
void DAY_DecimalHour(const float& hour, const float& minutes,
                     const float& seconds, float& decimal_hour);

#endif  // HELIO_SOLAR_CALENDAR_H_
