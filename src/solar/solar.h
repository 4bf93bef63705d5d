// Solar position: the Sun's elevation and azimuth for a place and a moment.
#ifndef HELIO_SOLAR_SOLAR_H_
#define HELIO_SOLAR_SOLAR_H_

/// Computes the Sun's azimuth (degrees from north through east, in [0, 360])
/// and its elevation (degrees, corrected for refraction) for a year, a day of
/// the year and a decimal hour of universal time, at a latitude (north
/// positive) and a longitude (east positive). The latitude is turned into
/// radians in place and back, each step rounded to float. Ends the run with
/// a report for absurd inputs that overflow or defeat a sine or cosine.
void SOLAR_Angles(const float& year, const float& day_of_year,
                  const float& decimal_hour, float& latitude,
                  const float& longitude, float& azimuth, float& elevation);

#endif  // HELIO_SOLAR_SOLAR_H_
