// The dialogue driver: HELIO_Finder's main line.
#ifndef HELIO_DIALOGUE_DRIVER_H_
#define HELIO_DIALOGUE_DRIVER_H_

/// Runs the whole dialogue once: the banner, eight questions, the Sun's
/// elevation and azimuth, the stop. Does not return: the run ends with the
/// stop (status 0) or a failure report (status 1).
[[noreturn]] void HELIO_Finder();

/// The answers the dialogue has stored so far, as its variables hold them
/// straight after each read: latitude, longitude, year, month, day of the
/// month, hour, minutes, seconds; count says how many questions are
/// answered. The web build hands them to its page.
struct HELIO_Answers {
  float value[8];
  int count;
};
const HELIO_Answers& HELIO_StoredAnswers();

#endif  // HELIO_DIALOGUE_DRIVER_H_
