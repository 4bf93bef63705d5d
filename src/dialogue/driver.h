// The dialogue driver: HELIO_Finder's main line.
#ifndef HELIO_DIALOGUE_DRIVER_H_
#define HELIO_DIALOGUE_DRIVER_H_

/// Runs the whole dialogue once: the banner, eight questions, the Sun's
/// elevation and azimuth, the stop. Does not return: the run ends with the
/// stop (status 0) or a failure report (status 1).
[[noreturn]] void HELIO_Finder();

#endif  // HELIO_DIALOGUE_DRIVER_H_
